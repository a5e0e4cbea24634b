// Converts a large report form text and a large unit through the run, each
// size in a child process of its own, and reports the child's peak memory as a
// multiple of the larger input, and the time per doubling of the size between
// a 45 MB and a 200 MB form. Goals: peak at most 3 times the larger input,
// at most 2.2 times the time per doubling. Each shape of form (see Shapes)
// is measured at both sizes. Sizes can be scaled with ZV_LARGE_SCALE (1 =
// 200 MB form, 1,000,000 unit lines at the larger size), and ZV_LARGE_SHAPE
// names the one shape to measure.
#include "core/run.h"
#include "state/quiet_window.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The first of the lines that real report components carry besides those
// that matter to the conversion: position, size and font.
std::string Placed(const std::string& indent, int n, int lines) {
    const std::string at = std::to_string(8 + n % 600);
    const std::string all[] = {"Left = " + at,
                               "Top = " + std::to_string(2 + n % 40),
                               "Width = 121",
                               "Height = 17",
                               "Font.Charset = DEFAULT_CHARSET",
                               "Font.Color = clWindowText",
                               "Font.Height = -11",
                               "Font.Name = 'MS Sans Serif'",
                               "Font.Style = []",
                               "ParentFont = False",
                               "Transparent = True"};
    std::string text;
    for (int i = 0; i < lines && i < static_cast<int>(std::size(all)); ++i)
        text += indent + all[i] + "\r\n";
    return text;
}

// Forms of one shape: how many of the lines of Placed each component has.
// Real report forms take 256 to 802 bytes of form text a component (425 on
// average); the cost of the conversion per component counts the more, the
// fewer bytes a component takes.
struct Shape {
    const char* name;
    int placedLines;
};
constexpr Shape Shapes[] = {
    {"bare", 0},    // about 95 bytes a component: a form no one writes
    {"dense", 7},   // about 250 bytes, as in the densest real report forms
    {"placed", 11}, // about 350 bytes, as in real forms of text
};

// A report form of about formBytes bytes: the report holds blocks of a detail
// band with printables and a calculation, a group with its header band and a
// sub-detail band; a detail link per block follows the report. Each
// component carries placedLines lines of Placed.
long long WriteForm(const fs::path& path, long long formBytes, int placedLines) {
    std::ofstream out(path, std::ios::binary);
    out << "object BenchForm: TBenchForm\r\n  Left = 10\r\n  Caption = 'Bench'\r\n"
           "  object dsMain: TDataSource\r\n    DataSet = tblMain\r\n  end\r\n"
           "  object Report: TZorvane\r\n    DataSource = dsMain\r\n"
           "    OnNeedData = ReportNeedData\r\n";
    long long written = 0, blocks = 0;
    const long long linkBytes = 105; // about one detail link per block
    std::string block;
    while (written < formBytes) {
        const int b = static_cast<int>(blocks);
        const std::string n = std::to_string(blocks++);
        const std::string band = Placed("      ", b, placedLines);
        const std::string printable = Placed("        ", b, placedLines);
        block = "    object Band" + n + ": TZVBand\r\n" + band +
                "      Height = 20\r\n      BandType = rbDetail\r\n"
                "      object Label" +
                n + ": TZVLabel\r\n" + printable +
                "        Caption = 'Amount'\r\n      end\r\n"
                "      object Text" +
                n + ": TZVDBText\r\n" + printable +
                "        DataSource = dsMain\r\n        DataField = 'Name'\r\n"
                "      end\r\n      object Calc" +
                n + ": TZVDBCalc\r\n" + printable +
                "        DataSource = dsMain\r\n        DataField = 'Amount'\r\n"
                "      end\r\n    end\r\n    object Header" +
                n + ": TZVBand\r\n" + band +
                "      BandType = rbGroupHeader\r\n    end\r\n    object Group" + n +
                ": TZVGroup\r\n" + band + "      HeaderBand = Header" + n +
                "\r\n      DataSource = dsMain\r\n      DataField = 'Key'\r\n    end\r\n"
                "    object Sub" +
                n + ": TZVBand\r\n" + band + "      BandType = rbSubDetail\r\n    end\r\n";
        out << block;
        written += static_cast<long long>(block.size()) + linkBytes;
    }
    out << "  end\r\n";
    for (long long b = 0; b < blocks; ++b) {
        const std::string n = std::to_string(b);
        out << "  object Link" << n << ": TZVDetailLink\r\n    DataSource = dsMain\r\n"
            << "    DetailBand = Sub" << n << "\r\n    Master = Report\r\n  end\r\n";
    }
    out << "end\r\n";
    return blocks;
}

