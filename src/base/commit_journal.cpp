// A journal, ".zvconvert-N.journal", records the commits of one round in one
// folder: after the line "zvconvert commit 2", for each file of a commit the
// line "file", then the names of its target, its staged file and its kept
// file (the old target's second name, or an empty line), whether the target
// existed, whether it must be new (a backup), the staged bytes' size and
// hash; "next" between commits, "end" at the end. Names only, every file in
// the journal's folder.
//
// A tree may come from anyone, so recovery acts on a journal only when it is
// a regular file (not a link) of at most MaxJournalBytes, owned by the user
// who runs, that reads as above; when every target is a plain name of its
// folder and not one of the file layer's, every staged and kept name is one
// the file layer makes (".zvconvert-DIGITS.tmp" / ".keep"), no name comes
// twice, and each that exists there is a regular file, not a link. Otherwise
// the journal is refused and nothing in its folder is renamed or removed.
#include "base/commit_journal.h"

#include "base/errors.h"
#include "base/file_fault.h"
#include "base/flush_together.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/string_list.h"
#include "base/text.h"
#include "base/utf8_path.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view JournalHeader = "zvconvert commit 2";
constexpr std::string_view SidePrefix = ".zvconvert-";
// Between two commits of one journal.
constexpr std::string_view NextCommit = "next";

