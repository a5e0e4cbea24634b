/*
 * Fills placeholders in message texts and turns caught exceptions into text. The placeholders are
 * found by plain search, so a text lacking one comes back unchanged and its argument is dropped.
 */
#include "base/errors.h"

#include "base/messages.h"

#include <new>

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

// failure must not be null, as rethrowing a null pointer is undefined. An allocation failure
// leaves its empty handler and reaches the last return.
std::string FailureText(const std::exception_ptr& failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
    } catch (const std::exception& e) {
        // Copying the text may itself run out of memory; an exception escaping this noexcept
        // function would end the program.
        try {
            return e.what();
        } catch (...) {
        }
    } catch (...) {
        return "unknown failure";
    }
    return msg::OutOfMemory;
}

std::string FormatMessage(std::string_view text, std::string_view arg) {
    return ReplaceToken(text, "%s", arg);
}

std::string FormatMessage(std::string_view text, std::string_view arg, long long number) {
    std::string first = ReplaceToken(text, "%s", arg);
    return ReplaceToken(first, "%d", std::to_string(number));
}

std::string WithReason(std::string message, std::string_view reason) {
    if (!reason.empty())
        message.append(": ").append(reason);
    return message;
}

std::string FillMessage(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size() + 64);
    auto arg = args.begin();
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find("%s", from);
        if (at == std::string_view::npos || arg == args.end())
            break;
        out.append(text.substr(from, at - from));
        out.append(*arg++);
        // The search goes on in the template behind the placeholder, never in what was inserted,
        // so a "%s" within an argument stays literal.
        from = at + 2;
    }
    out.append(text.substr(from));
    return out;
}

std::string CountOf(long long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

} // namespace zv
