// Recovery given any bytes as a journal, in a folder with a pair, side files,
// a folder and links around it: nothing outside the folder changes, nor any
// folder or link in it, and a refused journal changes nothing at all. A
// broken rule traps.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/commit_journal.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

const fs::path& Root() {
    static const fs::path root = [] {
        return fs::temp_directory_path() /
               ("zv-fuzz-journal-" + std::to_string(std::random_device{}()));
    }();
    return root;
}

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Each entry below root with its kind and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const fs::file_status st = fs::symlink_status(p);
        std::string& slot = out[fs::relative(p, root).string()];
        if (fs::is_symlink(st)) {
            slot = "link " + fs::read_symlink(p).string();
        } else if (fs::is_regular_file(st)) {
            std::ifstream in(p, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            slot = "file " + s.str();
        } else {
            slot = fs::is_directory(st) ? "folder" : "special";
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(Root(), ec);
    const fs::path folder = Root() / "tree";
    const fs::path outside = Root() / "outside";
    fs::create_directories(folder / "sub");
    fs::create_directories(outside / "folder");
    Put(outside / "victim", "private");
    Put(outside / "folder" / "f", "theirs");
    Put(folder / "A.pas", "old unit");
    Put(folder / "A.dfm", "old form");
    Put(folder / "sub" / "B.pas", "other unit");
    Put(folder / ".zvconvert-1.tmp", "new unit");
    Put(folder / ".zvconvert-2.tmp", "new form");
    Put(folder / ".zvconvert-3.keep", "old unit");
    fs::create_directory_symlink(outside, folder / "out", ec);
    fs::create_symlink(outside / "victim", folder / "V.pas", ec);
    fs::create_symlink(outside / "victim", folder / ".zvconvert-4.tmp", ec);
    Put(folder / ".zvconvert-9.journal", std::string(reinterpret_cast<const char*>(data), size));

    const auto outsideBefore = Snapshot(outside);
    const auto before = Snapshot(folder);
    std::vector<std::string> messages;
    const bool trusted = zv::RecoverFolder(folder.string() + "/", messages);

    Check(Snapshot(outside) == outsideBefore);
    const auto after = Snapshot(folder);
    if (!trusted) {
        Check(after == before);
        return 0;
    }
    // Only regular files of the folder itself may change or go; every
    // folder and link stays as it was, and nothing new is not a file.
    for (const auto& [name, what] : before) {
        if (what.starts_with("file ") && name.find('/') == std::string::npos)
            continue;
        const auto now = after.find(name);
        Check(now != after.end() && now->second == what);
    }
    for (const auto& [name, what] : after)
        Check(before.count(name) || what.starts_with("file "));
    return 0;
}
