/*
 * Makes replacing a group of files recoverable. A journal records for each file its target, its
 * staged content, any kept original, and the size and hash expected. WriteJournals must have put
 * it on disk before PlaceEntry moves the first staged file to its target; SettleEntries drops the
 * kept originals once all are placed. After an interruption RecoverTree finds folders with
 * leftovers, and RecoverFolder reads their journals, finishing a commit whose new content is all
 * present and otherwise rolling it back. A journal is removed only after its commits are settled,
 * so recovery can be started again.
 */
#include "base/commit_journal.h"

#include "base/errors.h"
#include "base/file_fault.h"
#include "base/flush_together.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/string_list.h"
#include "base/text.h"
#include "base/utf8_path.h"

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view JournalHeader = "zvconvert commit 1";
constexpr std::string_view SidePrefix = ".zvconvert-";
// Between two commits of one journal.
constexpr std::string_view NextCommit = "next";

// Keeps the separator, so that a name can be appended directly: "out/a.pas" gives "out/", and a
// bare "a.pas" gives an empty text.
std::string FolderOf(const std::string& path) {
    auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// Paths on one line each: the few characters that would break a line are
// written as %XX.
std::string Escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        // The percent sign is escaped too, so a name that really contains "%0A" is written as
        // "%250A" and does not come back as a line break.
        if (c == '%')
            out += "%25";
        else if (c == '\n')
            out += "%0A";
        else if (c == '\r')
            out += "%0D";
        else
            out += c;
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign with fewer than two characters after it is copied as it stands. When no
        // hex digit follows, stoi throws, which ReadJournal turns into an unreadable journal.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// On a read error ok becomes false but the part read so far is still returned, so callers look at
// ok first.
std::string ReadAll(const std::string& path, bool& ok) {
    os::File file = os::File::OpenRead(path);
    ok = file.Valid() && !file.IsDirectory();
    std::string data;
    char buf[65536];
    while (ok) {
        const long long n = file.Read(buf, sizeof buf);
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

bool Exists(const std::string& path) {
    return os::Status(path).Exists;
}

} // namespace

// A file that must be new never replaces one.
bool PlaceEntry(const JournalEntry& e) {
    if (!e.NewOnly)
        return file_step::Rename(e.Temp, e.Target);
    // A hard link cannot be made over an existing name, so testing for the target and placing the
    // file are one step. The staged name is then only a second name for the same file and can go.
    if (file_step::Link(e.Temp, e.Target)) {
        os::Remove(e.Temp);
        return true;
    }
    // No links here; the run's lock keeps others out between check and rename.
    return !Exists(e.Target) && file_step::Rename(e.Temp, e.Target);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(Utf8Path(path), ec);
    return ec ? path : PathUtf8(abs);
}

// The xor-then-multiply step of FNV-1a. The loop takes bytes as unsigned, or those above 127 would
// be sign-extended and change the high bits. Journals on disk hold these values, so a different
// hash would no longer recognise their files.
void ContentHash::Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
}

bool FileHolds(const std::string& path, std::uint64_t size, std::uint64_t hash) {
    bool ok = false;
    const std::string bytes = ReadAll(path, ok);
    // The size is compared first, which spares hashing a file that cannot match; a missing or
    // unreadable file never matches.
    if (!ok || bytes.size() != size)
        return false;
    ContentHash h;
    h.Add(bytes);
    return h.Value() == hash;
}

// The name lies in the folder of path, so that a later rename stays within one file system. The
// generator is per thread and needs no lock.
std::string SideName(const std::string& path, const char* suffix) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return FolderOf(path) + std::string(SidePrefix) + std::to_string(rng()) + suffix;
}

bool IsCommitTempName(std::string_view name) {
    // ".jtmp" needs its own test, as it does not end in ".tmp". Finished journals are left out,
    // being matched by IsJournalName.
    return name.starts_with(SidePrefix) &&
           (name.ends_with(".tmp") || name.ends_with(".jtmp") || name.ends_with(".keep"));
}

bool IsJournalName(std::string_view name) {
    return name.starts_with(SidePrefix) && name.ends_with(".journal");
}

namespace {

// The commits one after another, each but the first behind a line "next".
std::string JournalText(const std::vector<const std::vector<JournalEntry>*>& commits) {
    std::string text = std::string(JournalHeader) + "\n";
    for (std::size_t c = 0; c < commits.size(); ++c) {
        if (c > 0)
            text += std::string(NextCommit) + "\n";
        // Eight lines for each entry, in the order and number that ReadJournal reads by offset; a
        // change here must be made there too.
        for (const JournalEntry& e : *commits[c])
            text += "file\n" + Escape(e.Target) + "\n" + Escape(e.Temp) + "\n" + Escape(e.Kept) +
                    "\n" + (e.Existed ? "1" : "0") + "\n" + (e.NewOnly ? "1" : "0") + "\n" +
                    std::to_string(e.Size) + "\n" + std::to_string(e.Hash) + "\n";
    }
    // The last line marks the text as complete; ReadJournal refuses a journal cut off before it.
    return text + "end\n";
}

// Beside the files the commit replaces, not beside its backups.
std::string JournalPlace(const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries)
        if (!e.NewOnly)
            return e.Target;
    return entries.empty() ? std::string() : entries.front().Target;
}

} // namespace

