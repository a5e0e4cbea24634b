// A converted ancestor is shared until the last form that needs it is done.
#include "base/string_list.h"
#include "inherit/ancestor_index.h"
#include "migrate/ancestor_users.h"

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

} // namespace
} // namespace zv
