/*
 * Checks how text is fitted to the terminal: path separators, the choice of UTF-8 from the locale,
 * and form bytes turned from Windows-1252 into UTF-8. The first tests call the functions directly;
 * the last one runs a whole dry run under two locales and looks for the matching bytes in its
 * diff.
 */
#include "base/text_encoding.h"
#include "cli/terminal_text.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::cli {

TEST(TerminalText, PathsGetTheSystemsSeparator) {
    const std::string mixed = "Z:\\tmp\\corp\\01-ledger/ZV.dfm(1367): Warning: x";
    EXPECT_EQ(Backslashes(mixed), "Z:\\tmp\\corp\\01-ledger\\ZV.dfm(1367): Warning: x");
#ifdef _WIN32
    EXPECT_EQ(NativeSeparators(mixed), Backslashes(mixed));
#else
    // A backslash is a letter of a file name here.
    EXPECT_EQ(NativeSeparators("odd\\name/sub/X.dfm"), "odd\\name/sub/X.dfm");
#endif
}

TEST(TerminalText, TheFirstLocaleSetSaysWhetherTheTerminalIsUtf8) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    // The order is LC_ALL, LC_CTYPE, LANG, and an empty value counts as unset. The first one set
    // decides alone: C in LC_ALL wins over en_US.UTF-8 in LANG. Both spellings, UTF-8 and utf8,
    // count, also with a modifier such as @euro behind them.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", true},
        {"", "", "de_DE.utf8", true},
        {nullptr, "C.UTF-8", "C", true},
        {"C", nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, "de_DE.UTF-8@euro", true},
        {nullptr, nullptr, "de_DE.ISO-8859-15", false},
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleIsUtf8(c.all, c.ctype, c.lang), c.utf8)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(TerminalText, FormTextFromWindows1252) {
    // Byte 80 is the euro sign and becomes three bytes. Byte 81 has no character in Windows-1252
    // and is kept as the control character U+0081, C2 81.
    EXPECT_EQ(Win1252ToUtf8("Caf\xE9 \x80 \x93x\x94 \x81 plain"),
              "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC2\x81 plain");
}

#ifndef _WIN32
// A dry run's diff shows form text as UTF-8 on a UTF-8 terminal and as the
// bytes it is elsewhere.
TEST(TerminalText, DiffsOfFormsFollowTheTerminal) {
    test::TempDir dir;
    std::ifstream in(std::string(ZV_EXAMPLES) + "/Invoices.dfm", std::ios::binary);
    std::stringstream form;
    form << in.rdbuf();
    std::string text = form.str();
    const auto at = text.find("'Open invoices'");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of the caption with its quotes. E9 is a single Windows-1252 byte, and alone
    // it is not valid UTF-8, so the two locales must give different output.
    text.replace(at, 15, "'Op\xE9n invoices'");
    std::filesystem::create_directory(dir.Path() / "src");
    dir.Write("src/Invoices.dfm", text);
    std::filesystem::copy_file(std::string(ZV_EXAMPLES) + "/Invoices.pas",
                               dir.Path() / "src" / "Invoices.pas");
    // LC_ALL outranks the other locale variables, so the result does not depend on the machine's
    // own settings. It is unset after each run to keep it from later tests.
    for (const char* locale : {"C.UTF-8", "C"}) {
        ::setenv("LC_ALL", locale, 1);
        const test::CliResult r = test::RunCli("migrate --dry-run --diff " + dir.File("src"), dir);
        ::unsetenv("LC_ALL");
        EXPECT_EQ(r.code, 0) << r.err;
        const bool utf8 = std::string(locale) == "C.UTF-8";
        EXPECT_NE(r.out.find(utf8 ? "'Op\xC3\xA9n invoices'" : "'Op\xE9n invoices'"),
                  std::string::npos)
            << locale << "\n"
            << r.out;
    }
}
#endif

} // namespace zv::cli
