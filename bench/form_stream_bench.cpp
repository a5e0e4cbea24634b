// Times our form stream conversions against Free Pascal's routines on the same
// generated report forms, and measures our peak memory.
//
// Free Pascal's side is a small program compiled here at run time; it loads the
// file into memory and times only the conversion, as we do. Without fpc only
// our own numbers are printed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "base/file_io.h"
#include "form/form_stream.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// A report form: bands holding labels, data texts, memos, shapes and images.

class ReportGenerator {
  public:
    // The fixed seed gives the same form for a given size on every run, so timings of separate
    // runs can be compared.
    explicit ReportGenerator(int components) : components_(components), rng_(42) {}

    // Appends the form line by line to out_ and moves it out at the end, so a generator serves for
    // one call. Indentation comes from the level passed to each helper, and each object, item or
    // list opened here must also be closed here.
    std::string Text() {
        Line(0, "object ReportForm: TReportForm");
        Prop(1, "Left = 200");
        Prop(1, "Top = 120");
        Prop(1, "Width = 1024");
        Prop(1, "Height = 768");
        Prop(1, "Caption = 'Monthly ledger report'");
        Prop(1, "Font.Style = []");
        Prop(1, "PixelsPerInch = 96");
        Line(1, "object Report: TZorvane");
        Prop(2, "Page.Values = (");
        for (const char* v : {"100", "2970", "100", "2100", "100", "100", "0"})
            Line(3, v);
        CloseLine(')');
        Prop(2, "Options = [FirstPageHeader, LastPageFooter]");
        // Starts at 1 because the report itself counts as a component; the form around it doesn't.
        int made = 1;
        // A full band takes 50 numbers, one for itself and 49 for its controls: Band0 is number 1
        // and holds 2 to 50, Band1 is 51. For 1000 components this makes 20 bands, the last with
        // 48 controls.
        for (int band = 0; made < components_; ++band) {
            Line(2, "object Band" + std::to_string(band) + ": TZVBand");
            ++made;
            Prop(3, "Left = 38");
            Prop(3, "Top = " + std::to_string(band * 40));
            Prop(3, "Height = 40");
            Prop(3, "BandType = rbDetail");
            Prop(3, "Frame.DrawTop = True");
            Floats(3, {"1000", "1899.70833333333"});
            Prop(3, "Columns = <");
            for (int c = 0; c < 3; ++c) {
                Line(4, "item");
                Line(5, "Width = " + std::to_string(100 + c));
                Line(5, "Title = 'Column " + std::to_string(c) + "'");
                Line(4, "end");
            }
            CloseLine('>');
            for (int i = 0; i < 49 && made < components_; ++i, ++made)
                Control(4, made);
            Line(2, "end");
        }
        Line(1, "end");
        Line(0, "end");
        return std::move(out_);
    }

  private:
    // Gives 0 to n - 1, so n must be at least 1. Each call moves the generator on, so adding or
    // reordering calls changes all later values of the form.
    int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    void Line(int level, const std::string& s) {
        out_.append(static_cast<std::size_t>(level) * 2, ' ');
        out_ += s;
        out_ += "\r\n";
    }
    void Prop(int level, const std::string& s) { Line(level, s); }
    // Puts a closing bracket behind the last line.
    void CloseLine(char c) {
        // Cuts the two characters of the line end that Line has just written, so a last value of 0
        // becomes "0)" on the same line. Call it only after a Line or Prop.
        out_.resize(out_.size() - 2);
        out_ += c;
        out_ += "\r\n";
    }
    void Floats(int level, std::initializer_list<const char*> values) {
        Line(level, "Size.Values = (");
        for (const char* v : values)
            Line(level + 1, v);
        CloseLine(')');
    }
    // The fraction starts at 100000, so it has six digits without padding: the results lie between
    // 0.100000 and 1999.999999.
    std::string Float() {
        return std::to_string(Rand(2000)) + "." + std::to_string(100000 + Rand(900000));
    }

