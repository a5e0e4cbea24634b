#include "base/staged_files.h"

#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_fault.h"
#include "base/flush_together.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/paths.h"

#include <algorithm>
#include <set>
#include <utility>

namespace zv {

namespace {

// Removes the temporary file when a step of Stage fails.
class TempFileGuard {
  public:
    // Holds the file by reference, so the guard must be declared after the file and go before it.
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
    // An empty path tells the destructor that there is nothing left to remove.
    void Dismiss() { path_.clear(); }

  private:
    std::string path_;
    os::File& file_;
};

// Names the target, not the temporary file. The reason is read at the time of the call, so call
// this straight after the step that failed.
[[noreturn]] void WriteFailed(const std::string& path) {
    throw Error(FillMessage(msg::StreamWriteErrorIn, {path, os::ErrorText()}));
}

} // namespace

StagedFiles::StagedFiles(StagedFiles&& other) noexcept
    : staged_(std::move(other.staged_)), sources_(std::move(other.sources_)), flush_(other.flush_) {
    other.staged_.clear();
    other.sources_.clear();
}

StagedFiles& StagedFiles::operator=(StagedFiles&& other) noexcept {
    if (this != &other) {
        Discard();
        staged_ = std::move(other.staged_);
        sources_ = std::move(other.sources_);
        flush_ = other.flush_;
        other.staged_.clear();
        other.sources_.clear();
    }
    return *this;
}

void StagedFiles::Expect(SourceStamp source) {
    sources_.push_back(std::move(source));
}

StagedFiles::~StagedFiles() {
    Discard();
}

void StagedFiles::Stage(const std::string& path, std::string_view bytes) {
    StageWith(
        path, [&](const WriteChunk& write) { return write(bytes); }, false);
}

void StagedFiles::StageNew(const std::string& path, std::string_view bytes,
                           const std::string& permissionsFrom) {
    StageWith(
        path, [&](const WriteChunk& write) { return write(bytes); }, true, permissionsFrom);
}

void StagedFiles::Stage(const std::string& path, const StringList& lines) {
    // In pieces, so a large text is never held a second time as one string.
    constexpr std::size_t kChunk = 1 << 16;
    StageWith(
        path,
        [&](const WriteChunk& write) {
            // Goes out whenever it has reached 65536 bytes, so it may exceed that by the last line
            // added; a longer line is written whole.
            std::string chunk;
            chunk.reserve(kChunk);
            for (const std::string_view line : lines) {
                chunk += line;
                chunk += "\r\n";
                if (chunk.size() >= kChunk) {
                    if (!write(chunk))
                        return false;
                    chunk.clear();
                }
            }
            // The rest below a full chunk. An empty list writes nothing and stages an empty file.
            return chunk.empty() || write(chunk);
        },
        false);
}

void StagedFiles::StageWith(const std::string& path, const Producer& produce, bool newOnly,
                            const std::string& permissionsFrom) {
    const auto target = os::Status(path);
    if (path.empty())
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    if (target.Directory)
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path), msg::ReasonIsFolder));
    // A device or FIFO is never renamed over: it would be replaced by a file.
    if (target.Special)
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, path), msg::ReasonNotRegular));

    // An existing file keeps its owner and permissions, and a copy takes its
    // original's: until they are set the file is private, so that a copy of
    // a private file is never readable by others.
    const std::string permissions = !permissionsFrom.empty()    ? permissionsFrom
                                    : target.Exists && !newOnly ? path
                                                                : "";
    std::string temp;
    os::File file;
    std::string why;
    for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
        temp = SideName(path, ".tmp");
        file = file_step::CreateNew(temp, !permissions.empty());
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
    if (!permissions.empty())
        file.CopyPermissionsFrom(permissions);
    if (flush_ == Flush::OnStage && (!file_step::Flush(file) || !file.Close()))
        WriteFailed(path);
    guard.Dismiss();

    Staged staged{path, temp, newOnly, size, hash.Value(), std::move(file)};
    for (auto& s : staged_) {
        if (s.target == path) {
            s.open.Close();
            os::Remove(s.temp);
            s = std::move(staged);
            return;
        }
    }
    staged_.push_back(std::move(staged));
}

void StagedFiles::Commit() {
    // The result has one element per set, so front() exists even when nothing is staged.
    const std::vector<std::exception_ptr> failures = CommitEach({this});
    if (failures.front())
        std::rethrow_exception(failures.front());
}

