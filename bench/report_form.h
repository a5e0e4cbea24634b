/*
 * Builds the text of a form and its matching Pascal unit in memory and writes such texts to disk
 * byte for byte. MakeForm grows the parts of the form text in separate strings while it collects a
 * field declaration for each component, then joins them, so form and unit name the same
 * components. The result depends on the component count alone, which makes runs comparable.
 * Nothing is shared between calls, and the folder for a file must exist before it is written.
 */
#pragma once

// Generated report forms for the benchmarks: a Zorvane 1 unit and its form
// text of a given number of components.
#include <filesystem>
#include <fstream>
#include <string>

namespace zv::bench {

struct Form {
    std::string dfm;
    std::string pas;
};

// A report form of about `components` components, in blocks of ten: a band
// with three printables and a calculation, a group with its header band and
// the band's label, and a detail link with its sub-detail band. Half of the
// bands and groups lie outside the report, in a panel, to be moved.
inline Form MakeForm(int components) {
    std::string dfm, fields;
    // Called for each component beside its object text, so that the unit declares what the form
    // holds. The lines gather in fields until the unit is put together at the end.
    auto field = [&](const std::string& name, const std::string& cls) {
        fields += "    " + name + ": " + cls + ";\r\n";
    };
    dfm += "object BenchForm: TBenchForm\r\n  Left = 10\r\n  Caption = 'Bench'\r\n";
    dfm += "  object dsMain: TDataSource\r\n    DataSet = tblMain\r\n  end\r\n";
    dfm += "  object tblMain: TTable\r\n    TableName = 'MAIN'\r\n  end\r\n";
    field("dsMain", "TDataSource");
    field("tblMain", "TTable");
    std::string inReport, inPanel, links;
    // Rounds down: 100 gives 10 blocks and so does 105, while fewer than 10 gives none. The data
    // source, table, panel and report come on top, so 100 yields 104 components inside the form.
    const int blocks = components / 10;
    for (int b = 0; b < blocks; ++b) {
        const std::string n = std::to_string(b);
        // Even blocks go into the report and odd ones into the panel: of 10 blocks, 0, 2, 4, 6 and
        // 8 are in the report. It is a reference, so the appends below reach the chosen string.
        std::string& home = (b % 2 == 0) ? inReport : inPanel;
        const std::string pad = "    ";
        home += pad + "object Band" + n + ": TZVBand\r\n" + pad + "  Left = 1\r\n" + pad +
                "  Height = 20\r\n" + pad + "  BandType = rbDetail\r\n" + pad +
                "  Frame.DrawTop = True\r\n";
        home += pad + "  object Label" + n + ": TZVLabel\r\n" + pad +
                "    Alignment = taRightJustify\r\n" + pad + "    Caption = 'Amount'\r\n" + pad +
                "    Visible = False\r\n" + pad + "  end\r\n";
        home += pad + "  object Text" + n + ": TZVDBText\r\n" + pad +
                "    DataSource = dsMain\r\n" + pad + "    DataField = 'Name'\r\n" + pad +
                "    TabStop = True\r\n" + pad + "  end\r\n";
        home += pad + "  object Shape" + n + ": TZVShape\r\n" + pad + "    Width = 5\r\n" + pad +
                "  end\r\n";
        home += pad + "  object Calc" + n + ": TZVDBCalc\r\n" + pad +
                "    DataSource = dsMain\r\n" + pad + "    DataField = 'Amount'\r\n" + pad +
                "    Operation = zvcSUM\r\n" + pad + "  end\r\n";
        home += pad + "end\r\n";
        home += pad + "object Header" + n + ": TZVBand\r\n" + pad + "  Height = 18\r\n" + pad +
                "  BandType = rbGroupHeader\r\n" + pad + "  object HeaderLabel" + n +
                ": TZVLabel\r\n" + pad + "    Caption = 'Group'\r\n" + pad + "  end\r\n" + pad +
                "end\r\n";
        // Names its header band, which stands in the same container just before it. The key field
        // carries the block number and so differs from group to group.
        home += pad + "object Group" + n + ": TZVGroup\r\n" + pad + "  Level = 1\r\n" + pad +
                "  HeaderBand = Header" + n + "\r\n" + pad + "  DataSource = dsMain\r\n" + pad +
                "  DataField = 'Key" + n + "'\r\n" + pad + "  OnNeedData = GroupNeedData\r\n" +
                pad + "end\r\n";
        home += pad + "object Sub" + n + ": TZVBand\r\n" + pad + "  Height = 16\r\n" + pad +
                "  BandType = rbSubDetail\r\n" + pad + "end\r\n";
        // Links are kept apart because they belong to the form itself, not to the report or the
        // panel. They are written last, after the sub-detail bands they name.
        links += "  object Link" + n + ": TZVDetailLink\r\n    DataSource = dsMain\r\n" +
                 "    DetailBand = Sub" + n + "\r\n    Master = Report\r\n" +
                 "    PrintBefore = False\r\n  end\r\n";
        // Must list the same ten names as the objects above. A component added to the block needs
        // its prefix here too, and the division by ten changed.
        for (const char* prefix : {"Band", "Label", "Text", "Shape", "Calc", "Header",
                                   "HeaderLabel", "Group", "Sub", "Link"})
            field(prefix + n, "TComponent");
    }
    // The panel comes before the report, so a reader of the form meets the bands outside the
    // report first.
    dfm += "  object Panel: TPanel\r\n" + inPanel + "  end\r\n";
    dfm += "  object Report: TZorvane\r\n    DataSource = dsMain\r\n    PaperSize = zvpA4\r\n"
           "    OnNeedData = ReportNeedData\r\n    Left = 3\r\n" +
           inReport + "  end\r\n";
    dfm += links + "end\r\n";
    field("Panel", "TPanel");
    field("Report", "TZorvane");

    std::string pas = "unit BenchForm;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, Zorvan;\r\n\r\n"
                      "type\r\n  TBenchForm = class(TForm)\r\n" +
                      fields +
                      "    procedure ReportNeedData(var MoreData: Boolean);\r\n"
                      "  end;\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\n"
                      "procedure TBenchForm.ReportNeedData(var MoreData: Boolean);\r\n"
                      "begin\r\nend;\r\n\r\nend.\r\n";
    return {dfm, pas};
}

// Binary mode keeps the CRLF line ends as they are on every platform. The stream is a temporary,
// so the file is closed by the time the function returns.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace zv::bench
