#include "base/errors.h"

namespace zv {

namespace {

std::string ReplaceToken(std::string_view text, std::string_view token, std::string_view value) {
    std::string out(text);
    auto pos = out.find(token);
    if (pos != std::string::npos)
        out.replace(pos, token.size(), value);
    return out;
}

} // namespace

std::string FormatMessage(std::string_view text, std::string_view arg) {
    return ReplaceToken(text, "%s", arg);
}

std::string FormatMessage(std::string_view text, std::string_view arg, long long number) {
    std::string first = ReplaceToken(text, "%s", arg);
    return ReplaceToken(first, "%d", std::to_string(number));
}

} // namespace zv
