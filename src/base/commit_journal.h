#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The record of a commit of staged files, made durable in the folder of its
// targets before anything is renamed and removed once the commit is done. A
// run that finds one left by a run that was killed finishes that commit when
// every staged file is still whole, or rolls it back otherwise, so that the
// targets are all new or all old. In memory the paths are whole; a journal
// holds only their names, every file of an entry being in the journal's
// folder (see commit_journal.cpp for what recovery checks).
struct JournalEntry {
    std::string Target;
    std::string Temp;     // the staged file, complete and flushed
    std::string Kept;     // the old target's second name while the commit runs
    bool Existed = false; // the target existed when the commit began
    bool NewOnly = false; // a file that must not exist yet (a backup)
    std::uint64_t Size = 0;
    std::uint64_t Hash = 0; // of the staged bytes
};

// A running hash of the bytes of a file, to tell a staged file whole.
class ContentHash {
  public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Whether the file at path holds exactly size bytes with that hash.
bool FileHolds(const std::string& path, std::uint64_t size, std::uint64_t hash);

// No journal the program writes is larger; a larger one is refused unread.
inline constexpr std::size_t MaxJournalBytes = 1 << 20;

// Journal files are named ".zvconvert-N.journal" in the folder of the
// targets, which is the folder of every file of the entries; written whole
// under another name and renamed, so one that exists is complete. Fails with
// "Cannot create file %s".
std::string WriteJournal(const std::vector<JournalEntry>& entries);
// The journals of several commits made durable in one round, each commit's
// files in one folder: the commits of a folder share a journal there (a new
// one whenever it would outgrow MaxJournalBytes), each commit in it on its
// own, so that a round takes few journals; all are written,
// then all flushed and put in place, then their folders synced. The name of
// each commit's journal, or an empty one where it could not be made
// (nothing of it remains then, and it fails every commit it was to hold);
// reasons, when given, gets the system's reason for each commit whose
// journal could not be made.
std::vector<std::string> WriteJournals(const std::vector<const std::vector<JournalEntry>*>& commits,
                                       std::vector<std::string>* reasons = nullptr);
// The commits a journal holds, each with its entries, their paths in the
// journal's folder; empty when recovery may act on it, or else why not
// ("it is a symbolic link", ...). Nothing is changed.
std::string CheckJournal(const std::string& path, std::vector<std::vector<JournalEntry>>& commits);

// Puts one staged file at its target (see JournalEntry::NewOnly).
bool PlaceEntry(const JournalEntry& entry);
// The path made absolute, so that a journal holds where its files are
// whatever the current folder of the next run.
std::string AbsolutePath(const std::string& path);

// Once every staged file is in place: makes the renames durable and removes
// the kept files.
void SettleEntries(const std::vector<JournalEntry>& entries);
// Puts every target back as it was before the commit and removes the staged
// and kept files; true when everything was put back.
bool RollBackEntries(const std::vector<JournalEntry>& entries);
// Puts every staged file in place and removes the kept files; false when a
// staged file is no longer whole or a rename failed.
bool RollForwardEntries(const std::vector<JournalEntry>& entries);

// A name in the folder of path that is not likely to be taken,
// ".zvconvert-N" followed by the suffix; hidden where a leading dot hides.
std::string SideName(const std::string& path, const char* suffix);

// Whether a file name is one of the temporary names of the file layer.
bool IsCommitTempName(std::string_view name);
bool IsJournalName(std::string_view name);

// Finishes or rolls back every commit whose journal lies in the folder, then
// removes the temporary files of the file layer left there. Each pair met is
// told in messages ("Finished the interrupted commit of %s", ...). When a
// journal there is refused, messages says which and why, nothing in the
// folder is changed, and the result is false; until a later recovery of the
// folder succeeds, every commit into it fails with the reason. Only call it
// while no other run may be writing in the folder.
bool RecoverFolder(const std::string& folder, std::vector<std::string>& messages);
// The same in the folder and every folder below it (symbolic links not
// followed); only folders that hold a file of the file layer are touched.
// False when a journal was refused in any of them.
bool RecoverTree(const std::string& root, std::vector<std::string>& messages);
// Why commits into the folder are refused ("its folder holds the journal
// ..."), or empty.
std::string RefusedJournalIn(const std::string& folder);

} // namespace zv
