#pragma once

#include "base/os_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class BackupFolders;
class SpillFile;

// The --report file: a temporary file beside it is made when the run starts,
// so a path that cannot be written fails before anything is converted, and
// is renamed over the report only once it is complete, so a failure leaves an
// earlier report at that path as it was. A link is followed to the file it
// leads to; a device or FIFO is opened when the run starts and written into.
class ReportFile {
  public:
    // An empty path: no report. Fails with "Cannot create file %s". A
    // report the run places itself (deferred) is made only when written,
    // after the run has tidied its trees, with a temporary file that the
    // next run's recovery removes if this one is killed while writing it.
    explicit ReportFile(const std::string& path, bool deferred = false);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool Wanted() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // A report among backups is readable by no one the backups hide from
    // (BackupFolders::Hidden, as it is when the report is made and placed).
    void HideAs(const BackupFolders& backups) { backups_ = &backups; }
    // Text added to the report, written out in large pieces; a failure is
    // kept for Complete to tell, which adds the tail and fails with "Cannot
    // write the report %s: %s".
    void Append(std::string_view text);
    void Complete(const std::string& tail);
    // The head, the spilled text and the tail, then Complete.
    void Fill(const std::string& head, SpillFile& body, const std::string& tail);
    // Writes the filled reports out together, then flushes each and puts it
    // in place; fails as Fill for the first that could not be, and those
    // after it are not placed.
    static void PlaceTogether(const std::vector<ReportFile*>& reports);

  private:
    bool Open(const char* suffix, std::string& why);
    void Write(std::string_view text);
    void WritePending();
    [[noreturn]] void Fail() const;

    std::string path_;
    std::string target_; // path_ with its links followed
    bool into_ = false;  // a device or FIFO, written into
    std::string temp_;
    os::File file_;
    std::string pending_;
    std::string failure_; // why an earlier write failed
    const BackupFolders* backups_ = nullptr;
};

} // namespace zv
