/*
 * Checks which arguments are answered with text and which open the window, the latter told by an
 * empty answer.
 */
#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// The first argument decides: -h before x gives the help, while --help after x opens the window.
TEST(AnswerWithoutWindow, HelpAndVersionAnswerAnythingElseOpensTheWindow) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(AnswerWithoutWindow(Args{"--version"}, "1.2.3"), "zvconvert 1.2.3\n");
    for (const Args& help : {Args{"--help"}, Args{"-h", "x"}})
        EXPECT_TRUE(AnswerWithoutWindow(help, "1")->starts_with("Usage: zvconvert [--help | "
                                                                "--version]\n"));
    // The toolkit's own arguments, and none.
    for (const Args& open : {Args{}, Args{"-platform", "offscreen"}, Args{"x", "--help"}})
        EXPECT_EQ(AnswerWithoutWindow(open, "1"), std::nullopt);
}

} // namespace
} // namespace zv
