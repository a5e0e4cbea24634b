/*
 * Fills a set of object and property name pairs and checks which pairs it then reports. Pairs go
 * in through Add, are looked up with Contains in another letter case, and are gone after Clear.
 * One test tries near misses, the other a large number of objects.
 */
#include "state/written_properties.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

TEST(WrittenPropertiesTest, FindsWhatWasAddedLetterCaseAside) {
    WrittenProperties written;
    written.Add("Sub1", "BandType");
    written.Add("Sub1", "BandType"); // a repeat is kept once
    written.Add("sub1", "OnNeedData");
    written.Add("Label7", "Dataset");
    // Sub with 1BandType joins to the same letters as Sub1 with BandType, so a lookup that ran
    // both names together would wrongly find it.
    struct Case {
        const char* object;
        const char* property;
        bool found;
    } cases[] = {
        {"SUB1", "bandtype", true},   {"Sub1", "OnNeedData", true}, {"label7", "DATASET", true},
        {"Sub1", "Dataset", false},   {"Sub", "1BandType", false},  {"Label7", "Data", false},
        {"Sub11", "BandType", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written.Contains(c.object, c.property), c.found) << c.object << "." << c.property;
    // Adding after a look still finds both old and new.
    written.Add("Sub2", "BandType");
    EXPECT_TRUE(written.Contains("Sub2", "BandType"));
    EXPECT_TRUE(written.Contains("Sub1", "BandType"));
    written.Clear();
    EXPECT_FALSE(written.Contains("Sub1", "BandType"));
}

TEST(WrittenPropertiesTest, ManyObjectsAreAllFound) {
    WrittenProperties written;
    // Odd numbers get BandType and even ones OnNeedData, so Band7 must be found with the first and
    // not with the second.
    for (int i = 0; i < 20000; ++i)
        written.Add("Band" + std::to_string(i), i % 2 ? "BandType" : "OnNeedData");
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "BAND" + std::to_string(i);
        ASSERT_EQ(written.Contains(name, "BandType"), i % 2 == 1) << name;
        ASSERT_EQ(written.Contains(name, "OnNeedData"), i % 2 == 0) << name;
    }
}

} // namespace
} // namespace zv