    void Control(int level, int n) {
        // The switch below goes by the index in this table, so both must change together. Repeated
        // names set the mix: of the seven kinds drawn at random, three are data texts and two are
        // labels.
        static const char* kinds[] = {"TZVLabel", "TZVDBText", "TZVDBText", "TZVMemo",
                                      "TZVLabel", "TZVShape",  "TZVDBText", "TZVImage"};
        // Rand(7) stops at 6, so images come only from the fixed rule: numbers 7, 57, 107 and so
        // on, one in each full band. This keeps the share of binary data steady at every size.
        int kind = n % 50 == 7 ? 7 : Rand(7);
        // Drops the three letters TZV and adds the number, which keeps names unique: number 12 as
        // a TZVLabel becomes Label12.
        std::string name = std::string(kinds[kind]).substr(3) + std::to_string(n);
        Line(level, "object " + name + ": " + kinds[kind]);
        Prop(level + 1, "Left = " + std::to_string(Rand(700)));
        Prop(level + 1, "Top = " + std::to_string(Rand(40)));
        Prop(level + 1, "Width = " + std::to_string(20 + Rand(300)));
        Prop(level + 1, "Height = 17");
        // The strings behind these c_str() pointers live until the end of the whole call, which is
        // long enough because Floats copies the values into out_ before it returns.
        Floats(level + 1,
               {"44.9791666666667", Float().c_str(), Float().c_str(), "58.2083333333333"});
        Prop(level + 1, "Alignment = taLeftJustify");
        Prop(level + 1, "Font.Charset = DEFAULT_CHARSET");
        Prop(level + 1, "Font.Color = clWindowText");
        Prop(level + 1, "Font.Height = -11");
        Prop(level + 1, "Font.Name = 'Arial'");
        Prop(level + 1, Rand(3) ? "Font.Style = []" : "Font.Style = [fsBold, fsItalic]");
        Prop(level + 1, "ParentFont = False");
        switch (kind) {
        case 0:
        case 4:
            Prop(level + 1, "Caption = 'Account balance " + std::to_string(n) + "'");
            break;
        case 1:
        case 2:
        case 6:
            Prop(level + 1, "DataSet = DM.Ledger");
            Prop(level + 1, "DataField = 'AMOUNT_" + std::to_string(n % 40) + "'");
            Prop(level + 1, "Mask = '#,##0.00'");
            break;
        case 3:
            Prop(level + 1, "Lines.Strings = (");
            for (int i = 0; i < 4; ++i)
                Line(level + 2, "'Memo line " + std::to_string(i) + " of the note for entry " +
                                    std::to_string(n) + "'");
            CloseLine(')');
            break;
        case 5:
            Prop(level + 1, "Shape = zvsRectangle");
            Prop(level + 1, "Pen.Width = 2");
            break;
        case 7: {
            static const char* hex = "0123456789ABCDEF";
            Prop(level + 1, "Picture.Data = {");
            // A row of 64 hex digits stands for 32 bytes, so 96 rows make 3072.
            for (int row = 0; row < 96; ++row) { // 3 KB
                std::string digits;
                for (int i = 0; i < 64; ++i)
                    digits += hex[Rand(16)];
                Line(level + 2, digits);
            }
            CloseLine('}');
            break;
        }
        }
        Line(level, "end");
    }

    int components_;
    std::mt19937 rng_;
    std::string out_;
};

// ---------------------------------------------------------------------------
// Free Pascal's routines, timed inside their own process.

const char* PascalTimer = R"(program fpc_stream_timer;
{$mode objfpc}{$H+}
uses Classes, SysUtils, DateUtils;
var Input, Output: TMemoryStream; Start: TDateTime;
begin
  Input := TMemoryStream.Create; Output := TMemoryStream.Create;
  Input.LoadFromFile(ParamStr(2)); Input.Position := 0;
  Start := Now;
  if ParamStr(1) = 'to-text' then ObjectResourceToText(Input, Output)
  else ObjectTextToResource(Input, Output);
  WriteLn(MilliSecondsBetween(Now, Start));
  Output.SaveToFile(ParamStr(3));
  Output.Free; Input.Free;
end.
)";

// Gives the path of the built program, or an empty string when the compiler is absent or fails,
// which main takes as the sign to print our numbers alone.
std::string CompilePascalTimer(const fs::path& dir) {
    fs::path src = dir / "fpc_stream_timer.pas";
    // The temporary stream closes at the end of this statement, so the source is complete on disk
    // before the compiler reads it.
    std::ofstream(src) << PascalTimer;
    std::string exe = (dir / "fpc_stream_timer").string();
    std::string cmd =
        "fpc -O2 -v0 -FU" + dir.string() + " -o" + exe + " " + src.string() + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && fs::exists(exe) ? exe : "";
}

// Runs the timer program once and reads the single number it prints, in whole milliseconds.
// Starting the program and loading or saving files are outside that time. Gives -1 when the
// program can't be started or prints no number.
double TheirMilliseconds(const std::string& exe, const std::string& mode, const fs::path& in,
                         const fs::path& out) {
    std::string cmd = exe + " " + mode + " " + in.string() + " " + out.string();
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    double ms = -1;
    if (std::fscanf(pipe, "%lf", &ms) != 1)
        ms = -1;
    pclose(pipe);
    return ms;
}

// ---------------------------------------------------------------------------
// Ours.

std::string Convert(const std::string& input, bool toText) {
    return toText ? zv::ObjectResourceToText(input) : zv::ObjectTextToResource(input);
}

