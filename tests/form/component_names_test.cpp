#include "form/component_names.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Names are found without regard to case, a name added twice stays until
// it is taken out, and taking it out takes every copy.
TEST(ComponentNames, FoundWithoutCaseAndTakenOutWhole) {
    ComponentNames names;
    EXPECT_TRUE(names.Empty());
    for (const char* name : {"LinkB", "linka", "LINKB", "Band_1", "a"})
        names.Add(name);
    names.Seal();
    EXPECT_FALSE(names.Empty());
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"LinkA", true}, {"linkb", true},   {"band_1", true}, {"A", true},
                 {"Link", false}, {"LinkAB", false}, {"", false},      {"b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(names.Contains(c.name), c.found) << c.name;

    names.Erase("linkB");
    names.Erase("Missing");
    EXPECT_FALSE(names.Contains("LinkB"));
    EXPECT_TRUE(names.Contains("LinkA"));
    EXPECT_TRUE(names.Contains("a"));
}

// A name carries the text it was added with; of a name added twice, the
// later text counts.
TEST(ComponentNames, TheLaterTextOfANameCounts) {
    ComponentNames links;
    links.Add("Link1", "Sub1");
    links.Add("Link2");
    links.Add("LINK1", "Sub9");
    links.Seal();
    EXPECT_EQ(links.ValueOf("link1"), "Sub9");
    EXPECT_EQ(links.ValueOf("Link2"), "");
    EXPECT_EQ(links.ValueOf("Link3"), std::nullopt);
}

} // namespace
} // namespace zv
