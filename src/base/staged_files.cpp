#include "base/staged_files.h"

#include "base/errors.h"
#include "base/file_fault.h"
#include "base/messages.h"
#include "base/os_file.h"

#include <random>
#include <utility>

namespace zv {

namespace {

// The folder of a path with its separator, or empty for the current folder.
std::string FolderOf(const std::string& path) {
    auto sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// A name in the folder of path that is not likely to be taken; hidden on
// systems where a leading dot hides a file.
std::string SideName(const std::string& path, const char* suffix) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return FolderOf(path) + ".zvconvert-" + std::to_string(rng()) + suffix;
}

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

// How an existing target is kept while the targets are replaced.
struct Kept {
    std::string name;    // empty: the target did not exist
    bool linked = false; // a second name of the target; otherwise the target moved aside
    bool placed = false; // the staged file has replaced the target
};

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
    StageWith(path, [&](const WriteChunk& write) { return write(bytes); });
}

void StagedFiles::Stage(const std::string& path, const StringList& lines) {
    // In pieces, so a large text is never held a second time as one string.
    constexpr std::size_t kChunk = 1 << 16;
    StageWith(path, [&](const WriteChunk& write) {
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
    });
}

void StagedFiles::StageWith(const std::string& path, const Producer& produce) {
    const auto target = os::Status(path);
    if (path.empty() || target.Directory)
        throw Error(FormatMessage(msg::CannotCreateFile, path));

    std::string temp;
    os::File file;
    for (int attempt = 0; attempt < 16 && !file.Valid(); ++attempt) {
        temp = SideName(path, ".tmp");
        file = file_step::CreateNew(temp);
        if (!file.Valid() && !os::Status(temp).Exists)
            break;
    }
    if (!file.Valid())
        throw Error(FormatMessage(msg::CannotCreateFile, path));
    TempFileGuard guard(temp, file);

    const WriteChunk write = [&](std::string_view bytes) {
        return file_step::Write(file, bytes.data(), bytes.size());
    };
    if (!produce(write))
        throw Error(msg::StreamWriteError);
    // An existing file keeps its permissions.
    if (target.Exists)
        file.CopyPermissionsFrom(path);
    if (!file_step::Flush(file) || !file.Close())
        throw Error(msg::StreamWriteError);
    guard.Dismiss();

    for (auto& s : staged_) {
        if (s.target == path) {
            os::Remove(s.temp);
            s.temp = temp;
            return;
        }
    }
    staged_.push_back({path, temp});
}

void StagedFiles::Commit() {
    const std::vector<Staged> staged = std::exchange(staged_, {});
    std::vector<Kept> kept(staged.size());

    // Puts every target back as it was and removes every side file.
    auto rollBack = [&](const std::string& failed) {
        for (std::size_t i = 0; i < staged.size(); ++i) {
            const Kept& k = kept[i];
            if (!k.placed)
                os::Remove(staged[i].temp);
            if (k.name.empty()) {
                if (k.placed)
                    os::Remove(staged[i].target);
            } else if (k.placed || !k.linked) {
                // Should this fail, the old file stays under its kept name
                // rather than being lost.
                os::Replace(k.name, staged[i].target);
            } else {
                os::Remove(k.name);
            }
        }
        throw Error(FormatMessage(msg::CannotCreateFile, failed));
    };

    for (std::size_t i = 0; i < staged.size(); ++i) {
        const std::string& target = staged[i].target;
        const auto status = os::Status(target);
        if (status.Directory)
            rollBack(target);
        if (!status.Exists)
            continue;
        Kept& k = kept[i];
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::string name = SideName(target, ".keep");
            if (file_step::Link(target, name)) {
                k = {name, true, false};
                break;
            }
            if (os::Status(name).Exists)
                continue;
            // No hard links here: move the old file aside instead.
            if (file_step::Rename(target, name))
                k = {name, false, false};
            break;
        }
        if (k.name.empty())
            rollBack(target);
    }

    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!file_step::Rename(staged[i].temp, staged[i].target))
            rollBack(staged[i].target);
        kept[i].placed = true;
    }

    for (const Kept& k : kept)
        if (!k.name.empty())
            os::Remove(k.name);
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