// The time is 0 for a child that only read the file and -1 when no result came back from it.
struct Measurement {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

// Runs in a fresh child process, as Free Pascal's side does, so that every
// size starts from cold memory: reads the file, then (when convert is set)
// times one conversion. Also gives the child's peak resident memory.
Measurement MeasureInChild(const fs::path& in, bool toText, bool convert) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Read before the clock starts, so file access doesn't count towards the conversion.
        std::string input = zv::ReadFileBytes(in.string());
        double ms = 0;
        if (convert) {
            auto start = std::chrono::steady_clock::now();
            std::string out = Convert(input, toText);
            benchmark::DoNotOptimize(out.data());
            // The clock is read while input and result still exist, so freeing them isn't timed.
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        }
        if (write(fds[1], &ms, sizeof ms) != sizeof ms)
            _exit(1);
        // Leaves without flushing the output buffers copied by fork; a normal exit could print the
        // parent's pending table rows a second time.
        _exit(0);
    }
    // The parent must give up its own write end: otherwise the read below would wait forever if
    // the child ended without writing.
    close(fds[1]);
    Measurement m;
    if (read(fds[0], &m.milliseconds, sizeof m.milliseconds) != sizeof m.milliseconds)
        m.milliseconds = -1;
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    // Gives the usage of this one child, where getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children so far.
    wait4(pid, &status, 0, &usage);
    m.peakKilobytes = usage.ru_maxrss;
    return m;
}

} // namespace

int main() {
    // The process id keeps two runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("zv_form_stream_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string fpc = CompilePascalTimer(dir);
    if (fpc.empty())
        std::cout << "fpc not available: only our own timings are shown\n";

    std::printf("%-12s %-10s %10s %10s %10s %8s %12s %10s\n", "components", "direction", "input MB",
                "ours ms", "fpc ms", "ratio", "peak MB", "peak/max");
    // Indexed by toText, so 0 is to-binary and 1 is to-text. A value of 0 means that no smaller
    // size has been timed yet.
    double previous[2] = {0, 0};
    for (int components : {1000, 10000, 100000}) {
        std::string text = ReportGenerator(components).Text();
        // Our own converter makes the binary input, and both sides then read the same files.
        std::string binary = zv::ObjectTextToResource(text);
        fs::path textFile = dir / "form.txt";
        fs::path binFile = dir / "form.dfm";
        std::ofstream(textFile, std::ios::binary) << text;
        std::ofstream(binFile, std::ios::binary) << binary;
        for (bool toText : {true, false}) {
            const std::string& input = toText ? binary : text;
            const std::string& output = toText ? text : binary;
            fs::path inFile = toText ? binFile : textFile;
            // Larger than any real time, so the first run replaces it. The fastest of three runs
            // counts for time, the highest for memory.
            double ours = 1e300;
            long peak = 0;
            for (int i = 0; i < 3; ++i) {
                Measurement m = MeasureInChild(inFile, toText, true);
                ours = std::min(ours, m.milliseconds);
                peak = std::max(peak, m.peakKilobytes);
            }
            double theirs = -1;
            if (!fpc.empty()) {
                theirs = 1e300;
                // The largest form is run only once on this side.
                for (int i = 0; i < (components >= 100000 ? 1 : 3); ++i)
                    theirs =
                        std::min(theirs, TheirMilliseconds(fpc, toText ? "to-text" : "to-binary",
                                                           inFile, dir / "fpc.out"));
            }
            // Peak of the conversion: the child's peak beyond that of a child
            // that only reads the file, plus the input itself.
            long base = MeasureInChild(inFile, toText, false).peakKilobytes;
            // Kilobytes and bytes both become MB here: a peak of 51200 KB over a base of 20480 KB
            // with a 10 MB input gives 30 + 10 = 40.
            double peakMB = (peak - base) / 1024.0 + input.size() / 1048576.0;
            double largest = std::max(input.size(), output.size()) / 1048576.0;
            // The ratio is their time over ours, so above 1 means ours is faster. It shows as 0.0
            // when their time is 0 or -1.
            std::printf("%-12d %-10s %10.2f %10.1f %10.1f %8.1f %12.1f %10.2f\n", components,
                        toText ? "to-text" : "to-binary", input.size() / 1048576.0, ours, theirs,
                        theirs > 0 ? theirs / ours : 0.0, peakMB, peakMB / largest);
            // Sizes rise tenfold, so a linear conversion shows a growth of about 10x.
            if (previous[toText] > 0)
                std::printf("%-12s %-10s growth over the previous size: %.1fx\n", "", "",
                            ours / previous[toText]);
            previous[toText] = ours;
        }
    }
    fs::remove_all(dir);
    return 0;
}
