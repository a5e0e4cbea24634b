/*
 * Checks how the converter's window loads its three settings when it is built and saves them when
 * it is closed. The tests reach the store from both sides: through windows, and through QSettings
 * or the settings file itself. The fixture gives each test a settings folder of its own, so a test
 * starts with nothing stored. Windows are often kept in inner scopes, so that one is gone before
 * the next reads the store.
 */
#include "ui/convmain.h"
#include "ui/settings_store.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <filesystem>
#include <fstream>

namespace zv::test {
namespace {

using SettingsStoreTest = UiTest;

// A new object for each use; a temporary one writes its pending changes when it is destroyed, at
// the end of the statement.
QSettings Store() {
    return QSettings(settings::Organisation, settings::Application);
}

TEST_F(SettingsStoreTest, FirstStartThenRoundTrip) {
    {
        FakePrompts prompts;
        TfrmConvert w(&prompts);
        // No stored values: empty paths, and the box unticked although the
        // layout ticks it.
        EXPECT_EQ(w.SrcEdit->text(), "");
        EXPECT_EQ(w.DestEdit->text(), "");
        EXPECT_FALSE(w.chkText->isChecked());
        // Closing is what saves; the values checked in the next block come from here.
        w.close();
        EXPECT_TRUE(prompts.Events.empty());
    }
    {
        QSettings store = Store();
        EXPECT_EQ(store.value("SourceFile").toString(), "");
        EXPECT_EQ(store.value("DestinationFile").toString(), "");
        // The unticked box is stored as a word, not left out.
        EXPECT_EQ(store.value("DfmAsText").toString(), "NO");
    }
    {
        TfrmConvert w;
        w.SrcEdit->setText("C:\\Reports\\Report1.pas");
        w.DestEdit->setText("/tmp/never converted");
        w.chkText->setChecked(true);
        w.close();
    }
    EXPECT_EQ(Store().value("DfmAsText").toString(), "YES");
    TfrmConvert w;
    EXPECT_EQ(w.SrcEdit->text(), "C:\\Reports\\Report1.pas");
    EXPECT_EQ(w.DestEdit->text(), "/tmp/never converted");
    EXPECT_TRUE(w.chkText->isChecked());
}

TEST_F(SettingsStoreTest, OnlyExactYesTicksTheBox) {
    // Case, a trailing blank and other usual words for true all count as no.
    for (const char* stored : {"yes", "Yes", "YES ", "", "1", "TRUE"}) {
        Store().setValue("DfmAsText", stored);
        TfrmConvert w;
        EXPECT_FALSE(w.chkText->isChecked()) << stored;
    }
    Store().setValue("DfmAsText", "YES");
    TfrmConvert w;
    EXPECT_TRUE(w.chkText->isChecked());
}

TEST_F(SettingsStoreTest, UnreadableValueIsReportedAndTheWindowStillOpens) {
    struct Case {
        const char* stored; // DestinationFile as it stands in the file
        const char* failure;
    };
    // QSettings turns the first text into a byte array, the second into a list of two strings
    // because of the comma, and the third into an invalid value. None is a plain string, and the
    // invalid one gets a message of its own.
    for (Case c : {Case{"@ByteArray(\\x1\\x2)", "failure: Invalid data type for 'DestinationFile'"},
                   Case{"a, b", "failure: Invalid data type for 'DestinationFile'"},
                   Case{"@Invalid()", "failure: Failed to get data for 'DestinationFile'"}}) {
        // The file is written by hand, since these forms have to stand in it unescaped. It must be
        // there before the window is built.
        std::filesystem::create_directories(SettingsFolder() / "Halvern");
        std::ofstream(SettingsFolder() / "Halvern" / "Convert.conf")
            << "[General]\nSourceFile=first.pas\nDestinationFile=" << c.stored
            << "\nDfmAsText=NO\n";
        FakePrompts prompts;
        TfrmConvert w(&prompts);
        EXPECT_EQ(prompts.Events, std::vector<std::string>{c.failure}) << c.stored;
        // Read before the failure; the rest keep the layout's values.
        EXPECT_EQ(w.SrcEdit->text(), "first.pas");
        EXPECT_EQ(w.DestEdit->text(), "");
        // The file says NO, yet the box is ticked: loading stopped at DestinationFile, before
        // DfmAsText was reached.
        EXPECT_TRUE(w.chkText->isChecked());
        ASSERT_NE(w.Context(), nullptr);
        EXPECT_TRUE(w.btnConvert->isEnabled());
    }
}

TEST_F(SettingsStoreTest, UnwritableStoreIsReportedAtClose) {
    // A folder where the settings file belongs: nothing can be written.
    std::filesystem::create_directories(SettingsFolder() / "Halvern" / "Convert.conf");
    FakePrompts prompts;
    {
        TfrmConvert w(&prompts);
        w.SrcEdit->setText("a.pas");
        w.close();
        // The window lets go of its context on closing even when saving failed.
        EXPECT_EQ(w.Context(), nullptr);
    }
    // One message only, for the first value: saving stops there and the other two are not tried.
    EXPECT_EQ(prompts.Events,
              std::vector<std::string>{"failure: Failed to set data for 'SourceFile'"});
}

} // namespace
} // namespace zv::test
