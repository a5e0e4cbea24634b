#include "form/form_file_text.h"

#include "base/text.h"
#include "form/form_stream.h"

namespace zv {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());
    return bytes;
}

} // namespace

bool IsFormText(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    std::size_t at = 0;
    while (at < bytes.size() &&
           (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    bytes.remove_prefix(at);
    for (std::string_view keyword : {"object", "inherited", "inline"}) {
        // The size must exceed the keyword's so that the character behind it can be read; a bare
        // "object" or "objects" does not match.
        if (bytes.size() > keyword.size() && SameTextCI(bytes.substr(0, keyword.size()), keyword) &&
            (bytes[keyword.size()] == ' ' || bytes[keyword.size()] == '\t'))
            return true;
    }
    return false;
}

std::string_view FormTextOf(std::string_view bytes) {
    return WithoutByteOrderMark(bytes);
}

std::string FormFileText(std::string_view bytes) {
    if (IsFormText(bytes))
        return std::string(WithoutByteOrderMark(bytes));
    return ObjectResourceToText(bytes);
}

// Reuses the caller's buffer for form text: the erase takes 3 bytes with a mark and 0 without.
std::string FormFileText(std::string&& bytes) {
    if (!IsFormText(bytes))
        return ObjectResourceToText(bytes);
    // Form text is its own bytes: only a byte-order mark goes.
    bytes.erase(0, bytes.size() - WithoutByteOrderMark(bytes).size());
    return std::move(bytes);
}

} // namespace zv
