// The report page of a migration of 1,000 reports shaped like real ones
// (binary forms of 20 to 270 KB, hundreds of findings each): its size per
// report (goal: at most 40 KB), the time headless Chromium takes to open it
// (goal: within 2 s) and a search's answer (goal: within 50 ms). Chromium is
// needed for the two times only; without it they are left out. With a page's
// path as its argument, it measures that page instead.
#include "form/form_stream.h"
#include "migrate/migration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Reports = 1000;

// A band of a report as the forms of one application write it: labels
// and fields with fonts and positions, properties of that application's own
// copy of the library that Zorvane 3 does not have, and the band's handlers.
std::string Band(int report, int band, int printables) {
    const std::string n = std::to_string(band);
    std::string text = "    object Band" + n +
                       ": TZVBand\r\n"
                       "      Left = 38\r\n      Top = " +
                       std::to_string(40 + band * 24) +
                       "\r\n      Width = 718\r\n      Height = 24\r\n"
                       "      Frame.Color = clBlack\r\n      Frame.DrawTop = False\r\n"
                       "      AlignToBottom = False\r\n      Color = clWhite\r\n"
                       "      ForceNewColumn = False\r\n      ForceNewPage = False\r\n"
                       "      Size.Values = (\r\n        63.5\r\n        1899.708333333333\r\n"
                       "      )\r\n      BeforePrint = Band" +
                       n + "BeforePrint\r\n      BandType = rbDetail\r\n";
    if (band % 3 == 0)
        text += "      AfterPrint = Band" + n + "AfterPrint\r\n";
    for (int p = 0; p < printables; ++p) {
        const std::string name = (p % 2 ? "Field" : "Label") + n + "_" + std::to_string(p);
        text += "      object " + name + (p % 2 ? ": TZVDBText\r\n" : ": TZVLabel\r\n") +
                "        Left = " + std::to_string(4 + p * 60) +
                "\r\n        Top = 4\r\n        Width = 56\r\n        Height = 17\r\n"
                "        Alignment = taLeftJustify\r\n        AlignToBand = False\r\n"
                "        AutoSize = True\r\n        AutoStretch = False\r\n"
                "        Color = clWhite\r\n        Font.Charset = DEFAULT_CHARSET\r\n"
                "        Font.Color = clWindowText\r\n        Font.Height = -11\r\n"
                "        Font.Name = 'Arial'\r\n        Font.Style = []\r\n"
                "        ParentFont = False\r\n        Transparent = False\r\n"
                "        WordWrap = True\r\n"
                "        Size.Values = (\r\n          44.979166666666670000\r\n"
                "          10.583333333333330000\r\n          1283.229166666667000000\r\n"
                "          148.166666666666700000\r\n        )\r\n";
        if (p % 2)
            text += "        DataSource = dsMain\r\n        DataField = 'Column" +
                    std::to_string(p) + "'\r\n";
        else
            text += "        Caption = 'Libell\xE9 " + std::to_string(report) + "." + n + "." +
                    std::to_string(p) + "'\r\n";
        // Every fourth printable carries the application's own properties.
        if (p % 4 == 0)
            text += "        SynLigne = " + std::to_string(p) +
                    "\r\n        SynCritere = 0\r\n        NoRepeatValue = False\r\n";
        text += "      end\r\n";
    }
    return text + "    end\r\n";
}

// A report form of bands bands of printables printables each, as a binary
// form resource, and its unit.
std::pair<std::string, std::string> MakeReport(int report, int bands, int printables) {
    const std::string cls = "TRep" + std::to_string(report);
    std::string dfm = "object Rep" + std::to_string(report) + ": " + cls +
                      "\r\n  Left = 10\r\n  Top = 10\r\n  Caption = 'Report'\r\n"
                      "  object dsMain: TDataSource\r\n    DataSet = tblMain\r\n  end\r\n"
                      "  object tblMain: TTable\r\n    TableName = 'MAIN'\r\n  end\r\n"
                      "  object Report: TZorvane\r\n    DataSource = dsMain\r\n"
                      "    PaperSize = zvpA4\r\n    Left = 3\r\n    Top = 4\r\n";
    for (int b = 0; b < bands; ++b)
        dfm += Band(report, b, printables);
    dfm += "  end\r\nend\r\n";
    std::string pas = "unit Rep" + std::to_string(report) +
                      ";\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, Zorvan;\r\n\r\ntype\r\n  " + cls +
                      " = class(TForm)\r\n    Report: TZorvane;\r\n  end;\r\n\r\n"
                      "implementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";
    return {zv::ObjectTextToResource(dfm), pas};
}

struct Tree {
    std::size_t SmallestForm = SIZE_MAX;
    std::size_t LargestForm = 0;
};

// Sizes spread evenly over 20 to 270 KB; a band of 8 printables is about
// 3 KB of binary form.
Tree MakeTree(const fs::path& root) {
    Tree tree;
    for (int i = 0; i < Reports; ++i) {
        const fs::path folder = root / ("app" + std::to_string(i / 100));
        fs::create_directories(folder);
        const int bands = 7 + (i * 53) % 84;
        const auto [dfm, pas] = MakeReport(i, bands, 8);
        tree.SmallestForm = std::min(tree.SmallestForm, dfm.size());
        tree.LargestForm = std::max(tree.LargestForm, dfm.size());
        const std::string name = "Rep" + std::to_string(i);
        std::ofstream(folder / (name + ".dfm"), std::ios::binary) << dfm;
        std::ofstream(folder / (name + ".pas"), std::ios::binary) << pas;
    }
    return tree;
}

