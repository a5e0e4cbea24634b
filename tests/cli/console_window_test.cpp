/*
 * Puts ConsoleWindow's overwrite question to string streams instead of a real terminal. Force
 * answers yes without input; otherwise y is a yes, while n, an empty line and the end of input are
 * each a no.
 */
#include "cli/console_window.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zv {

TEST(ConsoleWindow, OverwriteQuestionAtATerminal) {
    struct Case {
        bool force;
        bool interactive;
        const char* typed;
        bool answer;
        bool refused;
    } cases[] = {
        {true, false, "", true, false},     {false, true, "y\n", true, false},
        {false, true, "n\n", false, false}, {false, true, "\n", false, false},
        {false, true, "", false, false},    {false, false, "y\n", false, true},
    };
    for (const auto& c : cases) {
        ConsoleWindow::Options o;
        o.Force = c.force;
        o.Interactive = c.interactive;
        std::istringstream in(c.typed);
        std::ostringstream err;
        ConsoleWindow win(o, in, err);
        EXPECT_EQ(win.AskOverwrite("The file x.pas already exists.  Do you want to overwrite it?"),
                  c.answer)
            << c.typed;
        // A typed n is an answer, not a refusal. Refused is set when nobody can be asked, even if
        // a y is waiting in the input.
        EXPECT_EQ(win.OverwriteRefused(), c.refused);
        if (c.interactive) {
            EXPECT_EQ(err.str().rfind("The file x.pas already exists.", 0), 0u);
        }
    }
}

} // namespace zv
