#include "base/string_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

std::vector<int> Numbers(const StringList& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.Count(); ++i)
        out.push_back(list.Number(i));
    return out;
}

TEST(StringListNumbers, StayWithTheirLines) {
    StringList list;
    list.Add("a", 10);
    list.Add("b", 11);
    list.Add("c", 12);
    list.Insert(1, "new");
    list.Delete(3);
    list[0] = "a2";
    list.Add("end");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a2", "new", "b", "end"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{10, 0, 11, 0}));

    StringList copy = list;
    EXPECT_EQ(Numbers(copy), Numbers(list));
    list.Clear();
    list.Add("x");
    EXPECT_EQ(Numbers(list), (std::vector<int>{0}));
}

TEST(StringListNumbers, ChangesBehindTheirBackDropThem) {
    StringList list;
    list.Add("a", 1);
    list.Add("b", 2);
    list.Lines().erase(list.Lines().begin());
    EXPECT_EQ(Numbers(list), (std::vector<int>{0}));
    list.Delete(0);
    list.Insert(0, "c");
    EXPECT_EQ(Numbers(list), (std::vector<int>{0}));
}

} // namespace
} // namespace zv
