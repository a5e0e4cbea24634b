#pragma once

#include "support/temp_dir.h"
#include "ui/prompts.h"

#include <QFileDialog>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zv::test {

// Points QSettings' per-user store at a folder.
void UseSettingsFolder(const std::filesystem::path& folder);

// Answers the window's dialogs and records what they said.
class FakePrompts : public IPrompts {
  public:
    // "error: TEXT", "warning: TEXT", "failure: TEXT", "file: TITLE".
    std::vector<std::string> Events;
    bool WarningAnswer = true;
    // Answers a file dialog; none cancels it.
    std::function<bool(QFileDialog&)> OnFile;

    void Error(QWidget*, const QString& text) override {
        Events.push_back("error: " + text.toStdString());
    }
    bool Warning(QWidget*, const QString& text) override {
        Events.push_back("warning: " + text.toStdString());
        return WarningAnswer;
    }
    void Failure(QWidget*, const QString& text) override {
        Events.push_back("failure: " + text.toStdString());
    }
    void Notice(QWidget*, const QString& text) override {
        Events.push_back("notice: " + text.toStdString());
    }
    bool ChooseFile(QFileDialog& dialog) override {
        Events.push_back("file: " + dialog.windowTitle().toStdString());
        return OnFile && OnFile(dialog);
    }
};

// Every test gets a settings folder of its own.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override { UseSettingsFolder(settingsDir_.Path()); }
    const std::filesystem::path& SettingsFolder() const { return settingsDir_.Path(); }

  private:
    TempDir settingsDir_;
};

} // namespace zv::test
