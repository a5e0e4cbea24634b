// zvconvert-cli under address-space limits from too small for anything to
// enough: every run ends with exit 0 or 1 and says "Out of memory" when
// memory ran out, never aborts, and leaves each pair wholly old or wholly
// new. Slow: `make test-slow`.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The report of Sales.dfm with many labels in its detail band, as NAME.
std::string LargeForm(const std::string& name, int labels) {
    std::string form = Slurp(fs::path(ZV_FIXTURES) / "cli" / "Sales.dfm");
    form.replace(form.find("frmSales: TfrmSales"), 19, "frm" + name + ": Tfrm" + name);
    const std::string after = "PageFrame.Width = 2\n";
    std::string more;
    for (int i = 0; i < labels; ++i)
        more += "      object L" + std::to_string(i) +
                ": TZVLabel\n        Left = " + std::to_string(i % 500) +
                "\n        Caption = 'Label number " + std::to_string(i) + "'\n      end\n";
    form.insert(form.find(after) + after.size(), more);
    return form;
}

struct LimitedRun {
    bool exited = false;
    int code = -1;
    std::string err;
};

// The command line with its address space limited to limit bytes.
LimitedRun RunLimited(const std::vector<std::string>& args, rlim_t limit, const fs::path& errFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_AS, &rl);
        std::vector<char*> argv{const_cast<char*>(ZV_CLI)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen(errFile.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout))
            ::_exit(99);
        ::execv(ZV_CLI, argv.data());
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    LimitedRun run;
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.err = Slurp(errFile);
    return run;
}

} // namespace

TEST(MemoryLimit, RunsShortOfMemoryFailWithAMessageAndNeverAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit";
#endif
    test::TempDir dir;
    const fs::path tree = dir.Path() / "tree";
    std::map<std::string, std::string> originals;
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "Big" + std::to_string(i);
        std::string unit = Slurp(fs::path(ZV_FIXTURES) / "cli" / "Sales.pas");
        for (std::size_t at; (at = unit.find("Sales")) != std::string::npos;)
            unit.replace(at, 5, name);
        originals[name + ".pas"] = unit;
        originals[name + ".dfm"] = LargeForm(name, 20000);
    }
    int outOfMemory = 0, converted = 0;
    for (rlim_t mb = 20; mb <= 780; mb += 40) {
        const std::string where = std::to_string(mb) + " MB";
        fs::remove_all(tree);
        fs::create_directories(tree);
        for (const auto& [name, bytes] : originals)
            std::ofstream(tree / name, std::ios::binary) << bytes;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"migrate", "-j", "4", "--in-place", tree.string()},
              std::vector<std::string>{"convert", "--force", (tree / "Big1").string(),
                                       (tree / "Out").string()}}) {
            const LimitedRun run = RunLimited(args, mb << 20, dir.Path() / "err.txt");
            ASSERT_TRUE(run.exited) << where << ", " << args[0] << ": signal " << -run.code << "\n"
                                    << run.err;
            EXPECT_TRUE(run.code == 0 || run.code == 1) << where << ": " << run.err;
            EXPECT_EQ(run.err.find("terminate"), std::string::npos) << where << run.err;
            EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos) << where << run.err;
            outOfMemory += run.err.find("Out of memory") != std::string::npos;
            converted += run.code == 0;
        }
        // Each pair wholly old or wholly new.
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "Big" + std::to_string(i);
            const bool unitOld = Slurp(tree / (name + ".pas")) == originals[name + ".pas"];
            const bool formOld = Slurp(tree / (name + ".dfm")) == originals[name + ".dfm"];
            EXPECT_EQ(unitOld, formOld) << where << ", " << name;
        }
    }
    // The range reached from no memory to enough.
    EXPECT_GT(outOfMemory, 0);
    EXPECT_GT(converted, 0);

    // Closer to nothing, convert runs short too, and says on which pair.
    int named = 0;
    for (const auto& [name, bytes] : originals)
        std::ofstream(tree / name, std::ios::binary) << bytes;
    for (rlim_t mb = 4; mb <= 40; mb += 2) {
        fs::remove_all(tree / "Out.pas");
        fs::remove_all(tree / "Out.dfm");
        const LimitedRun run =
            RunLimited({"convert", "--force", (tree / "Big1").string(), (tree / "Out").string()},
                       mb << 20, dir.Path() / "err.txt");
        if (run.code == 127) // the loader itself found no room: not ours to say
            continue;
        if (run.code == 0)
            break;
        EXPECT_NE(run.err.find("Big1: Out of memory"), std::string::npos) << mb << " MB" << run.err;
        ++named;
    }
    EXPECT_GT(named, 0);
}

} // namespace zv
