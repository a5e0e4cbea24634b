#pragma once

#include "migrate/pair_discovery.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

// Where an in-place run keeps the originals it replaces:
// ROOT/zvconvert-backup/YYYYMMDD-HHMMSS/ under each searched folder ROOT,
// each file at its path relative to ROOT, so the originals can be copied back
// as a tree. The folder's backup-list.txt names every file kept there, one
// relative path a line ("/" between folders, UTF-8), after comment lines
// that begin with "#"; a line is added just before its pair is committed,
// and taken off again when the pair fails.
class BackupFolders {
  public:
    // The run's folder name is taken from the time now; a second run in the
    // same second gets "-2", "-3"... appended.
    BackupFolders();

    // The backup path of a file of the pair (its unit or form name), with its
    // folders made, and the file added to the list. Fails with "Cannot create
    // folder %s", or when zvconvert-backup or a folder on the way to the
    // copy is a symbolic link (for every pair of that root, for the run).
    std::string Prepare(const FormPair& pair, const std::string& fileName);

    // Takes the copies Prepare gave back off their lists again: their pair
    // failed, so they were never kept. The list is replaced whole.
    void Unlist(const std::vector<std::string>& copies);

    // The run's folder under root (a pair's Root), made if need be, with
    // its "/". Fails with "Cannot create folder %s".
    std::string Folder(const std::string& root);

    // The original of a file a run converted earlier: its copy in the
    // newest run folder that lists it, of the zvconvert-backup folders in
    // the file's folder and every folder above it up to root (the folder the
    // run was given), none of them reached through a link; empty when none
    // does or the file is not below root.
    static std::string FindOriginal(const std::string& path, const std::string& root);

    // The run folders made so far.
    std::vector<std::string> Made();
    // The read permissions (group, others) that some original kept so far
    // lacks: the lists and reports beside the copies lack them too, as they
    // name those files and hold some of their values.
    std::filesystem::perms Hidden() const;

  private:
    std::string RunFolder(const std::string& root);
    mutable std::mutex mutex_;
    std::string stamp_;
    std::filesystem::perms hidden_ = std::filesystem::perms::none;
    std::vector<std::pair<std::string, std::string>> made_;    // root -> run folder
    std::vector<std::pair<std::string, std::string>> refused_; // root -> why
};

} // namespace zv
