#pragma once

#include <cstddef>
#include <string>

namespace zv {

// One row of the Folder page's results: the pair's relative form name, its
// status ("converted", "skipped: REASON", "failed: MESSAGE") and its number
// of warnings.
struct FolderRow {
    std::string Pair;
    std::string Status;
    int Warnings = 0;
};

// The Folder page's own controls, beside what IMainView gives (its edit
// boxes, check boxes and radio buttons are Fields and Options there).
class IFolderView {
  public:
    virtual ~IFolderView() = default;

    // A run starts or ends: Start reads "Cancel" while it runs, and the
    // page's other inputs are disabled.
    virtual void SetFolderRunning(bool running) = 0;
    // The page's progress bar (done of total pairs; total 0: none found yet)
    // and the text beside it.
    virtual void SetFolderProgress(std::size_t done, std::size_t total,
                                   const std::string& text) = 0;
    virtual void ClearFolderResults() = 0;
    virtual void AddFolderResult(const FolderRow& row) = 0;
    // Where the run put its report, its page and its backups (empty: none
    // yet), and whether there is a page for "Open page" to open.
    virtual void ShowWritten(const std::string& text, bool page) = 0;
    // Opens a document in the program the system gives its kind.
    virtual void OpenDocument(const std::string& path) = 0;
};

} // namespace zv
