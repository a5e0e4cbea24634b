/*
 * Gives tests a private folder and byte-exact access to the files in it. File names come in as
 * UTF-8 and pass through Utf8Path before they reach the file system, so the narrow encoding of the
 * system does not matter. Reading a missing file throws, which ends the test instead of passing on
 * an empty string.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zv::test {

std::filesystem::path Utf8Path(const std::string& utf8) {
    // The char8_t string tells path that the bytes are UTF-8; a plain std::string would be read in
    // the system's narrow encoding on Windows.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8String(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

TempDir::TempDir() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("zvtest-" + std::to_string(rd()) + std::to_string(rd()));
    // Two folders down, so that a search for an ancestor form in the folders
    // around a test's forms never reaches another test's.
    path_ = root_ / "work" / "here";
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure without throwing, as a destructor must not
    // throw. It starts at root_, so the folders above path_ go too.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string TempDir::File(const std::string& name) const {
    return Utf8String(path_ / Utf8Path(name));
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps CR LF as written; an existing file is replaced.
    std::ofstream out(path_ / Utf8Path(name), std::ios::binary);
    out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
    std::ifstream in(path_ / Utf8Path(name), std::ios::binary);
    if (!in)
        throw std::runtime_error("missing " + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::set<std::string> Listing(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::string(ZV_FIXTURES) + "/" + relative, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + relative);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace zv::test
