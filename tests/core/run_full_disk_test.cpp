// A conversion onto a nearly full disk: a small tmpfs, where the machine lets
// the test mount one.
#ifdef __linux__

#include "base/errors.h"
#include "core/run.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/mount.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

// A tmpfs of the given size on a fresh folder, unmounted at the end.
class SmallDisk {
  public:
    explicit SmallDisk(const std::string& size) {
        fs::create_directories(dir_.Path() / "disk");
        const std::string options = "size=" + size;
        if (::mount("tmpfs", Path().c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string Path() const { return (dir_.Path() / "disk").string(); }
    std::string File(const std::string& name) const { return Path() + "/" + name; }

  private:
    test::TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FullDisk, TheOldPairSurvives) {
    SmallDisk disk("256k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.Why() << "); full-disk test skipped";

    test::TempDir src;
    const std::string form = "object Form1: TForm1\r\n  object Panel1: TPanel\r\n  end\r\nend\r\n";
    src.Write("Rep1.dfm", form);
    // A unit larger than the space left once the old pair and the new form are there.
    std::string unit = "unit Rep1;\r\n";
    while (unit.size() < 160 * 1024)
        unit += "{ filler filler filler filler filler filler filler filler filler }\r\n";
    src.Write("Rep1.pas", unit);

    const std::string oldForm(40 * 1024, 'f');
    const std::string oldUnit(40 * 1024, 'u');
    WriteBytes(disk.File("New1.dfm"), oldForm);
    WriteBytes(disk.File("New1.pas"), oldUnit);
    // Most of what is left is taken.
    WriteBytes(disk.File("ballast"), std::string(100 * 1024, 'b'));

    test::RecordingWindow win;
    win.Source = src.File("Rep1");
    win.Dest = disk.File("New1");
    std::string error;
    try {
        ConversionContext ctx;
        btnConvertClick(ctx, win);
    } catch (const Error& e) {
        error = e.what();
    }
    // The file and the system's reason are named.
    EXPECT_EQ(error, "Stream write error: " + disk.File("New1.pas") + " (No space left on device)");
    EXPECT_EQ(ReadBytes(disk.File("New1.dfm")), oldForm);
    EXPECT_EQ(ReadBytes(disk.File("New1.pas")), oldUnit);
    EXPECT_EQ(Listing(disk.Path()), (std::set<std::string>{"New1.dfm", "New1.pas", "ballast"}));

    // With room again the same conversion goes through.
    fs::remove(disk.File("ballast"));
    ConversionContext ctx;
    EXPECT_EQ(btnConvertClick(ctx, win), RunOutcome::Converted);
    EXPECT_EQ(ReadBytes(disk.File("New1.dfm")), form);
    EXPECT_EQ(Listing(disk.Path()), (std::set<std::string>{"New1.dfm", "New1.pas"}));
}

} // namespace
} // namespace zv

#endif
