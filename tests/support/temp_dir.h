#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace zv::test {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The UTF-8 path of a file in the folder; name is UTF-8 too.
    std::string File(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

// The names in a folder.
std::set<std::string> Listing(const std::filesystem::path& dir);

// Paths to and from UTF-8, whatever the system's narrow encoding.
std::filesystem::path Utf8Path(const std::string& utf8);
std::string Utf8String(const std::filesystem::path& path);

// Reads a file under tests/fixtures.
// The path with "/" for every separator, so that paths joined with either
// separator compare equal.
std::string Slashes(std::string path);

std::string ReadFixture(const std::string& relative);

} // namespace zv::test