// Keeps the separator, so that a name can be appended directly: "out/a.pas" gives "out/", and a
// bare "a.pas" gives an empty text.
std::string FolderOf(const std::string& path) {
    auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string NameOf(const std::string& path) {
    auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// Names on one line each: the few characters that would break a line are
// written as %XX.
std::string Escape(const std::string& name) {
    std::string out;
    for (char c : name) {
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

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

bool ParseNumber(std::string_view text, std::uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseFlag(std::string_view text, bool& value) {
    value = text == "1";
    return text == "0" || text == "1";
}

// At most limit bytes; tooLarge when the file holds more.
std::string ReadUpTo(os::File& file, std::size_t limit, bool& ok, bool& tooLarge) {
    ok = file.Valid() && !file.IsDirectory();
    tooLarge = false;
    std::string data;
    char buf[65536];
    while (ok) {
        const long long n = file.Read(buf, sizeof buf);
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (data.size() + static_cast<std::size_t>(n) > limit) {
            tooLarge = true;
            ok = false;
            break;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

bool Exists(const std::string& path) {
    return os::Status(path).Exists;
}

// ".zvconvert-" DIGITS suffix: the names SideName makes.
bool IsSideName(std::string_view name, std::string_view suffix) {
    if (!name.starts_with(SidePrefix) || !name.ends_with(suffix))
        return false;
    const std::string_view digits =
        name.substr(SidePrefix.size(), name.size() - SidePrefix.size() - suffix.size());
    return !digits.empty() && digits.size() <= 20 &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Commits into folders whose journal was refused, by folder, with why.
struct RefusedFolders {
    std::mutex lock;
    std::map<std::string, std::string> why;
};

RefusedFolders& Refused() {
    static RefusedFolders refused;
    return refused;
}

// One spelling per folder: whole, without a trailing separator.
std::string FolderKey(const std::string& folder) {
    std::error_code ec;
    fs::path path = fs::absolute(Utf8Path(folder.empty() ? std::string(".") : folder), ec);
    if (ec)
        path = Utf8Path(folder);
    std::string key = PathUtf8(path.lexically_normal());
    while (key.size() > 1 && (key.back() == '/' || key.back() == '\\'))
        key.pop_back();
    return key;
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
    // Only a regular file is read: a link or a FIFO is no staged file.
    if (!os::LinkStatus(path).Regular)
        return false;
    os::File file = os::File::OpenReadNoLink(path);
    if (!file.Valid() || file.Size() != size)
        return false;
    ContentHash h;
    std::uint64_t read = 0;
    char buf[65536];
    for (long long n; (n = file.Read(buf, sizeof buf)) != 0;) {
        if (n < 0)
            return false;
        h.Add(std::string_view(buf, static_cast<std::size_t>(n)));
        read += static_cast<std::uint64_t>(n);
    }
    return read == size && h.Value() == hash;
}

// The name lies in the folder of path, so that a later rename stays within one file system. The
// generator is per thread and needs no lock.
std::string SideName(const std::string& path, const char* suffix) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return FolderOf(path) + std::string(SidePrefix) + std::to_string(rng()) + suffix;
}

bool IsCommitTempName(std::string_view name) {
    return IsSideName(name, ".tmp") || IsSideName(name, ".jtmp") || IsSideName(name, ".keep");
}

bool IsJournalName(std::string_view name) {
    return name.starts_with(SidePrefix) && name.ends_with(".journal");
}

namespace {

std::string CommitText(const std::vector<JournalEntry>& commit) {
    std::string text;
    for (const JournalEntry& e : commit)
        text += "file\n" + Escape(NameOf(e.Target)) + "\n" + Escape(NameOf(e.Temp)) + "\n" +
                Escape(NameOf(e.Kept)) + "\n" + (e.Existed ? "1" : "0") + "\n" +
                (e.NewOnly ? "1" : "0") + "\n" + std::to_string(e.Size) + "\n" +
                std::to_string(e.Hash) + "\n";
    return text;
}

// Where a commit's journal goes: the folder of its files.
std::string JournalPlace(const std::vector<JournalEntry>& entries) {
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

std::vector<std::string> WriteJournals(const std::vector<const std::vector<JournalEntry>*>& commits,
                                       std::vector<std::string>* reasons) {
    struct Pending {
        std::string name;
        std::string temp;
        os::File file;
        std::string why;
        std::string text;
        bool newOnly = true; // backups only
    };
    // The commits of each folder in one journal, in the order first met, and
    // another beside it whenever that one would grow too large.
    std::vector<Pending> pending;
    std::vector<std::size_t> journalOf;
    std::vector<std::string> tooLarge;
    {
        std::map<std::string, std::size_t> byFolder;
        constexpr std::size_t Frame = JournalHeader.size() + NextCommit.size() + 8;
        for (const std::vector<JournalEntry>* commit : commits) {
            const std::string place = JournalPlace(*commit);
            std::string text = CommitText(*commit);
            if (text.size() + Frame > MaxJournalBytes) {
                journalOf.push_back(pending.size());
                pending.emplace_back();
                pending.back().why = msg::JournalTooLarge;
                continue;
            }
            auto at = byFolder.find(FolderOf(place));
            if (at == byFolder.end() ||
                pending[at->second].text.size() + text.size() + Frame > MaxJournalBytes) {
                at = byFolder.insert_or_assign(FolderOf(place), pending.size()).first;
                pending.emplace_back();
                pending.back().name = SideName(place, ".journal");
                pending.back().text = std::string(JournalHeader) + "\n";
            } else {
                pending[at->second].text += std::string(NextCommit) + "\n";
            }
            pending[at->second].text += text;
            for (const JournalEntry& e : *commit)
                pending[at->second].newOnly &= e.NewOnly;
            journalOf.push_back(at->second);
        }
    }
    auto drop = [](Pending& p) {
        p.why = os::ErrorText();
        p.file.Close();
        os::Remove(p.temp);
        p.name.clear();
    };
    for (Pending& p : pending) {
        if (p.name.empty())
            continue;
        p.text += "end\n";
        p.temp = p.name.substr(0, p.name.size() - 8) + ".jtmp";
        p.file = file_step::CreateNew(p.temp);
        if (!p.file.Valid()) {
            p.why = os::ErrorText();
            p.name.clear();
            continue;
        }
        if (!file_step::Write(p.file, p.text.data(), p.text.size()))
            drop(p);
        p.text = std::string();
    }
    // All written before they are flushed together.
    std::vector<FileToFlush> files;
    for (Pending& p : pending)
        if (!p.name.empty())
            files.push_back({&p.file, FolderOf(p.temp)});
    const std::vector<bool> durable = FlushTogether(files);
    std::size_t next = 0;
    for (Pending& p : pending)
        if (!p.name.empty() && !(durable[next++] && p.file.Close()))
            drop(p);
    // The journals of backups are in place first, so that a journal that
    // replaces an original is never found without the one that puts its
    // copy aside; the others follow at once, since a run killed between the
    // two leaves copies of originals it never replaced.
    std::set<std::string> folders;
    for (const bool backups : {true, false}) {
        for (Pending& p : pending) {
            if (p.name.empty() || p.newOnly != backups)
                continue;
            if (!file_step::Rename(p.temp, p.name))
                drop(p);
            else
                folders.insert(FolderOf(p.name));
        }
    }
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

namespace {

// The journal's lines, or why recovery may not read it.
std::string ReadJournalLines(const std::string& path, StringList& lines) {
    os::File file = os::File::OpenReadNoLink(path);
    if (!file.Valid()) {
        const std::string why = os::ErrorText();
        const os::EntryStatus entry = os::LinkStatus(path);
        if (entry.Link)
            return msg::JournalIsLink;
        if (entry.Exists && !entry.Regular)
            return msg::JournalNotRegular;
        return FormatMessage(msg::JournalCannotRead, why);
    }
    if (file.IsDirectory())
        return msg::JournalNotRegular;
    if (!file.OwnedByUser())
        return msg::JournalOtherOwner;
    // Told by its size before a byte is read: a sparse file costs nothing.
    if (file.Size() > MaxJournalBytes)
        return msg::JournalTooLarge;
    bool ok = false, tooLarge = false;
    const std::string text = ReadUpTo(file, MaxJournalBytes, ok, tooLarge);
    if (tooLarge)
        return msg::JournalTooLarge;
    if (!ok)
        return FormatMessage(msg::JournalCannotRead, os::ErrorText());
    lines.LoadFromText(text);
    return {};
}

// Why a name of an entry is not one recovery may touch, or empty.
std::string NameRefusal(const std::string& name, bool target) {
    if (!os::IsPlainFileName(name) || (target && (IsCommitTempName(name) || IsJournalName(name))))
        return FormatMessage(msg::JournalForeignName, name);
    return {};
}

} // namespace

std::string CheckJournal(const std::string& path, std::vector<std::vector<JournalEntry>>& commits) {
    commits.clear();
    StringList lines;
    if (std::string why = ReadJournalLines(path, lines); !why.empty())
        return why;
    if (lines.Count() < 2 || lines[0] != JournalHeader || lines[lines.Count() - 1] != "end")
        return msg::JournalMalformed;
    const std::string folder = FolderOf(path);
    std::set<std::string> names;
    commits.assign(1, {});
    for (std::size_t i = 1; i + 1 < lines.Count();) {
        if (lines[i] == NextCommit && !commits.back().empty()) {
            commits.emplace_back();
            ++i;
            continue;
        }
        if (lines[i] != "file" || i + 8 >= lines.Count())
            return msg::JournalMalformed;
        std::string target, temp, kept;
        JournalEntry e;
        if (!Unescape(lines[i + 1], target) || !Unescape(lines[i + 2], temp) ||
            !Unescape(lines[i + 3], kept) || !ParseFlag(lines[i + 4], e.Existed) ||
            !ParseFlag(lines[i + 5], e.NewOnly) || !ParseNumber(lines[i + 6], e.Size) ||
            !ParseNumber(lines[i + 7], e.Hash))
            return msg::JournalMalformed;
        if (std::string why = NameRefusal(target, true); !why.empty())
            return why;
        for (const std::string* side : {&temp, &kept}) {
            if (side == &kept && kept.empty())
                continue;
            if (std::string why = NameRefusal(*side, false); !why.empty())
                return why;
            if (!IsSideName(*side, side == &temp ? ".tmp" : ".keep"))
                return FormatMessage(msg::JournalNotSideName, *side);
        }
        // A kept file exactly where an old target was replaced.
        if (kept.empty() != (!e.Existed || e.NewOnly))
            return msg::JournalMalformed;
        for (const std::string* name : {&target, &temp, &kept}) {
            if (name->empty())
                continue;
            if (!names.insert(*name).second)
                return msg::JournalMalformed;
            const os::EntryStatus entry = os::LinkStatus(folder + *name);
            if (entry.Link)
                return FormatMessage(msg::JournalEntryLink, *name);
            if (entry.Exists && !entry.Regular)
                return FormatMessage(msg::JournalEntryNotRegular, *name);
        }
        e.Target = folder + target;
        e.Temp = folder + temp;
        e.Kept = kept.empty() ? std::string() : folder + kept;
        commits.back().push_back(std::move(e));
        i += 8;
    }
    if (commits.back().empty())
        return msg::JournalMalformed;
    return {};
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

bool RecoverFolder(const std::string& folder, std::vector<std::string>& messages) {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : Utf8Path(folder);
    std::vector<std::string> journals, temps;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathUtf8(it->path().filename());
        if (IsJournalName(name))
            journals.push_back(PathUtf8(it->path()));
        else if (IsCommitTempName(name) && it->is_regular_file(ec) && !it->is_symlink(ec))
            temps.push_back(PathUtf8(it->path()));
        ec.clear();
    }
    // Every journal of the folder is checked before any is acted on.
    std::vector<std::vector<std::vector<JournalEntry>>> held(journals.size());
    std::string refusal;
    for (std::size_t j = 0; j < journals.size(); ++j) {
        const std::string why = CheckJournal(journals[j], held[j]);
        if (why.empty())
            continue;
        messages.push_back(FillMessage(msg::JournalRefused, {journals[j], why}));
        if (refusal.empty())
            refusal = FillMessage(msg::JournalRefusedHere, {journals[j], why});
    }
    {
        RefusedFolders& refused = Refused();
        const std::lock_guard<std::mutex> hold(refused.lock);
        if (refusal.empty())
            refused.why.erase(FolderKey(folder));
        else
            refused.why.insert_or_assign(FolderKey(folder), refusal);
    }
    if (!refusal.empty())
        return false;
    bool allDone = true;
    for (std::size_t j = 0; j < journals.size(); ++j) {
        bool settled = true;
        for (const std::vector<JournalEntry>& entries : held[j]) {
            if (RollForwardEntries(entries))
                messages.push_back(FormatMessage(msg::CommitFinished, entries.front().Target));
            else if (RollBackEntries(entries))
                messages.push_back(FormatMessage(msg::CommitRolledBack, entries.front().Target));
            else
                settled = false;
        }
        if (!settled) {
            messages.push_back(FormatMessage(msg::JournalUnreadable, journals[j]));
            allDone = false;
            continue;
        }
        os::Remove(journals[j]);
    }
    // What no journal names any more: staged files of commits that never
    // began, and journals never completed. A kept file without a journal is
    // left alone, since it may be the only copy of a file.
    for (const std::string& temp : temps)
        if (allDone && !temp.ends_with(".keep") && os::LinkStatus(temp).Regular)
            os::Remove(temp);
    return true;
}

bool RecoverTree(const std::string& root, std::vector<std::string>& messages) {
    {
        // Refusals of folders whose journal is gone since end here.
        RefusedFolders& refused = Refused();
        const std::lock_guard<std::mutex> hold(refused.lock);
        const std::string key = FolderKey(root);
        std::erase_if(refused.why, [&](const auto& item) {
            return item.first.starts_with(key) &&
                   (item.first.size() == key.size() || item.first[key.size()] == '/' ||
                    item.first[key.size()] == '\\' || key.ends_with('/'));
        });
    }
    std::error_code ec;
    std::set<std::string> folders;
    fs::recursive_directory_iterator it(Utf8Path(root),
                                        fs::directory_options::skip_permission_denied, ec);
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathUtf8(it->path().filename());
        if (IsJournalName(name) || IsCommitTempName(name))
            folders.insert(PathUtf8(it->path().parent_path()));
    }
    bool all = true;
    for (const std::string& folder : folders)
        all = RecoverFolder(folder, messages) && all;
    return all;
}

std::string RefusedJournalIn(const std::string& folder) {
    RefusedFolders& refused = Refused();
    const std::lock_guard<std::mutex> hold(refused.lock);
    if (refused.why.empty())
        return {};
    const auto at = refused.why.find(FolderKey(folder));
    return at == refused.why.end() ? std::string() : at->second;
}

} // namespace zv