// A unit of the given number of lines: the form class with the fields of the
// first blocks, then handler bodies.
void WriteUnit(const fs::path& path, long long lines, long long blocks) {
    std::ofstream out(path, std::ios::binary);
    out << "unit BenchForm;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, Zorvan;\r\n\r\n"
           "type\r\n  TBenchForm = class(TForm)\r\n    Report: TZorvane;\r\n";
    long long written = 10;
    const long long fieldBlocks = std::min(blocks, lines / 20);
    for (long long b = 0; b < fieldBlocks; ++b) {
        const std::string n = std::to_string(b);
        out << "    Band" << n << ": TZVBand;\r\n    Label" << n << ": TZVLabel;\r\n    Text" << n
            << ": TZVDBText;\r\n    Calc" << n << ": TZVDBCalc;\r\n    Header" << n
            << "   : TZVBand;\r\n    Group" << n << ": TZVGroup;\r\n    Sub" << n
            << "    : TZVBand;\r\n    Link" << n << ": TZVDetailLink;\r\n";
        written += 8;
    }
    out << "    procedure ReportNeedData(var MoreData: Boolean);\r\n  end;\r\n\r\n"
           "implementation\r\n\r\n{$R *.DFM}\r\n\r\n"
           "procedure TBenchForm.ReportNeedData(var MoreData: Boolean);\r\nbegin\r\n";
    written += 10;
    for (; written < lines - 2; ++written)
        out << "  Total := Total + Amount(" << written << "); { OpenString }\r\n";
    out << "end;\r\nend.\r\n";
}

// With ZV_LARGE_TRACE set, the child prints its peak memory so far at every
// progress position, to show which step makes the peak.
class TracingWindow : public zv::QuietWindow {
  public:
    void SetProgress(int p) override {
        if (!std::getenv("ZV_LARGE_TRACE"))
            return;
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "  progress %3d: peak so far %ld MB\n", p,
                     static_cast<long>(usage.ru_maxrss / 1024));
    }
};

struct Result {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the child
    double peakMB = 0;
    bool ok = false;
};

// Runs the conversion in a child process and measures it from outside.
Result ConvertInChild(const fs::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        TracingWindow win;
        win.Source = (dir / "Source.pas").string();
        win.Dest = (dir / "Dest.pas").string();
        // As the command line converts: no window keeps the tree.
        zv::ConversionContext ctx;
        ctx.KeepTree = false;
        ctx.KeepSourceForm = false;
        bool ok = false;
        try {
            ok = zv::btnConvertClick(ctx, win) == zv::RunOutcome::Converted;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed: %s\n", e.what());
        }
        if (std::getenv("ZV_LARGE_TRACE"))
            std::fprintf(stderr, "  findings in the review list: %zu\n",
                         ctx.Review.Findings().size());
        std::fflush(nullptr);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    Result r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

} // namespace

int main() {
    double scale = 1.0;
    if (const char* s = std::getenv("ZV_LARGE_SCALE"))
        scale = std::atof(s);
    const fs::path dir = fs::temp_directory_path() / ("zv_large_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Measured {
        double seconds = 0;
        double cpuSeconds = 0;
        double inputMB = 0;
    };
    auto measure = [&](double part, const Shape& shape) {
        const auto formBytes = static_cast<long long>(200e6 * scale * part);
        const auto unitLines = static_cast<long long>(1e6 * scale * part);
        const long long blocks = WriteForm(dir / "Source.dfm", formBytes, shape.placedLines);
        WriteUnit(dir / "Source.pas", unitLines, blocks);
        const double formMB = static_cast<double>(fs::file_size(dir / "Source.dfm")) / 1e6 * 1.0;
        const double unitMB = static_cast<double>(fs::file_size(dir / "Source.pas")) / 1e6;
        const Result r = ConvertInChild(dir);
        const double inputMB = formMB + unitMB;
        // Eight components a block, and the form, its data source and report.
        const double perComponent = formMB * 1e6 / static_cast<double>(8 * blocks + 3);
        std::printf("%s form %.1f MB (%.0f bytes a component), unit %lld lines (%.1f MB): %s in "
                    "%.1f s, %.3f s/MB (cpu %.3f s/MB); peak %.0f MB = %.2f x the larger input "
                    "(goal: at most 3)\n",
                    shape.name, formMB, perComponent, unitLines, unitMB,
                    r.ok ? "converted" : "FAILED", r.seconds, r.seconds / inputMB,
                    r.cpuSeconds / inputMB, r.peakMB * 1.048576,
                    r.peakMB * 1.048576 / std::max(formMB, unitMB));
        std::fflush(stdout);
        fs::remove(dir / "Dest.dfm");
        fs::remove(dir / "Dest.pas");
        return Measured{r.seconds, r.cpuSeconds, inputMB};
    };
    // Each form at both sizes. The wall time includes flushing the
    // destination files to the disk.
    const char* only = std::getenv("ZV_LARGE_SHAPE");
    for (const Shape& shape : Shapes) {
        if (only && std::string(only) != shape.name)
            continue;
        const Measured small = measure(0.225, shape);
        const Measured large = measure(1.0, shape);
        const double doublings = std::log2(large.inputMB / small.inputMB);
        std::printf("%s: time per MB, larger / smaller size: %.2f, cpu time: %.2f (linear: about "
                    "1)\n",
                    shape.name, (large.seconds / large.inputMB) / (small.seconds / small.inputMB),
                    (large.cpuSeconds / large.inputMB) / (small.cpuSeconds / small.inputMB));
        std::printf("%s: time per doubling of the size: %.2f, cpu time: %.2f (goal: at most 2.2)\n",
                    shape.name, std::pow(large.seconds / small.seconds, 1 / doublings),
                    std::pow(large.cpuSeconds / small.cpuSeconds, 1 / doublings));
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
