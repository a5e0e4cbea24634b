/*
 * Wraps the shared UTF-16 decoders so that widgets and models get their results as QString.
 */
#include "ui/win1252.h"

#include "app/display_text.h"

namespace zv {

QString DecodeWin1252(std::string_view bytes) {
    return QString::fromStdU16String(Win1252ToUtf16(bytes));
}

QString DecodeMessage(std::string_view bytes) {
    return QString::fromStdU16String(MessageToUtf16(bytes));
}

} // namespace zv
