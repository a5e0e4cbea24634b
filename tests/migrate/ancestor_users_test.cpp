// A converted ancestor is shared until the last form that needs it is done.
#include "base/string_list.h"
#include "inherit/ancestor_index.h"
#include "migrate/ancestor_users.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

IndexedForm Form(const std::string& path, const std::string& text,
                 const std::string& ancestorClass = {}) {
    StringList lines;
    lines.LoadFromText(text);
    return IndexedForm{path, ParseFormBlocks(lines), ancestorClass, {}, nullptr};
}

TEST(AncestorUsers, LetsAnAncestorGoOnlyOnceItsLastDescendantIsDone) {
    FormIndex index;
    index.Add(Form("leaf1.dfm", "inherited Leaf1: TLeaf1\nend\n", "TMid"));
    index.Add(Form("leaf2.dfm", "inherited Leaf2: TLeaf2\nend\n", "TMid"));
    index.Add(Form("mid.dfm", "inherited Mid: TMid\nend\n", "TBase"));
    index.Add(Form("base.dfm", "object Base: TBase\nend\n"));
    index.Add(Form("other.dfm", "object O: TOther\nend\n"));
    const std::vector<std::string> pairs{"leaf1.dfm", "mid.dfm",   "leaf2.dfm",
                                         "base.dfm",  "other.dfm", "gone.dfm"};
    AncestorUsers users(index, pairs);
    int made = 0;
    auto make = [&] {
        ++made;
        return std::make_shared<const SharedAncestor>();
    };
    const std::string mid = ChainKey(index, "TMid", "leaf1.dfm");
    const std::string base = ChainKey(index, "TBase", "mid.dfm");
    ASSERT_FALSE(mid.empty());
    const std::shared_ptr<const SharedAncestor> held = index.Shared(mid, false, make);
    index.Shared(mid, true, make);
    index.Shared(base, false, make);
    ASSERT_EQ(made, 3);

    // Forms that share nothing, or that the index does not hold, change
    // nothing; nor does the first of two descendants.
    for (const std::size_t done : {3u, 4u, 5u, 0u})
        users.Done(done);
    EXPECT_EQ(index.Shared(mid, false, make), held);
    EXPECT_EQ(made, 3);

    users.Done(1);
    index.Shared(base, false, make);
    EXPECT_EQ(made, 4);

    // Both ways it was converted go; a caller still holding it keeps it.
    users.Done(2);
    EXPECT_NE(index.Shared(mid, false, make), held);
    index.Shared(mid, true, make);
    EXPECT_EQ(made, 6);
    EXPECT_EQ(held.use_count(), 1);
}

// The parsed forms of a chain go once the last form that needs them is
// done; asked for again, a run that leaves its files as they are reads them
// again, and one that replaces them parses what they were.
TEST(AncestorUsers, LetsAParsedFormGoOnceTheLastFormOfItsChainsIsDone) {
    for (const bool replaced : {false, true}) {
        test::TempDir dir;
        dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 1\r\nend\r\n");
        dir.Write("mid.dfm", "inherited Mid: TMid\r\nend\r\n");
        dir.Write("mid.pas", "type\r\n  TMid = class(TBase)\r\n");
        for (const char* leaf : {"leaf1", "leaf2"}) {
            dir.Write(std::string(leaf) + ".dfm", "inherited Leaf: TLeaf\r\nend\r\n");
            dir.Write(std::string(leaf) + ".pas", "type\r\n  TLeaf = class(TMid)\r\n");
        }
        FormIndex index;
        index.SetSourcesReplaced(replaced);
        std::vector<std::string> pairs;
        for (const char* name : {"base.dfm", "mid.dfm", "leaf1.dfm", "leaf2.dfm"}) {
            pairs.push_back(dir.File(name));
            std::optional<UnparsedForm> form =
                FormIndex::ReadUnparsed(FormSource{pairs.back(), {}, {}, false});
            ASSERT_TRUE(form);
            index.Add(std::move(*form));
        }
        auto tag = [&] {
            const IndexedForm* base = index.FindClass("TBase");
            return base && base->Root.Props.size() == 1 && !base->Root.Props[0].Lines.empty()
                       ? base->Root.Props[0].Lines.front()
                       : std::string();
        };
        AncestorUsers users(index, pairs);
        EXPECT_EQ(tag(), "Tag = 1");
        dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 2\r\nend\r\n");
        for (const std::size_t done : {0u, 2u, 1u}) {
            users.Done(done);
            EXPECT_EQ(tag(), "Tag = 1") << replaced;
        }
        users.Done(3);
        EXPECT_EQ(tag(), replaced ? "Tag = 1" : "Tag = 2") << replaced;
    }
}

} // namespace
} // namespace zv
