/*
 * Compares only the first argument with a few fixed words and returns the text to print, or
 * nothing, which lets the window open.
 */
#include "app/program_arguments.h"

namespace zv {

std::optional<std::string> AnswerWithoutWindow(const std::vector<std::string>& args,
                                               const std::string& version) {
    // The list starts with the first real argument, not the program's name, and args[0] below
    // needs it not to be empty.
    if (args.empty())
        return std::nullopt;
    if (args[0] == "--version")
        return "zvconvert " + version + "\n";
    if (args[0] == "--help" || args[0] == "-h")
        return "Usage: zvconvert [--help | --version]\n"
               "\n"
               "Opens the window of the converter of Delphi report forms from Zorvane 1 to\n"
               "Zorvane 3: one pair (unit and form) at a time, or a whole folder on its Folder\n"
               "page. zvconvert-cli does the same from the command line; \"zvconvert-cli\n"
               "--help\" lists its commands.\n";
    return std::nullopt;
}

} // namespace zv
