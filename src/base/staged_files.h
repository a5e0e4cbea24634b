#pragma once

#include "base/os_file.h"
#include "base/source_stamp.h"
#include "base/string_list.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Destination files that change together or not at all.
//
// Stage writes each file completely to a temporary file in its target's
// folder and flushes it (or leaves the flush to the commit, so that the files
// of many commits are flushed in one round); the targets are not touched. Commit first makes a
// journal of the commit durable (commit_journal.h), then puts every staged
// file in place of its target. Until all of them are in place, each existing
// target is kept under a second name (a hard link, or the old file renamed
// aside where the file system has no links), so that when one replacement
// fails the targets already replaced are put back as they were. After any
// failure, at any step, every target is what it was before and no temporary
// or kept file remains; after a kill, the next run's RecoverFolder finishes
// or rolls back the commit from its journal. What is staged but never
// committed is removed by Discard or when the object goes.
class StagedFiles {
  public:
    // When the staged files are forced to the disk: each as it is staged, or
    // all of them by the commit, before anything is renamed.
    enum class Flush { OnStage, OnCommit };
    explicit StagedFiles(Flush when = Flush::OnStage) : flush_(when) {}
    StagedFiles(StagedFiles&& other) noexcept;
    StagedFiles& operator=(StagedFiles&& other) noexcept;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Fails with "Cannot create file %s" (also for a target that is a
    // device, FIFO or socket) or "Stream write error: FILE (reason)";
    // staging a target again replaces what was staged for it.
    void Stage(const std::string& path, std::string_view bytes);
    // The lines, each followed by CR LF.
    void Stage(const std::string& path, const StringList& lines);
    // A file that must not exist yet (a backup): never replaces one, and is
    // put in place before any other target is replaced. Given a file to
    // take them from, it gets that file's owner, group and permissions, and
    // until then is private.
    void StageNew(const std::string& path, std::string_view bytes,
                  const std::string& permissionsFrom = {});
    // A source file the targets are made from that the commit must find as
    // it was read (StillAsRead), checked just before the first target is
    // replaced: a changed one fails the commit with "%s changed while it was
    // being converted; run again" and leaves every file as it is.
    void Expect(SourceStamp source);
    // Replaces every target, or none; fails with "Cannot create file %s".
    // Nothing stays staged afterwards, whether it succeeds or fails.
    void Commit();
    // Commits several sets of staged files, each on its own as Commit does,
    // in one round: the files of all sets are flushed together, then the
    // journals of all (sets in one folder share one), then each set is put
    // in place, then the folders are synced once. The failure of each set,
    // or null where it was committed; a journal that cannot be made fails
    // every set it was to hold.
    static std::vector<std::exception_ptr> CommitEach(const std::vector<StagedFiles*>& sets);
    // Removes the staged files; the targets are not touched.
    void Discard() noexcept;

    bool Empty() const { return staged_.empty(); }
    std::vector<std::string> Targets() const;

  private:
    using WriteChunk = std::function<bool(std::string_view)>;
    // Writes the file's bytes through the given call; false when a write failed.
    using Producer = std::function<bool(const WriteChunk&)>;
    void StageWith(const std::string& path, const Producer& produce, bool newOnly,
                   const std::string& permissionsFrom = {});

    struct Staged {
        std::string target;
        std::string temp;
        bool newOnly = false;
        std::uint64_t size = 0;
        std::uint64_t hash = 0;
        os::File open; // still to be flushed, with Flush::OnCommit
    };
    std::vector<Staged> staged_;
    std::vector<SourceStamp> sources_;
    Flush flush_ = Flush::OnStage;
};

} // namespace zv
