/*
 * Builds the source tree that migration tests run on and gives them ways to run a conversion and
 * look at its result. MigrateTree writes the files and records in Expected what should become of
 * each form. Migrate runs a whole migration in this process, ConvertLikeConvert converts a single
 * pair, and ReadTree returns a folder as a map, so trees can be compared byte for byte.
 */
#include "migrate/migrate_tree.h"

#include "core/run.h"
#include "form/form_stream.h"
#include "migrate/migrate_window.h"
#include "migrate/migration.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::test {

namespace fs = std::filesystem;

namespace {

const char* PlainForm = "object Form1: TForm1\r\n  Caption = 'x'\r\nend\r\n";
const char* PlainUnit = "unit Form1;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms;\r\n\r\nend.\r\n";

const char* NewForm = "object NewRep: TNewRep\r\n  object Rep: TZorvan\r\n  end\r\nend\r\n";
const char* NewUnit =
    "unit NewRep;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms, Zorvax;\r\n\r\nend.\r\n";

// Holds an old report, but no unit is written beside it, so the missing unit is the reason it is
// skipped.
const char* OrphanForm = "object Orphan: TOrphan\r\n  object Rep: TZorvane\r\n  end\r\nend\r\n";

std::string Slurp(const fs::path& p) {
    // Binary mode keeps the CR LF line ends and the binary forms unchanged on Windows. A file that
    // does not open gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

std::string BrokenFormMessage(const std::string& root) {
    // The folder as discovery joins it, with the system's separator.
    return (fs::path(root) / "bad").string() +
           "/Broken.dfm: the form does not read: Invalid stream format; nothing was converted";
}

// Makes the folders on the way and replaces a file that exists, so a test can overwrite part of a
// finished tree. The stream is a temporary, closed at the end of its statement, and the bytes can
// be read at once.
void MigrateTree::Put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

MigrateTree::MigrateTree(const TempDir& dir) : Root(dir.File("src")) {
    const std::string salesForm = ReadFixture("cli/Sales.dfm");
    const std::string salesUnit = ReadFixture("cli/Sales.pas");
    Put(Root + "/text/Sales.dfm", salesForm);
    Put(Root + "/text/Sales.pas", salesUnit);
    // The same form in binary, two folders down, so one pair covers both the format and the depth.
    Put(Root + "/binary/deep/Sales.dfm", ObjectTextToResource(salesForm));
    Put(Root + "/binary/deep/Sales.pas", salesUnit);
    // Unit and form differ in the case of name and extension and must still be paired; Expected
    // uses the form's spelling.
    Put(Root + "/Mixed/ZVRUB.PAS", salesUnit);
    Put(Root + "/Mixed/zvrub.dfm", salesForm);
    Put(Root + "/done/NewRep.dfm", NewForm);
    Put(Root + "/done/NewRep.pas", NewUnit);
    Put(Root + "/plain/Form1.dfm", PlainForm);
    Put(Root + "/plain/Form1.pas", PlainUnit);
    // A unit without a form. Expected is keyed by form, so it has no entry for this file.
    Put(Root + "/plain/Lonely.pas", PlainUnit);
    Put(Root + "/orphan/Orphan.dfm", OrphanForm);
    // A descendant whose report is inherited: its conversion changes nothing.
    Put(Root + "/kept/Desc.dfm",
        "object Desc: TDesc\r\n  inherited Rep: TZorvane\r\n  end\r\nend\r\n");
    Put(Root + "/kept/Desc.pas", "unit Desc;\r\n\r\ninterface\r\n\r\nend.\r\n");
    // The unit beside it is a good one, so the failure comes from the form alone.
    Put(Root + "/bad/Broken.dfm", "\x01garbage");
    Put(Root + "/bad/Broken.pas", salesUnit);
    Expected = {{"Mixed/zvrub.dfm", "converted"},
                {"bad/Broken.dfm", "failed: " + BrokenFormMessage(Root)},
                {"binary/deep/Sales.dfm", "converted"},
                {"done/NewRep.dfm", "skipped: already Zorvane 3"},
                {"kept/Desc.dfm", "skipped: already Zorvane 3"},
                {"orphan/Orphan.dfm", "skipped: unit missing"},
                {"plain/Form1.dfm", "skipped: no Zorvane 1 report"},
                {"text/Sales.dfm", "converted"}};
}

std::map<std::string, std::string> ReadTree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = Slurp(e.path());
    return files;
}

ConvertedPair ConvertLikeConvert(const std::string& unitPath, const std::string& formPath,
                                 bool formAsText) {
    TempDir work;
    const std::string base = fs::path(unitPath).stem().string();
    // The pair is copied to a folder of its own, away from the files beside the source. Each
    // stream closes with its statement, so both copies are complete before the conversion reads
    // them.
    std::ofstream(work.File("in.pas"), std::ios::binary) << Slurp(unitPath);
    std::ofstream(work.File("in.dfm"), std::ios::binary) << Slurp(formPath);
    MigrateWindow win;
    win.Source = work.File("in");
    win.Dest = work.File(base);
    win.FormAsText = formAsText;
    ConversionContext ctx;
    // Any other outcome gives two empty strings, so a comparison with real output fails.
    if (btnConvertClick(ctx, win) != RunOutcome::Converted)
        return {};
    return {work.Read(base + ".pas"), work.Read(base + ".dfm")};
}

Outcome Migrate(const MigrateOptions& options) {
    std::ostringstream out, err;
    Outcome o;
    o.Code = RunMigration(options, out, err, false);
    o.Out = out.str();
    o.Err = err.str();
    return o;
}

} // namespace zv::test
