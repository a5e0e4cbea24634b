#pragma once

#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zv {

// Every failure of the converter carries one of the program's own message texts.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Fills the first "%s" of a message text.
std::string FormatMessage(std::string_view text, std::string_view arg);

// Fills a "%s on line %d" style message: the first "%s" and the first "%d".
std::string FormatMessage(std::string_view text, std::string_view arg, long long number);

// A file error with the system's reason after it: "Cannot create file X:
// Permission denied". An empty reason adds nothing.
std::string WithReason(std::string message, std::string_view reason);

// Fills every "%s" of a message text, in order, with the arguments; a "%s"
// without an argument stays.
std::string FillMessage(std::string_view text, std::initializer_list<std::string_view> args);

// A number with its noun: "1 warning", "2 warnings", "0 warnings".
std::string CountOf(long long n, std::string_view one, std::string_view many);

// The message of a failure: its own text, or "Out of memory" for an
// allocation that failed, or when the text cannot be copied for want of
// memory (short enough to need none). Call it once the handler that caught
// the failure is left and the failed work's memory is freed.
std::string FailureText(const std::exception_ptr& failure) noexcept;

} // namespace zv
