#pragma once

#include "app/window_prompts.h"

#include <QString>

class QFileDialog;
class QWidget;

namespace zv {

// The window's modal questions and notices, replaceable so that tests and
// benchmarks can answer them without a modal loop.
class IPrompts {
  public:
    virtual ~IPrompts() = default;

    // Caption "Error", one "OK" button.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // Caption "Warning", "Yes" (the default) and "No"; true only for "Yes".
    virtual bool Warning(QWidget* parent, const QString& text) = 0;
    // The application's display of a failure that reached it.
    virtual void Failure(QWidget* parent, const QString& text) = 0;
    // Caption "Information", one "OK" button.
    virtual void Notice(QWidget* parent, const QString& text) = 0;
    // Shows a prepared file dialog; true when the user confirmed a file.
    virtual bool ChooseFile(QFileDialog& dialog) = 0;
};

// The real message boxes and file dialogs.
class MessageBoxPrompts : public IPrompts {
  public:
    void Error(QWidget* parent, const QString& text) override;
    bool Warning(QWidget* parent, const QString& text) override;
    void Failure(QWidget* parent, const QString& text) override;
    void Notice(QWidget* parent, const QString& text) override;
    bool ChooseFile(QFileDialog& dialog) override;
};

// The window's prompts as the toolkit-free window asks them, shown through
// an IPrompts over the given parent.
class QtWindowPrompts : public IWindowPrompts {
  public:
    QtWindowPrompts(IPrompts& prompts, QWidget* parent) : prompts_(prompts), parent_(parent) {}

    void Error(const std::string& text) override;
    bool Warning(const std::string& text) override;
    void Failure(const std::string& text) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override;

  private:
    IPrompts& prompts_;
    QWidget* parent_;
};

} // namespace zv
