// A commit of up to four files (targets that exist or not, backups that must
// be new), with one step of the file layer failing and links on or off, then
// the next run's recovery: every target is wholly old or wholly new, and no
// other file is left. A broken rule traps.
// Input: FILES FLAGS EXISTING NEWONLY FAILSTEP, then the new contents,
// separated by NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/commit_journal.h"
#include "base/errors.h"
#include "base/file_fault.h"
#include "base/staged_files.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        return fs::temp_directory_path() /
               ("zv-fuzz-commit-" + std::to_string(std::random_device{}()));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    const std::size_t files = 1 + data[0] % 4;
    const bool links = (data[1] & 1) != 0;
    const unsigned existing = data[2];
    const unsigned newOnly = data[3];
    const long failStep = data[4] % 64;
    std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);

    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder());
    std::vector<std::string> targets, olds, news;
    std::vector<bool> isNew;
    for (std::size_t i = 0; i < files; ++i) {
        const auto end = rest.find('\0');
        news.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        targets.push_back((Folder() / ("F" + std::to_string(i))).string());
        isNew.push_back((newOnly >> i) & 1);
        olds.push_back((existing >> i) & 1 ? "old " + std::to_string(i) : std::string());
        if (!olds.back().empty())
            std::ofstream(targets.back(), std::ios::binary) << olds.back();
    }

    bool failed = false;
    zv::file_fault::FailLinks(!links);
    zv::file_fault::FailStep(failStep);
    try {
        zv::StagedFiles staged;
        for (std::size_t i = 0; i < files; ++i) {
            if (isNew[i])
                staged.StageNew(targets[i], news[i]);
            else
                staged.Stage(targets[i], news[i]);
        }
        staged.Commit();
    } catch (const zv::Error&) {
        failed = true;
    }
    zv::file_fault::FailStep(0);
    zv::file_fault::FailLinks(false);
    std::vector<std::string> messages;
    zv::RecoverFolder(Folder().string() + "/", messages);

    std::size_t names = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        (void)entry;
        ++names;
    }
    std::size_t expectedNames = 0;
    for (std::size_t i = 0; i < files; ++i) {
        const bool exists = fs::exists(targets[i]);
        if (failed) {
            Check(exists == !olds[i].empty());
            Check(!exists || Read(targets[i]) == olds[i]);
        } else {
            Check(exists && Read(targets[i]) == news[i]);
        }
        expectedNames += exists ? 1 : 0;
    }
    Check(names == expectedNames);
    return 0;
}
