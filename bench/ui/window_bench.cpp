// A 10,000-component form converted through the real window (offscreen) and
// through a window that shows nothing, as the command line's does. Goal: the
// window takes at most 1.5 times the command line's time ("ratio").
#include "core/run.h"
#include "state/quiet_window.h"
#include "ui/convmain.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using zv::QuietWindow;

namespace fs = std::filesystem;

// The form and the report count towards this total, which leaves 9,998 lines for bands and labels.
// A full band takes 50 of them (itself and 49 labels), so there are 199 full bands and a 200th
// with only 47 labels.
constexpr int Components = 10000;
constexpr int LabelsPerBand = 49;

// The random name is drawn once, on the first call, so every later call gives the same folder. Its
// settings subfolder already exists by the time main points QSettings at it.
fs::path WorkFolder() {
    static const fs::path folder = [] {
        std::random_device rd;
        fs::path p = fs::temp_directory_path() / ("zvbench-window-" + std::to_string(rd()));
        fs::create_directories(p / "settings");
        return p;
    }();
    return folder;
}

// A form with a report, bands and labels: Components object lines in all.
std::string MakeForm() {
    std::string f = "object Form1: TForm1\r\n  Left = 10\r\n  Top = 10\r\n"
                    "  Caption = 'Bench'\r\n";
    int made = 1;
    f += "  object Report1: TZorvane\r\n    DataSet = Table1\r\n";
    ++made;
    int band = 0;
    while (made < Components) {
        f += "    object Band" + std::to_string(++band) +
             ": TZVBand\r\n      Height = 40\r\n      BandType = rbDetail\r\n";
        ++made;
        // Labels are numbered by the running object count, not from 1: the first is Label3, and
        // the first of the second band is Label53, since Band2 took 52. Names therefore stay
        // unique, and the second condition can end the last band early.
        for (int i = 0; i < LabelsPerBand && made < Components; ++i, ++made) {
            std::string n = std::to_string(made);
            f += "      object Label" + n + ": TZVLabel\r\n        Left = " + n +
                 "\r\n        Top = 4\r\n        Caption = 'Label " + n +
                 "'\r\n        Font.Name = 'Arial'\r\n      end\r\n";
        }
        f += "    end\r\n";
    }
    f += "  end\r\nend\r\n";
    return f;
}

// Each benchmark calls this, and the library may enter a benchmark function several times while it
// settles the iteration count; the flag keeps the files from being written again.
void WriteInputs() {
    static bool written = false;
    if (written)
        return;
    written = true;
    // The text carries its own CR LF, so binary mode is needed to keep a platform from translating
    // the line ends.
    std::ofstream(WorkFolder() / "Big.dfm", std::ios::binary) << MakeForm();
    std::ofstream(WorkFolder() / "Big.pas", std::ios::binary)
        << "unit Big;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n";
}

// Answers at once instead of opening a dialog, which would wait for a user who isn't there. Only
// the last failure text is kept, for the benchmark to read after its loop.
class YesPrompts : public zv::IPrompts {
  public:
    void Error(QWidget*, const QString&) override {}
    bool Warning(QWidget*, const QString&) override { return true; }
    void Failure(QWidget*, const QString& text) override { failure = text.toStdString(); }
    void Notice(QWidget*, const QString&) override {}
    bool ChooseFile(QFileDialog&) override { return false; }
    std::string failure;
};

double RunCommandLine() {
    QuietWindow win;
    win.Source = (WorkFolder() / "Big.pas").string();
    win.Dest = (WorkFolder() / "OutCli").string();
    auto start = std::chrono::steady_clock::now();
    {
        // The inner block destroys the context before the clock is read, so its teardown is part
        // of the measured time.
        zv::ConversionContext ctx;
        zv::btnConvertClick(ctx, win);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct WindowUnderTest {
    // Must stay declared before win, which receives its address: members are destroyed in reverse
    // order, so the prompts outlive the window.
    YesPrompts prompts;
    zv::TfrmConvert win{&prompts};

    WindowUnderTest() {
        win.SrcEdit->setText(QString::fromStdString((WorkFolder() / "Big.pas").string()));
        win.DestEdit->setText(QString::fromStdString((WorkFolder() / "OutWin").string()));
        win.chkText->setChecked(true);
        win.show();
        // Handles the events from showing the window now, so that they don't fall into the first
        // timed run.
        QApplication::processEvents();
    }
    ~WindowUnderTest() { win.close(); }

    // The click and the painting that the window does once the run gives the
    // thread back, which the user waits for as well.
    double Run() {
        auto start = std::chrono::steady_clock::now();
        win.btnConvert->click();
        QApplication::processEvents();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

void BM_CommandLine(benchmark::State& state) {
    WriteInputs();
    for (auto _ : state)
        state.SetIterationTime(RunCommandLine());
}
BENCHMARK(BM_CommandLine)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Window(benchmark::State& state) {
    WriteInputs();
    WindowUnderTest w;
    for (auto _ : state)
        state.SetIterationTime(w.Run());
    // A failure in any iteration is still held here, and turns the result into an error instead of
    // a plausible time.
    if (!w.prompts.failure.empty())
        state.SkipWithError(w.prompts.failure.c_str());
}
BENCHMARK(BM_Window)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both in turn, so that the ratio compares like with like.
void BM_WindowVsCommandLine(benchmark::State& state) {
    WriteInputs();
    WindowUnderTest w;
    double cli = 0, window = 0;
    for (auto _ : state) {
        cli += RunCommandLine();
        double t = w.Run();
        window += t;
        state.SetIterationTime(t);
    }
    // A ratio of the summed times, not a mean of ratios: 2.0 s against 2.6 s gives 1.3. The goal
    // is only reported beside it; exceeding it fails nothing.
    state.counters["ratio"] = cli > 0 ? window / cli : 0;
    state.counters["goal"] = 1.5;
}
BENCHMARK(BM_WindowVsCommandLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication constructor, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString settings = QString::fromStdString((WorkFolder() / "settings").string());
    // Affects only QSettings objects created afterwards, so it comes before any window exists.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With an error code, a failed removal doesn't throw once the results are out.
    fs::remove_all(WorkFolder(), ec);
    return 0;
}
