// Arbitrary file names, unit text and form bytes through the migration's
// pair detection and classification: in memory and on disk, never a crash,
// and the two always agree.
// Input: NAMES (separated by LF) NUL UNIT NUL FORM.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "base/utf8_path.h"
#include "migrate/pair_classification.h"
#include "migrate/pair_discovery.h"

namespace {

namespace fs = std::filesystem;

std::string_view Cut(std::string_view& rest) {
    const auto end = rest.find('\0');
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

bool CanCreate(const std::string& name) {
    if (name.empty() || name.size() >= 200 || name == "." || name == ".." ||
        name.find('/') != std::string::npos)
        return false;
    // Where file names are UTF-16, a name that is not UTF-8 has no file.
    try {
        zv::Utf8Path(name);
    } catch (const fs::filesystem_error&) {
        return false;
    }
    return true;
}

// A scratch folder of this process, removed at its end.
struct ScratchFolder {
    fs::path Path =
        fs::temp_directory_path() / ("zvfuzz-pairs-" + std::to_string(std::random_device()()));
    ScratchFolder() { fs::create_directories(Path); }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

const fs::path& Folder() {
    static const ScratchFolder folder;
    return folder.Path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view namesPart = Cut(rest);
    const std::string unit(Cut(rest));
    const std::string form(rest);

    std::vector<std::string> names;
    for (std::size_t at = 0; at <= namesPart.size() && names.size() < 16;) {
        const auto end = std::min(namesPart.find('\n', at), namesPart.size());
        names.emplace_back(namesPart.substr(at, end - at));
        at = end + 1;
    }
    for (const auto& pair : zv::MatchPairsInFolder("", "", names)) {
        const std::string* unitText = pair.PasName.empty() ? nullptr : &unit;
        zv::SkipReason(zv::ClassifyPair(form, unitText));
    }
    zv::ScanUses(form);

    // The same names as files: the walk finds what the matching finds.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec))
        fs::remove_all(entry.path(), ec);
    std::vector<std::string> created;
    for (const auto& name : names) {
        if (!CanCreate(name))
            continue;
        std::ofstream out(Folder() / zv::Utf8Path(name), std::ios::binary);
        if (!out)
            continue;
        out << form;
        created.push_back(name);
    }
    const zv::Discovery found = zv::DiscoverPairs({zv::PathUtf8(Folder())});
    if (found.Pairs.size() != zv::MatchPairsInFolder("", "", created).size())
        std::abort();
    for (const auto& pair : found.Pairs) {
        const std::string bytes = zv::ReadFileBytes(pair.DfmPath());
        zv::ClassifyPair(bytes, pair.PasName.empty() ? nullptr : &bytes);
    }
    return 0;
}
