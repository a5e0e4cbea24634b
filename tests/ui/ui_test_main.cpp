// The window's tests run on the offscreen platform with a settings folder of
// their own, so they need no display and never touch the user's settings.
#include "support/temp_dir.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

namespace zv::test {

void UseSettingsFolder(const std::filesystem::path& folder) {
    const QString path = QString::fromStdString(folder.string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

} // namespace zv::test

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zv::test::TempDir settings;
    zv::test::UseSettingsFolder(settings.Path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