// Appended to a copy of the page: once it has loaded, the time it took, then
// a first search (which also reads every finding's text once), then a search
// typed letter by letter and some others, each timed to the end of the layout
// it causes; all written into the page for --dump-dom to show.
const char* Probe = R"(<script>
window.addEventListener('load', function () {
  document.body.offsetHeight;
  var open = performance.now(), search = document.getElementById('search'), times = [];
  function time(q) {
    var start = performance.now();
    search.value = q;
    search.dispatchEvent(new Event('input'));
    document.body.offsetHeight;
    return performance.now() - start;
  }
  var first = time('beforeprint');
  var typed = 'synligne', queries = [];
  for (var i = 1; i <= typed.length; i++) queries.push(typed.slice(0, i));
  queries.push('', 'rep5', 'libell', 'band7afterprint', 'nothing-matches-this', '');
  queries.forEach(function (q) { times.push(time(q)); });
  var worst = Math.max.apply(null, times);
  var out = document.createElement('pre');
  out.textContent = 'PROBE-RESULT ' + open.toFixed(0) + ' ' + first.toFixed(1) + ' ' +
      worst.toFixed(1) + ' ' +
      (times.reduce(function (a, b) { return a + b; }, 0) / times.length).toFixed(1) + ' [' +
      queries[times.indexOf(worst)] + '] ';
  document.body.appendChild(out);
});
</script>
)";

std::string Chromium() {
    for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(name, X_OK) == 0)
            return name;
    return {};
}

// Opens the page in headless Chromium three times and prints the best of
// each figure.
void MeasureInChromium(const fs::path& page, const fs::path& scratch) {
    const std::string chromium = Chromium();
    if (chromium.empty()) {
        std::printf("  no Chromium (apt-get install chromium): open and search times left out\n");
        return;
    }
    const fs::path probed = scratch / "probed.html";
    {
        std::ifstream in(page, std::ios::binary);
        std::ofstream out(probed, std::ios::binary);
        out << in.rdbuf() << Probe;
    }
    double open = 1e9, first = 1e9, worst = 1e9, mean = 1e9;
    std::string worstQuery;
    for (int run = 0; run < 3; ++run) {
        const std::string command = chromium +
                                    " --headless --no-sandbox --disable-gpu --user-data-dir=" +
                                    (scratch / "profile").string() + " --dump-dom 'file://" +
                                    probed.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return;
        std::string dom;
        char buffer[65536];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            dom.append(buffer, n);
        pclose(pipe);
        const std::size_t at = dom.rfind("PROBE-RESULT ");
        if (at == std::string::npos) {
            std::printf("  Chromium gave no result\n");
            return;
        }
        std::istringstream result(dom.substr(at + 13));
        double o = 0, f = 0, w = 0, m = 0;
        std::string query;
        result >> o >> f >> w >> m >> query;
        open = std::min(open, o);
        first = std::min(first, f);
        if (w < worst)
            worstQuery = query;
        worst = std::min(worst, w);
        mean = std::min(mean, m);
    }
    std::printf("  opens in headless Chromium in %.0f ms (goal: within 2000 ms)\n", open);
    std::printf("  first search (reads every finding once): %.1f ms\n", first);
    std::printf("  then each search: at most %.1f ms (for %s), %.1f ms on average (goal: within 50 "
                "ms)\n",
                worst, worstQuery.c_str(), mean);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path base =
        fs::temp_directory_path() / ("zv_report_page_bench_" + std::to_string(getpid()));
    fs::create_directories(base);
    if (argc > 1) {
        std::printf("%s: %.0f KB\n", argv[1], fs::file_size(argv[1]) / 1024.0);
        MeasureInChromium(argv[1], base);
        fs::remove_all(base);
        return 0;
    }
    const Tree tree = MakeTree(base / "tree");
    zv::MigrateOptions o;
    o.Paths = {(base / "tree").string()};
    o.Mode = zv::MigrateOptions::Output::OutFolder;
    o.OutDir = (base / "out").string();
    o.Jobs = std::max(1u, std::min(4u, static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN))));
    o.Quiet = true;
    std::ofstream devNull("/dev/null");
    zv::RunMigration(o, devNull, devNull, false);

    const fs::path page = base / "out" / "report.html";
    std::size_t findings = 0;
    {
        std::ifstream json(base / "out" / "report.json");
        for (std::string line; std::getline(json, line);)
            for (std::size_t at = line.find("\"severity\""); at != std::string::npos;
                 at = line.find("\"severity\"", at + 1))
                ++findings;
    }
    const double kb = fs::file_size(page) / 1024.0;
    std::printf("report page of %d reports (binary forms of %.0f to %.0f KB, %.0f findings a "
                "report on average):\n",
                Reports, tree.SmallestForm / 1024.0, tree.LargestForm / 1024.0,
                static_cast<double>(findings) / Reports);
    std::printf("  %.0f KB, %.1f KB a report (goal: at most 40 KB); report.json %.0f KB\n", kb,
                kb / Reports, fs::file_size(base / "out" / "report.json") / 1024.0);
    MeasureInChromium(page, base);
    // ZV_BENCH_KEEP=1 keeps the tree and the page for a closer look.
    if (std::getenv("ZV_BENCH_KEEP"))
        std::printf("  kept: %s\n", page.string().c_str());
    else
        fs::remove_all(base);
    return 0;
}
