#pragma once

#include "app/escaped_prompts.h"
#include "app/folder_view.h"
#include "app/window_prompts.h"
#include "app/window_view.h"
#include "migrate/migrate_options.h"
#include "migrate/pair_result.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zv {

class ConvertController;

// What the Folder page does: migrates a whole folder with the engine of the
// command line's migrate on a thread of its own, and shows its progress and
// results. The window's thread is never held: the worker queues what it
// learns and posts the view a call that takes it over.
class FolderController {
  public:
    FolderController(IMainView& view, IFolderView& folder, IWindowPrompts& prompts,
                     ConvertController& convert);
    // Cancels a run under way and waits for it.
    ~FolderController();
    FolderController(const FolderController&) = delete;
    FolderController& operator=(const FolderController&) = delete;

    // Start, or Cancel while a run is under way.
    void btnStartClick();
    // A result row double-clicked: its source and converted text in the panes
    // and its findings on the Review page.
    void lvFolderDblClick(std::size_t row);
    // "Open page": the last run's report page, where it wrote one.
    void btnOpenPageClick();
    // The window is closing: a run under way is cancelled; its pairs finish
    // or roll back before this returns.
    void FormClose();

    bool Running() const { return running_; }
    const std::vector<PairResult>& Results() const { return results_; }
    // Where the last run put its report, its page and its backups, once it
    // is done; for the page to show them and open the page.
    const WrittenReports& Written() const { return written_; }

  private:
    struct Inbox;
    void Start();
    void Cancel();
    void Join();
    // On the window's thread: takes over what the worker queued.
    void Drain();

    IMainView& view_;
    IFolderView& folder_;
    EscapedPrompts prompts_;
    ConvertController& convert_;
    bool running_ = false;
    bool inPlace_ = false;
    std::string source_; // the folder the run was given
    std::vector<PairResult> results_;
    WrittenReports written_;
    std::size_t total_ = 0;
    std::atomic<bool> cancel_{false};
    std::shared_ptr<Inbox> inbox_;
    std::thread worker_;
};

} // namespace zv
