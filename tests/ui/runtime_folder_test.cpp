/*
 * Checks that a RuntimeFolder makes a folder and points XDG_RUNTIME_DIR at it when the variable is
 * unset, and leaves a variable that is set alone. The environment belongs to the whole process, so
 * the fixture saves the variable before the test and restores it after.
 */
#include "ui/runtime_folder.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <filesystem>

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The session's runtime folder, put back after the test.
class RuntimeFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = qgetenv("XDG_RUNTIME_DIR"); }
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; isNull keeps the two apart.
    void TearDown() override {
        if (saved_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
    }
    QByteArray saved_;
};

TEST_F(RuntimeFolderTest, MadePrivateWhereTheSessionHasNoneAndRemovedAfter) {
    qunsetenv("XDG_RUNTIME_DIR");
    fs::path made;
    {
        const RuntimeFolder folder;
        made = folder.Made();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR").toStdString(), made.string());
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
        // A second program's folder is its own.
        const RuntimeFolder kept;
        // The first folder has already set the variable, so this one makes nothing.
        EXPECT_TRUE(kept.Made().empty());
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));

    qputenv("XDG_RUNTIME_DIR", "/run/user/elsewhere");
    {
        const RuntimeFolder folder;
        EXPECT_TRUE(folder.Made().empty());
    }
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), "/run/user/elsewhere");
}

} // namespace
} // namespace zv::test
