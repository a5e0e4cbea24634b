/*
 * Checks how the window's settings travel between a view and a store of named strings: FormCreate
 * loads them, FormClose saves them. A fake view and an in-memory store stand at the two ends, so a
 * test can preset stored texts, make single values fail and inspect what was written. The first
 * test sends values through both directions, and the others cover malformed values, failing stores
 * and the rule that makes paths absolute.
 */
#include "app/convert_controller.h"
#include "app/window_settings.h"
#include "base/messages.h"
#include "base/utf8_path.h"
#include "fake_view.h"
#include "state/finding_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zv::test {
namespace {

// The first controller saves and goes out of scope, and a second one starts with a new view, so
// whatever that view holds came through the store.
TEST(WindowSettingsTest, FirstStartThenEveryValueWrittenAndReadBack) {
    MemoryStore store;
    FakePrompts prompts;
    {
        FakeView view;
        ConvertController c(view, prompts, store);
        c.FormCreate();
        // No values: empty paths, the box unticked although the layout ticks
        // it, the window placed and paged as the toolkit chooses.
        EXPECT_EQ(view.FieldText(Field::Source), "");
        EXPECT_FALSE(view.DfmAsText);
        EXPECT_FALSE(view.PlacementSet);
        EXPECT_EQ(view.Current, Page::Original);

        // A relative path is stored joined to the current folder, while the drive path below it is
        // stored unchanged.
        view.Fields[Field::Source] = "examples/Invoices.pas";
        view.Fields[Field::Dest] = "C:\\Reports\\Out";
        view.Fields[Field::Ancestor] = "never stored.dfm";
        // A text, not a path: stored as it stands.
        view.Fields[Field::ReviewSearch] = "lbl";
        view.DfmAsText = true;
        view.Fields[Field::SourceFolder] = "reports";
        view.Options[Option::InPlace] = true;
        view.Options[Option::FormsAsBinary] = true;
        view.Options[Option::Preserve] = true;
        view.Current = Page::Review;
        view.Place = {-5, 30, 900, 700, true};
        c.FormClose();
        // A second close must be harmless: it reports nothing and the context stays released.
        c.FormClose();
        EXPECT_EQ(c.Context(), nullptr);
    }
    EXPECT_TRUE(prompts.Events.empty());
    const std::string here = PathUtf8(std::filesystem::current_path());
    // The whole map is compared, so a value stored in excess, such as the ancestor's path, would
    // fail here too. Options that were never set are written as "NO" and not left out.
    EXPECT_EQ(store.Values, (std::map<std::string, std::string>{
                                {"SourceFile", PathUtf8(Utf8Path(here) / "examples/Invoices.pas")},
                                {"DestinationFile", "C:\\Reports\\Out"},
                                {"DfmAsText", "YES"},
                                {"WindowLeft", "-5"},
                                {"WindowTop", "30"},
                                {"WindowWidth", "900"},
                                {"WindowHeight", "700"},
                                {"WindowMaximized", "YES"},
                                {"ActivePage", "TabSheet4"},
                                {"SourceFolder", PathUtf8(Utf8Path(here) / "reports")},
                                {"OutputFolder", ""},
                                {"FolderInPlace", "YES"},
                                {"FolderFormsAsText", "NO"},
                                {"FolderFormsAsBinary", "YES"},
                                {"FolderPreserve", "YES"},
                                {"FolderDropUnknown", "NO"},
                                {"ReviewShowNotes", "NO"},
                                {"RulesFile", ""},
                                {"FolderRulesFile", ""},
                                {"ReviewSearch", "lbl"},
                                {"ReviewKind", ""}}));
    // No kind was chosen above, so one is put into the store by hand for the second start to find.
    store.Values["ReviewKind"] = "unknown_property";

    FakeView view;
    ConvertController c(view, prompts, store);
    c.FormCreate();
    EXPECT_EQ(view.FieldText(Field::Source), store.Values["SourceFile"]);
    EXPECT_EQ(view.FieldText(Field::Dest), "C:\\Reports\\Out");
    EXPECT_EQ(view.FieldText(Field::Ancestor), "");
    EXPECT_TRUE(view.DfmAsText);
    EXPECT_EQ(view.FieldText(Field::SourceFolder), store.Values["SourceFolder"]);
    // Loading gives each option an entry, also those stored as "NO".
    EXPECT_EQ(view.Options, (std::map<Option, bool>{{Option::InPlace, true},
                                                    {Option::FormsAsText, false},
                                                    {Option::FormsAsBinary, true},
                                                    {Option::Preserve, true},
                                                    {Option::DropUnknown, false},
                                                    {Option::ShowNotes, false}}));
    ASSERT_TRUE(view.PlacementSet);
    EXPECT_EQ(view.PlacementSet->Left, -5);
    EXPECT_EQ(view.PlacementSet->Width, 900);
    EXPECT_TRUE(view.PlacementSet->Maximized);
    EXPECT_EQ(view.Current, Page::Review);
    EXPECT_EQ(view.FieldText(Field::ReviewSearch), "lbl");
    // A stored kind the pair lacks stays chosen, shown with none.
    ASSERT_EQ(view.Kinds.size(), 2u);
    EXPECT_EQ(view.Kind, 1u);
    // The arguments are arbitrary, since the kind follows from the message's template.
    EXPECT_EQ(view.Kinds[1],
              KindOf(FillMessage(msg::ReviewUnknownProperty, {"L", "C", "P"})).Label() + " (0)");
    // With no findings the caption stays plain, even though a kind and a search are set.
    EXPECT_EQ(view.ReviewCaption, "Review");
}

TEST(WindowSettingsTest, OnlyExactYesTicksAndOnlyAWholePlacementIsApplied) {
    // Near misses of "YES" in letter case, a trailing space, an empty text and a "1" all count as
    // unticked.
    for (const char* stored : {"yes", "Yes", "YES ", "", "1"}) {
        MemoryStore store;
        // Three of the four numbers are good, but "3x" is not a whole number and rejects the
        // placement altogether. "Tab" names no page, so the first page stays.
        store.Values = {{"DfmAsText", stored}, {"WindowLeft", "1"},     {"WindowTop", "2"},
                        {"WindowWidth", "3x"}, {"WindowHeight", "400"}, {"ActivePage", "Tab"}};
        FakeView view;
        settings::Kept kept;
        settings::Load(store, view, kept);
        EXPECT_FALSE(view.DfmAsText) << stored;
        EXPECT_FALSE(view.PlacementSet);
        EXPECT_EQ(view.Current, Page::Original);
    }
    MemoryStore store;
    // All four numbers can be read here, so it is the width of 50 alone that rejects the
    // placement.
    store.Values = {
        {"WindowLeft", "1"}, {"WindowTop", "2"}, {"WindowWidth", "50"}, {"WindowHeight", "400"}};
    FakeView view;
    settings::Kept kept;
    settings::Load(store, view, kept);
    EXPECT_FALSE(view.PlacementSet); // too narrow to use
}

TEST(WindowSettingsTest, StoreFailuresAreShownAndTheWindowWorks) {
    MemoryStore store;
    store.Values = {{"SourceFile", "first.pas"}, {"DestinationFile", "x"}, {"DfmAsText", "NO"}};
    // Loading stops at this value. The source file comes before it and is applied; the stored "NO"
    // comes after it and never reaches the box, which stays ticked.
    store.Unreadable = {"DestinationFile"};
    FakePrompts prompts;
    FakeView view;
    ConvertController c(view, prompts, store);
    c.FormCreate();
    EXPECT_EQ(prompts.Events,
              std::vector<std::string>{"failure: Invalid data type for 'DestinationFile'"});
    // Read before the failure; the rest keep the layout's values.
    EXPECT_EQ(view.FieldText(Field::Source), "first.pas");
    EXPECT_EQ(view.FieldText(Field::Dest), "");
    EXPECT_TRUE(view.DfmAsText);
    EXPECT_NE(c.Context(), nullptr);

    prompts.Events.clear();
    store.Unwritable = {"DestinationFile"};
    // The box is ticked in the view, so a save that went on after the failure would have turned
    // the stored "NO" into "YES".
    c.FormClose();
    EXPECT_EQ(prompts.Events,
              std::vector<std::string>{"failure: Failed to set data for 'DestinationFile'"});
    EXPECT_EQ(store.Values["DfmAsText"], "NO"); // not written after the failure

    // A store that cannot be opened is skipped without a word.
    MemoryStore closed;
    closed.Closed = true;
    FakeView other;
    ConvertController quiet(other, prompts, closed);
    // The prompts are shared with the controller above, whose failure message must not be counted
    // here.
    prompts.Events.clear();
    quiet.FormCreate();
    quiet.FormClose();
    EXPECT_TRUE(prompts.Events.empty());
    EXPECT_TRUE(other.DfmAsText);
}

TEST(WindowSettingsTest, AbsolutePaths) {
    // These count as absolute by their form on every platform, including "C:x", which has a drive
    // but no root, and an empty path stays empty instead of becoming the current folder.
    for (const char* kept : {"", "/abs/x.pas", "\\\\server\\share\\x.pas", "C:\\x.pas", "C:x"})
        EXPECT_EQ(settings::AbsolutePath(kept), kept);
    EXPECT_EQ(settings::AbsolutePath("x.pas"), PathUtf8(std::filesystem::current_path() / "x.pas"));
}

} // namespace
} // namespace zv::test