std::string WriteJournal(const std::vector<JournalEntry>& entries) {
    std::vector<std::string> reasons;
    const std::vector<std::string> names = WriteJournals({&entries}, &reasons);
    if (names.front().empty())
        throw Error(WithReason(FormatMessage(msg::CannotCreateFile, JournalPlace(entries)),
                               reasons.front()));
    return names.front();
}

// Gives one name for each commit, in the order passed; an empty name means that its journal could
// not be written. Commits of one folder share a journal, so they get the same name and fail
// together.
std::vector<std::string> WriteJournals(const std::vector<const std::vector<JournalEntry>*>& commits,
                                       std::vector<std::string>* reasons) {
    struct Pending {
        std::string name;
        std::string temp;
        os::File file;
        std::string why;
        std::vector<const std::vector<JournalEntry>*> commits;
    };
    // One journal for the commits of each folder, in the order first met.
    std::vector<Pending> pending;
    // Maps each commit to its journal: commits in folders A, B and A give 0, 1, 0, so two journals
    // are written and three names returned.
    std::vector<std::size_t> journalOf;
    {
        std::map<std::string, std::size_t> byFolder;
        for (const std::vector<JournalEntry>* commit : commits) {
            const std::string place = JournalPlace(*commit);
            const auto [at, added] = byFolder.emplace(FolderOf(place), pending.size());
            if (added) {
                pending.emplace_back();
                pending.back().name = SideName(place, ".journal");
            }
            pending[at->second].commits.push_back(commit);
            journalOf.push_back(at->second);
        }
    }
    auto drop = [](Pending& p) {
        // The error text is taken first, since closing and removing may replace the system's last
        // error. The emptied name then marks the journal as failed for the steps below.
        p.why = os::ErrorText();
        p.file.Close();
        os::Remove(p.temp);
        p.name.clear();
    };
    for (Pending& p : pending) {
        // Cuts the 8 characters of ".journal", so the text is first written under a name that
        // recovery does not read as a journal.
        p.temp = p.name.substr(0, p.name.size() - 8) + ".jtmp";
        p.file = file_step::CreateNew(p.temp);
        if (!p.file.Valid()) {
            p.why = os::ErrorText();
            p.name.clear();
            continue;
        }
        const std::string text = JournalText(p.commits);
        if (!file_step::Write(p.file, text.data(), text.size()))
            drop(p);
    }
    // All written before they are flushed together.
    std::vector<FileToFlush> files;
    // Holds pointers into pending, which must not grow until the flush is done.
    for (Pending& p : pending)
        if (!p.name.empty())
            files.push_back({&p.file, FolderOf(p.temp)});
    const std::vector<bool> durable = FlushTogether(files);
    std::set<std::string> folders;
    std::size_t next = 0;
    for (Pending& p : pending) {
        // Failed journals were not flushed, so next advances only for the others: if the second of
        // three failed, durable[1] belongs to the third. The rename comes last, so that a file
        // named ".journal" is one already written, flushed and closed.
        if (!p.name.empty() &&
            !(durable[next++] && p.file.Close() && file_step::Rename(p.temp, p.name)))
            drop(p);
        if (!p.name.empty())
            folders.insert(FolderOf(p.name));
    }
    // A rename outlasts a power failure only once its folder is flushed as well.
    for (const std::string& folder : folders)
        os::SyncFolder(folder);
    std::vector<std::string> names;
    for (std::size_t journal : journalOf) {
        names.push_back(pending[journal].name);
        if (reasons)
            reasons->push_back(pending[journal].why);
    }
    return names;
}

// When this returns false, commits may hold a part of the journal and must not be used. On success
// it has at least one commit and none is empty, so callers may take front() of each.
bool ReadJournal(const std::string& path, std::vector<std::vector<JournalEntry>>& commits) {
    bool ok = false;
    StringList lines;
    lines.LoadFromText(ReadAll(path, ok));
    if (!ok || lines.Count() < 2 || lines[0] != JournalHeader || lines[lines.Count() - 1] != "end")
        return false;
    commits.assign(1, {});
    try {
        for (std::size_t i = 1; i + 1 < lines.Count();) {
            if (lines[i] == NextCommit && !commits.back().empty()) {
                commits.emplace_back();
                ++i;
                continue;
            }
            if (lines[i] != "file" || i + 8 >= lines.Count())
                return false;
            JournalEntry e;
            e.Target = Unescape(lines[i + 1]);
            e.Temp = Unescape(lines[i + 2]);
            e.Kept = Unescape(lines[i + 3]);
            e.Existed = lines[i + 4] == "1";
            e.NewOnly = lines[i + 5] == "1";
            e.Size = std::stoull(std::string(lines[i + 6]));
            e.Hash = std::stoull(std::string(lines[i + 7]));
            commits.back().push_back(std::move(e));
            i += 8;
        }
    } catch (const std::exception&) {
        return false;
    }
    return !commits.back().empty();
}

