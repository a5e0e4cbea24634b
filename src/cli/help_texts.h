#pragma once

#include <string>
#include <string_view>

namespace zv::cli {

// What `zvconvert-cli --help` prints: every command in a line, the common
// options and the exit codes.
std::string GeneralHelp();

// What `zvconvert-cli COMMAND --help` prints: the command's usage, what it
// does, each option and the exit codes; empty for a command that does not
// exist.
std::string CommandHelp(std::string_view command);

// The command names, in the order the help lists them.
inline constexpr std::string_view Commands[] = {"convert", "migrate",      "check",
                                                "rules",   "form-to-text", "form-to-binary"};

// What an option takes, for the message of a bad value or a missing one:
// "-j" -> "a number of threads from 1 to 1024"; empty for a flag.
std::string_view OptionTakes(std::string_view option);

// "option -j takes a number of threads from 1 to 1024, not 'abc'", or
// without the value when it is missing.
std::string OptionError(std::string_view option, std::string_view value, bool missing);

} // namespace zv::cli
