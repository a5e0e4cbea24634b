/*
 * Checks how form and unit pairs are found, first by matching plain lists of file names and then
 * by walking real folders. The walking tests build a sample tree, run DiscoverPairs on it and
 * compare the pairs with the tree's own list of what it should hold. They also cover the same form
 * reached by several ways, folders left out, links that lead back, bad paths and folders that
 * cannot be read. In the failing cases the remaining pairs must still be found, with the trouble
 * told in Messages and Failed.
 */
#include "migrate/migrate_tree.h"

#include "migrate/pair_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace zv {

namespace {

namespace fs = std::filesystem;

// Gives "form + unit" for each pair, or the form alone when it has no unit, so one comparison
// covers both names and the order.
std::vector<std::string> Names(const std::vector<FormPair>& pairs) {
    std::vector<std::string> out;
    for (const auto& p : pairs)
        out.push_back(p.Relative() + (p.PasName.empty() ? "" : " + " + p.PasName));
    return out;
}

} // namespace

TEST(PairDiscovery, NamesMatchWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> pairs;
    };
    // The expected pairs stand in byte order of the form's name, whatever the order of the files.
    // In the row with r.dfm and R.dfm, "R" sorts before "r", so R.dfm takes r.pas and r.dfm is
    // dropped instead of becoming a second pair.
    const Case cases[] = {
        {{"Rep.pas", "Rep.dfm"}, {"Rep.dfm + Rep.pas"}},
        {{"ZVRUB.PAS", "zvrub.dfm"}, {"zvrub.dfm + ZVRUB.PAS"}},
        {{"a.Dfm", "A.pAs"}, {"a.Dfm + A.pAs"}},
        // A unit without a form is no pair; a form without a unit is one.
        {{"Unit1.pas", "Form.dfm"}, {"Form.dfm"}},
        {{"x.pas.bak", "x.dfm~", ".dfm", "readme.txt"}, {}},
        // Names differing only in case (possible off Windows): the first in
        // byte order wins, every time.
        {{"r.dfm", "R.dfm", "r.pas"}, {"R.dfm + r.pas"}},
        {{"b.dfm", "a.dfm", "a.pas", "b.pas"}, {"a.dfm + a.pas", "b.dfm + b.pas"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(MatchPairsInFolder("/f/", "sub/", c.files)), [&] {
            // The folder goes in front of the form only, as Relative() gives it: "Rep.dfm +
            // Rep.pas" becomes "sub/Rep.dfm + Rep.pas".
            std::vector<std::string> withFolder;
            for (const auto& p : c.pairs)
                withFolder.push_back("sub/" + p);
            return withFolder;
        }()) << c.files.front();
}

TEST(PairDiscovery, WalksFoldersAndFilesInOrder) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    Discovery found = DiscoverPairs({tree.Root});
    std::vector<std::string> rel;
    for (const auto& p : found.Pairs)
        rel.push_back(p.Relative());
    // The order of tree.Expected counts too, since the two lists are compared element by element.
    std::vector<std::string> expected;
    for (const auto& [name, what] : tree.Expected)
        expected.push_back(name);
    EXPECT_EQ(rel, expected);
    EXPECT_TRUE(found.Messages.empty());
    EXPECT_FALSE(found.Failed);

    // Single files of either kind, and a form reached twice, give one pair
    // each; the output folder is not searched.
    found = DiscoverPairs(
        {tree.Root + "/Mixed/ZVRUB.PAS", tree.Root + "/text/Sales.dfm", tree.Root + "/text"});
    // Sales comes first although its path was given after the other one, so the result does not
    // follow the order of the arguments. It was named both as a file and through its folder and
    // still appears once.
    EXPECT_EQ(Names(found.Pairs),
              (std::vector<std::string>{"Sales.dfm + Sales.pas", "zvrub.dfm + ZVRUB.PAS"}));
    // The second argument lists folders to leave out. The folder "binary" holds one of the
    // expected pairs, hence one fewer.
    found = DiscoverPairs({tree.Root}, {tree.Root + "/binary"});
    EXPECT_EQ(found.Pairs.size(), tree.Expected.size() - 1);

    // Reached under another spelling of its folder, or through links to its
    // files, a form is still one pair.
    std::error_code ec;
    fs::create_directory(tree.Root + "/links");
    // A relative target is resolved from the folder that holds the link, so "../text" leads from
    // links back to text.
    fs::create_symlink("../text/Sales.dfm", tree.Root + "/links/Sales.dfm", ec);
    fs::create_symlink("../text/Sales.pas", tree.Root + "/links/Sales.pas", ec);
    // Where links cannot be made, this part is left out and the rest of the test still counts.
    if (!ec) {
        found = DiscoverPairs({tree.Root + "/text/../text", tree.Root + "/links"});
        EXPECT_EQ(std::count_if(found.Pairs.begin(), found.Pairs.end(),
                                [](const FormPair& p) { return p.DfmName == "Sales.dfm"; }),
                  1);
    }
}

TEST(PairDiscovery, BadPathsAndLinkLoopsGiveAMessage) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    std::error_code ec;
    // The link text/up leads back to the root, so following it would walk the tree without end.
    // The link self made next points to itself and resolves to nothing; both get the same message.
    fs::create_directory_symlink(tree.Root, tree.Root + "/text/up", ec);
    if (!ec)
        fs::create_symlink(tree.Root + "/self", tree.Root + "/self", ec);
    if (ec)
        GTEST_SKIP() << "this system makes no symbolic links here: " << ec.message();
    // Walking the folder passes over this file without a word; the message about it comes only
    // because it is also named as a path of its own.
    test::MigrateTree::Put(tree.Root + "/plain/notes.txt", "x");
    Discovery found =
        DiscoverPairs({tree.Root, dir.File("missing"), tree.Root + "/plain/notes.txt"});
    EXPECT_EQ(found.Pairs.size(), tree.Expected.size());
    EXPECT_TRUE(found.Failed);
    EXPECT_EQ(found.Messages,
              (std::vector<std::string>{
                  tree.Root + "/self: symbolic link to a folder already searched, not followed",
                  tree.Root + "/text/up: symbolic link to a folder already searched, not followed",
                  dir.File("missing") + ": no such file or folder",
                  tree.Root + "/plain/notes.txt: neither a .pas nor a .dfm file"}));

    // A unit without a form, named directly, gives a message but does not set Failed, unlike the
    // run above.
    found = DiscoverPairs({tree.Root + "/plain/Lonely.pas"});
    EXPECT_TRUE(found.Pairs.empty());
    EXPECT_FALSE(found.Failed);
    EXPECT_EQ(found.Messages.size(), 1u);
}

TEST(PairDiscovery, UnreadableFolderGivesAMessage) {
#ifdef _WIN32
    GTEST_SKIP() << "no folder permissions of this kind";
#else
    // Root can read folders whatever their permissions say, so the failure this test needs would
    // not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is readable for root";
#endif
    test::TempDir dir;
    test::MigrateTree tree(dir);
    fs::permissions(tree.Root + "/plain", fs::perms::none);
    Discovery found = DiscoverPairs({tree.Root});
    // The rights are given back before anything is checked, since a folder without them cannot be
    // listed or emptied when the tree is cleared away.
    fs::permissions(tree.Root + "/plain", fs::perms::owner_all);
    EXPECT_TRUE(found.Failed);
    EXPECT_EQ(found.Messages,
              (std::vector<std::string>{"Cannot read folder " + tree.Root + "/plain"}));
    EXPECT_EQ(found.Pairs.size(), tree.Expected.size() - 1);
}

} // namespace zv
