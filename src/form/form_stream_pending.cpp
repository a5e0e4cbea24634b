// Placeholder until the form stream is written.
#include "form/form_stream.h"

#include "base/errors.h"
#include "base/messages.h"

namespace zv {

std::string ObjectResourceToText(std::string_view) {
    throw Error(msg::InvalidStreamFormat);
}
std::string ObjectTextToResource(std::string_view) {
    throw Error(msg::InvalidStreamFormat);
}

} // namespace zv
