#include "migrate/spill_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zv {

namespace {

// Appends pieces of growing size, one of them larger than any limit, and
// gives back what the file hands on.
std::string RoundTrip(std::size_t keptInMemory, std::string& appended) {
    SpillFile spill(keptInMemory);
    EXPECT_TRUE(spill.Empty());
    for (int i = 0; i < 200; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 37) + 1,
                                static_cast<char>('a' + i % 26));
        spill.Append(piece);
        appended += piece;
    }
    const std::string large(3 << 20, 'L');
    spill.Append(large);
    appended += large;
    spill.Append("end\n");
    appended += "end\n";
    EXPECT_FALSE(spill.Empty());
    std::string back;
    EXPECT_TRUE(spill.CopyTo([&](std::string_view text) {
        back += text;
        return true;
    }));
    return back;
}

} // namespace

TEST(SpillFile, HandsOnEveryByteInOrderWhereverItWasKept) {
    // Never in memory, a little, and more than all of it but the large piece.
    for (const std::size_t kept : std::vector<std::size_t>{0, 16, 1 << 20}) {
        std::string appended;
        const std::string back = RoundTrip(kept, appended);
        EXPECT_EQ(back.size(), appended.size()) << kept;
        EXPECT_TRUE(back == appended) << kept;
    }
}

#ifndef _WIN32
TEST(SpillFile, WithoutATemporaryFolderKeepsTheTextInMemory) {
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    ::setenv("TMPDIR", "/nonexistent/zv-spill-test", 1);
    std::string appended;
    const std::string back = RoundTrip(16, appended);
    if (saved)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(back == appended);
}
#endif

} // namespace zv
