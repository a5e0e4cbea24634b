#include "base/staged_files.h"

#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_fault.h"
#include "base/messages.h"
#include "base/os_file.h"

#include <algorithm>
#include <utility>

namespace zv {

namespace {

// Removes the temporary file when a step of Stage fails.
class TempFileGuard {
  public:
    TempFileGuard(std::string path, os::File& file) : path_(std::move(path)), file_(file) {}
    ~TempFileGuard() {
        if (!path_.empty()) {
            // A file still open cannot be removed everywhere.
            file_.Close();
            os::Remove(path_);
        }
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void Dismiss() { path_.clear(); }

  private:
    std::string path_;
    os::File& file_;
};

[[noreturn]] void WriteFailed(const std::string& path) {
    throw Error(FillMessage(msg::StreamWriteErrorIn, {path, os::ErrorText()}));
}

} // namespace

StagedFiles::StagedFiles(StagedFiles&& other) noexcept : staged_(std::move(other.staged_)) {
    other.staged_.clear();
}

StagedFiles& StagedFiles::operator=(StagedFiles&& other) noexcept {
    if (this != &other) {
        Discard();
        staged_ = std::move(other.staged_);
        other.staged_.clear();
    }
    return *this;
}

StagedFiles::~StagedFiles() {
    Discard();
}

void StagedFiles::Stage(const std::string& path, std::string_view bytes) {
    StageWith(
        path, [&](const WriteChunk& write) { return write(bytes); }, false);
}

void StagedFiles::StageNew(const std::string& path, std::string_view bytes) {
    StageWith(
        path, [&](const WriteChunk& write) { return write(bytes); }, true);
}

void StagedFiles::Stage(const std::string& path, const StringList& lines) {
    // In pieces, so a large text is never held a second time as one string.
    constexpr std::size_t kChunk = 1 << 16;
    StageWith(
        path,
        [&](const WriteChunk& write) {
            std::string chunk;
            chunk.reserve(kChunk);
            for (const auto& line : lines.Lines()) {
                chunk += line;
                chunk += "\r\n";
                if (chunk.size() >= kChunk) {
                    if (!write(chunk))
                        return false;
                    chunk.clear();
                }
            }
            return chunk.empty() || write(chunk);
        },
        false);
}

void StagedFiles::StageWith(const std::string& path, const Producer& produce, bool newOnly) {
    const auto target = os::Status(path);
    if (path.empty())
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    if (target.Directory)
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path), msg::ReasonIsFolder));

    std::string temp;
    os::File file;
    std::string why;
    for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
        temp = SideName(path, ".tmp");
        file = file_step::CreateNew(temp);
        if (!file.Valid())
            why = os::ErrorText();
        if (!file.Valid() && !os::Status(temp).Exists)
            break;
    }
    if (!file.Valid())
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path), why));
    TempFileGuard guard(temp, file);

    ContentHash hash;
    std::uint64_t size = 0;
    const WriteChunk write = [&](std::string_view bytes) {
        hash.Add(bytes);
        size += bytes.size();
        return file_step::Write(file, bytes.data(), bytes.size());
    };
    if (!produce(write))
        WriteFailed(path);
    // An existing file keeps its owner and permissions.
    if (target.Exists && !newOnly)
        file.CopyPermissionsFrom(path);
    if (!file_step::Flush(file) || !file.Close())
        WriteFailed(path);
    guard.Dismiss();

    for (auto& s : staged_) {
        if (s.target == path) {
            os::Remove(s.temp);
            s = {path, temp, newOnly, size, hash.Value()};
            return;
        }
    }
    staged_.push_back({path, temp, newOnly, size, hash.Value()});
}

void StagedFiles::Commit() {
    std::vector<Staged> staged = std::exchange(staged_, {});
    // Backups first: no original is replaced before its copy is in place.
    std::stable_partition(staged.begin(), staged.end(), [](const Staged& s) { return s.newOnly; });
    auto removeTemps = [&] {
        for (const Staged& s : staged)
            os::Remove(s.temp);
    };

    std::vector<JournalEntry> entries;
    for (const Staged& s : staged) {
        const auto status = os::Status(s.target);
        if (status.Directory || (s.newOnly && status.Exists)) {
            removeTemps();
            throw Error(WithReason(FormatMessage(msg::CannotCreateFile, s.target),
                                   status.Directory ? msg::ReasonIsFolder : msg::ReasonExists));
        }
        JournalEntry e;
        e.Target = AbsolutePath(s.target);
        e.Temp = AbsolutePath(s.temp);
        e.Existed = status.Exists;
        e.NewOnly = s.newOnly;
        e.Size = s.size;
        e.Hash = s.hash;
        if (status.Exists && !s.newOnly)
            e.Kept = SideName(e.Target, ".keep");
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return;

    std::string journal;
    try {
        journal = WriteJournal(entries);
    } catch (const Error&) {
        removeTemps();
        throw;
    }
    // Puts every target back as it was and removes every side file; should
    // that fail, the journal stays for the next run to finish the job.
    auto rollBack = [&](const std::string& failed) {
        const std::string why = os::ErrorText();
        if (RollBackEntries(entries))
            os::Remove(journal);
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, failed), why));
    };

    for (const JournalEntry& e : entries) {
        if (e.Kept.empty() || file_step::Link(e.Target, e.Kept))
            continue;
        // No hard links here: move the old file aside instead.
        if (os::Status(e.Kept).Exists || !file_step::Rename(e.Target, e.Kept))
            rollBack(e.Target);
    }
    for (const JournalEntry& e : entries)
        if (!PlaceEntry(e))
            rollBack(e.Target);
    SettleEntries(entries);
    os::Remove(journal);
}

void StagedFiles::Discard() noexcept {
    for (const auto& s : staged_)
        os::Remove(s.temp);
    staged_.clear();
}

std::vector<std::string> StagedFiles::Targets() const {
    std::vector<std::string> out;
    for (const auto& s : staged_)
        out.push_back(s.target);
    return out;
}

} // namespace zv
