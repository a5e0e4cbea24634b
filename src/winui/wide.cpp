/*
 * Converts between byte strings and wide text by two routes: Wide tries UTF-8 and falls back to
 * WideMessage, while pane text is decoded as Windows-1252 without trying UTF-8.
 */
#include "winui/wide.h"

#include "app/display_text.h"
#include "base/wide_text.h"

namespace zv::winui {

namespace {

std::wstring FromUtf16(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace

std::wstring Wide(std::string_view utf8) {
    bool ok = true;
    std::wstring wide = WidenUtf8(utf8, &ok);
    return ok ? wide : WideMessage(utf8);
}

std::string Utf8(std::wstring_view wide) {
    return NarrowToUtf8(wide);
}

std::wstring WideMessage(std::string_view text) {
    return FromUtf16(MessageToUtf16(text));
}

std::wstring WidePane(const StringList& lines) {
    std::string joined;
    // Counts a CR LF for the last line too, which gets none: lines of 3 and 4 bytes reserve 11 and
    // fill 9.
    std::size_t size = 0;
    for (const std::string_view line : lines)
        size += line.size() + 2;
    joined.reserve(size);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            joined += "\r\n";
        joined += lines[i];
    }
    return WidePaneText(joined);
}

std::wstring WidePaneText(std::string_view bytes) {
    return FromUtf16(Win1252ToUtf16(bytes));
}

} // namespace zv::winui