std::vector<std::exception_ptr> StagedFiles::CommitEach(const std::vector<StagedFiles*>& sets) {
    struct Set {
        std::vector<Staged> staged;
        std::vector<SourceStamp> sources;
        std::vector<JournalEntry> entries;
        // The entries by folder, each folder's in a journal there: a journal
        // names only files beside it.
        std::vector<std::vector<JournalEntry>> byFolder;
        std::vector<std::string> journals;
        std::exception_ptr failure;
    };
    std::vector<Set> commits(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        commits[i].staged = std::exchange(sets[i]->staged_, {});
        commits[i].sources = std::exchange(sets[i]->sources_, {});
    }
    auto fail = [](Set& set, std::string message) {
        for (Staged& s : set.staged) {
            s.open.Close();
            os::Remove(s.temp);
        }
        set.failure = std::make_exception_ptr(Error(std::move(message)));
    };

    // The staged files durable first, all of them in one flush.
    std::vector<FileToFlush> files;
    std::vector<std::pair<Set*, Staged*>> whose;
    for (Set& set : commits)
        for (Staged& s : set.staged)
            if (s.open.Valid()) {
                files.push_back({&s.open, ExtractFilePath(s.temp)});
                whose.emplace_back(&set, &s);
            }
    const std::vector<bool> durable = FlushTogether(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto [set, s] = whose[i];
        if (!set->failure && (!durable[i] || !s->open.Close()))
            fail(*set, FillMessage(msg::StreamWriteErrorIn, {s->target, os::ErrorText()}));
    }

    std::vector<const std::vector<JournalEntry>*> journals;
    for (Set& set : commits) {
        if (set.failure)
            continue;
        // Backups first: no original is replaced before its copy is in place.
        std::stable_partition(set.staged.begin(), set.staged.end(),
                              [](const Staged& s) { return s.newOnly; });
        for (const Staged& s : set.staged) {
            const auto status = os::Status(s.target);
            if (const std::string refused = RefusedJournalIn(ExtractFilePath(s.target));
                !refused.empty()) {
                fail(set, WithReason(FormatMessage(msg::CannotCreateFile, s.target), refused));
                break;
            }
            if (status.Directory || status.Special || (s.newOnly && status.Exists)) {
                fail(set, WithReason(FormatMessage(msg::CannotCreateFile, s.target),
                                     status.Directory ? msg::ReasonIsFolder
                                     : status.Special ? msg::ReasonNotRegular
                                                      : msg::ReasonExists));
                break;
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
            set.entries.push_back(std::move(e));
        }
        if (set.failure)
            continue;
        for (const JournalEntry& e : set.entries) {
            auto group = std::find_if(set.byFolder.begin(), set.byFolder.end(), [&](auto& g) {
                return ExtractFilePath(g.front().Target) == ExtractFilePath(e.Target);
            });
            if (group == set.byFolder.end())
                group = set.byFolder.emplace(set.byFolder.end());
            group->push_back(e);
        }
        for (const std::vector<JournalEntry>& group : set.byFolder)
            journals.push_back(&group);
    }
    std::vector<std::string> reasons;
    const std::vector<std::string> names = WriteJournals(journals, &reasons);
    for (std::size_t i = 0, j = 0; i < commits.size(); ++i) {
        Set& set = commits[i];
        if (set.failure)
            continue;
        std::string why;
        bool made = true;
        for (std::size_t g = 0; g < set.byFolder.size(); ++g, ++j) {
            if (names[j].empty()) {
                made = false;
                why = reasons[j];
            } else {
                set.journals.push_back(names[j]);
            }
        }
        // The journals made for its other folders go with the round's.
        if (!made)
            fail(set,
                 WithReason(FormatMessage(msg::CannotCreateFile, set.staged.front().target), why));
    }

    std::vector<JournalEntry> placed;
    // Journals a failed rollback keeps for the next run to finish.
    std::set<std::string> kept;
    for (Set& set : commits) {
        if (set.failure)
            continue;
        // Puts every target back as it was and removes every side file;
        // should that fail, the journal stays for the next run to finish.
        auto rollBack = [&](const std::string& failed) {
            const std::string why = os::ErrorText();
            if (!RollBackEntries(set.entries))
                kept.insert(set.journals.begin(), set.journals.end());
            set.failure = std::make_exception_ptr(
                Error(WithReason(FormatMessage(msg::CannotCreateFile, failed), why)));
        };
        // As late as can be: a source saved since it was read would lose
        // that edit to its conversion, and its backup would not hold it.
        bool ok = true;
        if (!set.sources.empty())
            file_step::CheckingSources();
        for (const SourceStamp& source : set.sources) {
            if (!StillAsRead(source)) {
                if (!RollBackEntries(set.entries))
                    kept.insert(set.journals.begin(), set.journals.end());
                set.failure =
                    std::make_exception_ptr(Error(FormatMessage(msg::SourceChanged, source.Path)));
                ok = false;
                break;
            }
        }
        for (std::size_t k = 0; ok && k < set.entries.size(); ++k) {
            const JournalEntry& e = set.entries[k];
            if (e.Kept.empty() || file_step::Link(e.Target, e.Kept))
                continue;
            // No hard links here: move the old file aside instead.
            if (os::Status(e.Kept).Exists || !file_step::Rename(e.Target, e.Kept)) {
                rollBack(e.Target);
                ok = false;
            }
        }
        for (std::size_t k = 0; ok && k < set.entries.size(); ++k) {
            if (!PlaceEntry(set.entries[k])) {
                rollBack(set.entries[k].Target);
                ok = false;
            }
        }
        if (ok)
            placed.insert(placed.end(), set.entries.begin(), set.entries.end());
    }
    // The renames of all sets made durable at once, then the journals go:
    // each once, as sets share them, and none that a rollback keeps.
    SettleEntries(placed);
    std::set<std::string> done;
    std::vector<std::exception_ptr> failures;
    for (Set& set : commits) {
        for (const std::string& journal : set.journals)
            if (!kept.count(journal))
                done.insert(journal);
        failures.push_back(set.failure);
    }
    for (const std::string& journal : done)
        os::Remove(journal);
    return failures;
}

void StagedFiles::Discard() noexcept {
    for (auto& s : staged_) {
        // A file still open cannot be removed everywhere.
        s.open.Close();
        os::Remove(s.temp);
    }
    staged_.clear();
    sources_.clear();
}

// In the order of staging; a target staged again keeps its first place.
std::vector<std::string> StagedFiles::Targets() const {
    std::vector<std::string> out;
    for (const auto& s : staged_)
        out.push_back(s.target);
    return out;
}

} // namespace zv
