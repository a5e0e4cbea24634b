#pragma once

#include "support/temp_dir.h"

#include <string>

namespace zv::test {

struct CliResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs zvconvert-cli with args (separated by blanks, none containing one) and
// no input; its output and error output are captured through files in dir.
// On Windows the program is started directly, without a shell, and the
// arguments reach it as UTF-16.
CliResult RunCli(const std::string& args, const TempDir& dir);

} // namespace zv::test