// Goes on after a failure, so that the other files are still restored. An entry that replaced a
// file but has no kept copy on disk leaves its target alone.
bool RollBackEntries(const std::vector<JournalEntry>& entries) {
    bool all = true;
    for (const JournalEntry& e : entries) {
        if (!e.Kept.empty() && Exists(e.Kept)) {
            // A second name of the untouched target renames onto it as a
            // no-op, so it is removed afterwards in either case.
            if (!os::Replace(e.Kept, e.Target))
                all = false;
            else
                os::Remove(e.Kept);
        } else if ((!e.Existed || e.NewOnly) && FileHolds(e.Target, e.Size, e.Hash)) {
            // Reached only for a target the commit was to create, and only if it holds exactly the
            // commit's content; a file with other content stays.
            os::Remove(e.Target);
        }
        os::Remove(e.Temp);
    }
    return all;
}

bool RollForwardEntries(const std::vector<JournalEntry>& entries) {
    // Checks all entries before moving any, so a commit with content missing is refused with
    // nothing changed. Content already in the target counts, as that file was placed before the
    // interruption.
    for (const JournalEntry& e : entries)
        if (!FileHolds(e.Temp, e.Size, e.Hash) && !FileHolds(e.Target, e.Size, e.Hash))
            return false;
    for (const JournalEntry& e : entries) {
        if (!Exists(e.Temp))
            continue;
        // PlaceEntry may have been stopped between linking and removing the staged name. It would
        // now refuse because the target exists, so only the leftover name is removed.
        if (e.NewOnly && FileHolds(e.Target, e.Size, e.Hash))
            os::Remove(e.Temp);
        else if (!PlaceEntry(e))
            return false;
    }
    // Kept copies go only after every entry is in place; until then a false return leaves them for
    // RollBackEntries.
    SettleEntries(entries);
    return true;
}

void SettleEntries(const std::vector<JournalEntry>& entries) {
    std::set<std::string> folders;
    for (const JournalEntry& e : entries)
        folders.insert(FolderOf(e.Target));
    // The folders are flushed before the kept copies are deleted, or a power failure could lose a
    // new name after its original is already gone.
    for (const std::string& folder : folders)
        os::SyncFolder(folder);
    for (const JournalEntry& e : entries)
        if (!e.Kept.empty())
            os::Remove(e.Kept);
}

void RecoverFolder(const std::string& folder, std::vector<std::string>& messages) {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : Utf8Path(folder);
    // Names are collected before any work, since recovery renames and removes files in the folder
    // being listed.
    std::vector<std::string> journals, temps;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathUtf8(it->path().filename());
        if (IsJournalName(name))
            journals.push_back(PathUtf8(it->path()));
        else if (IsCommitTempName(name))
            temps.push_back(PathUtf8(it->path()));
    }
    // One unsettled journal stops the removal of staged files in the whole folder, as some of them
    // may belong to it.
    bool allDone = true;
    for (const std::string& journal : journals) {
        std::vector<std::vector<JournalEntry>> commits;
        bool settled = ReadJournal(journal, commits);
        for (std::size_t c = 0; settled && c < commits.size(); ++c) {
            const std::vector<JournalEntry>& entries = commits[c];
            // Finishing is tried first; only if that fails are the originals put back. If neither
            // works, the remaining commits are not tried and the journal stays for a later run.
            if (RollForwardEntries(entries))
                messages.push_back(FormatMessage(msg::CommitFinished, entries.front().Target));
            else if (RollBackEntries(entries))
                messages.push_back(FormatMessage(msg::CommitRolledBack, entries.front().Target));
            else
                settled = false;
        }
        if (!settled) {
            messages.push_back(FormatMessage(msg::JournalUnreadable, journal));
            allDone = false;
            continue;
        }
        os::Remove(journal);
    }
    // What no journal names any more: staged files of commits that never
    // began, and journals never completed. A kept file without a journal is
    // left alone, since it may be the only copy of a file.
    for (const std::string& temp : temps)
        if (allDone && !temp.ends_with(".keep") && Exists(temp))
            os::Remove(temp);
}

void RecoverTree(const std::string& root, std::vector<std::string>& messages) {
    std::error_code ec;
    // Gathered before any recovery so that the walk does not meet files being moved; as a set, a
    // folder with several leftovers is handled once. If the walk stops on an error, the folders
    // found so far are still recovered.
    std::set<std::string> folders;
    fs::recursive_directory_iterator it(Utf8Path(root),
                                        fs::directory_options::skip_permission_denied, ec);
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathUtf8(it->path().filename());
        if (IsJournalName(name) || IsCommitTempName(name))
            folders.insert(PathUtf8(it->path().parent_path()));
    }
    for (const std::string& folder : folders)
        RecoverFolder(folder, messages);
}

} // namespace zv
