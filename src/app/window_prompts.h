#pragma once

#include <optional>
#include <string>

namespace zv {

// A file dialog as the window asks for it.
struct FileDialogSpec {
    // The dialog's name in the layout: "odSrc", "sdDest" or "odAncestor".
    std::string Name;
    bool Save = false;
    std::string Title;
    // "description|pattern", as the layout gives filters.
    std::string Filter;
    std::string DefaultExt;
    // The folder to open in; empty: the dialog's default place.
    std::string InitialDir;
    // The file last confirmed in this dialog; empty the first time.
    std::string InitialFile;
    // Open dialogs: the chosen file must exist. Save dialogs ask no
    // overwrite question: the run asks.
    bool MustExist = false;
    // A folder is chosen, not a file; InitialDir is where it starts.
    bool Folder = false;
};

// The window's modal questions and notices, which each toolkit shows in its
// own way and tests answer without a modal loop. Texts are UTF-8.
class IWindowPrompts {
  public:
    virtual ~IWindowPrompts() = default;

    // Caption "Error", one "OK" button.
    virtual void Error(const std::string& text) = 0;
    // A yes-or-no question: caption "Warning", "Yes" (the default) and "No";
    // true only for "Yes".
    virtual bool Warning(const std::string& text) = 0;
    // Caption "Information", one "OK" button.
    virtual void Notice(const std::string& text) = 0;
    // A failure that ended what the user asked for.
    virtual void Failure(const std::string& text) = 0;
    // The full path of the file the user confirmed; none when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) = 0;
};

} // namespace zv
