/*
 * Builds form text and matching Pascal units in memory and writes them as pairs of files, the same
 * tree for the same number of pairs. MakeRealShapedTree drives it: for each pair it fills a fresh
 * Writer, whose blocks add to the form, the class fields and the handlers together, then has Unit
 * assemble the source and WritePair store both files. One Random is passed by reference through
 * all of this, so each draw depends on the draws before it, and adding or moving one changes
 * everything generated later. Unit must run after the blocks, since it reads what they collected.
 */
#pragma once

// A generated codebase shaped like the ones users migrate: one report pair a
// folder, most forms binary and 20 to 270 KB, with what real forms give the
// conversion to do (properties Zorvane 3 lacks, band handlers, detail links,
// groups); a third of the descendants of one large text base form with a
// large unit; and a third of the pairs already Zorvane 3, which a migration
// still reads and classifies.
#include "form/form_stream.h"

#include "report_form.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace zv::bench {

// WritePair adds to Pairs and Bytes as it writes, while MakeRealShapedTree counts Zorvane1 itself,
// since only it knows which kind of form it made.
struct TreeShape {
    int Pairs = 0;    // pairs written, base form included
    int Zorvane1 = 0; // pairs a migration converts
    // Sizes as stored, so a binary form counts with its size after conversion, not that of its
    // text.
    std::uintmax_t Bytes = 0;
};

namespace real_shaped {

// Deterministic, so that every run of a benchmark sees the same tree.
class Random {
  public:
    // The state must not be zero, because the shifts and xors in Next would then return zero for
    // ever. The added 1 keeps seed 0 clear of that. The arithmetic wraps at 32 bits, which is well
    // defined for unsigned values.
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        // A xorshift step: each line can be undone, so a state other than zero never turns into
        // zero.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Both ends are included: Between(6, 12) takes the remainder by 7, 0 to 6, and adds it to 6.
    // high must not be below low; with high one less than low it would divide by zero.
    int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }

  private:
    std::uint32_t state_;
};

inline std::string N(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

// The text of a form and its unit, grown block by block to a size.
struct Writer {
    // Four texts that grow side by side: dfm is the form, fields and handlers go into the class
    // declaration, and code holds the handler bodies for the implementation part. A component
    // added to dfm needs its Field call too, or the unit would not declare it.
    std::string dfm, fields, handlers, code;
    // Must be set before the first block is added, as it is read while the text is being written.
    bool vendor = false;

    void Field(const std::string& name, const std::string& cls) {
        fields += "    " + name + ": " + cls + ";\r\n";
    }
    void Handler(const std::string& cls, const std::string& name, const std::string& params,
                 const std::string& body) {
        // Declares the method in the class and writes its implementation in one go, so the two
        // signatures always agree. The body has to end with its own line break, because "end;"
        // follows it directly.
        handlers += "    procedure " + name + params + ";\r\n";
        code += "procedure " + cls + "." + name + params + ";\r\nbegin\r\n" + body + "end;\r\n\r\n";
    }

    // A printable with the properties a form designer writes, and the
    // vendor's own where the form was written against its copy.
    void Printable(const std::string& pad, const std::string& name, const char* cls, int top,
                   const std::string& value) {
        // The one number top gives both coordinates: 60 becomes Left 68 and Top 20. The remainder
        // by 40 keeps the component's top within a detail band's height of 40.
        dfm += pad + "object " + name + ": " + cls + "\r\n" + pad +
               "  Left = " + std::to_string(8 + top % 600) + "\r\n" + pad +
               "  Top = " + std::to_string(top % 40) + "\r\n" + pad + "  Width = 120\r\n" + pad +
               "  Height = 14\r\n";
        if (vendor)
            dfm += pad + "  SynLigne = 0\r\n" + pad + "  NoRepeatValue = False\r\n";
        // Compared as a string because cls is a pointer, and == on two pointers would compare
        // addresses. The value goes between quotes as it is, so it must not contain a quote
        // itself.
        if (std::string(cls) == "TZVLabel")
            dfm += pad + "  Caption = '" + value + "'\r\n";
        else
            dfm += pad + "  DataSource = SPrinc\r\n" + pad + "  DataField = '" + value + "'\r\n";
        dfm += pad + "  AlignToBand = False\r\n" + pad + "  Font.Charset = DEFAULT_CHARSET\r\n" +
               pad + "  Font.Color = clBlack\r\n" + pad + "  Font.Height = -11\r\n" + pad +
               "  Font.Name = 'Arial'\r\n" + pad + "  Font.Style = []\r\n" + pad +
               "  ParentFont = False\r\n";
        if (vendor)
            dfm += pad + "  SynColGroup = 0\r\n" + pad + "  SynTitreCol = False\r\n" + pad +
                   "  SynCritere = 0\r\n";
        dfm += pad + "  Frame.DrawTop = False\r\n" + pad + "  Frame.DrawBottom = False\r\n" + pad +
               "  Frame.DrawLeft = False\r\n" + pad + "  Frame.DrawRight = False\r\n" + pad +
               "end\r\n";
        Field(name, cls);
    }

    // A band of printables with a handler, then now and then a group with
    // its header band, a detail link with its band, or a line of the vendor.
    void Block(const std::string& cls, int b, Random& random, std::string& links) {
        // The block number b makes the component names unique within a form and also decides which
        // extras the block gets. The remainders overlap: block 5 has both a group and a detail
        // link, and block 17 has the vendor's line as well.
        const std::string pad = "    ";
        const std::string band = N("BDetail", b);
        dfm += pad + "object " + band + ": TZVBand\r\n" + pad + "  Left = 1\r\n" + pad +
               "  Top = " + std::to_string(1 + 40 * b) + "\r\n" + pad + "  Width = 1511\r\n" + pad +
               "  Height = 40\r\n" + pad + "  BeforePrint = " + band + "BeforePrint\r\n" + pad +
               "  Align = alTop\r\n" + pad + "  BandType = rbDetail\r\n" + pad +
               "  Color = clWhite\r\n" + pad + "  ForceNewPage = False\r\n" + pad +
               "  Frame.DrawTop = True\r\n" + pad + "  Ruler = zvrCmV\r\n";
        Field(band, "TZVBand");
        // The handler uses E_DEBIT and TLib with the block's number, which the loop below creates
        // as printables 1 and 0. There must therefore be at least two printables; the draw gives 6
        // or more.
        Handler(cls, band + "BeforePrint", "(var PrintBand: Boolean)",
                "  PrintBand := " + N("E_DEBIT", b) + ".Visible;\r\n  " + N("TLib", b) +
                    ".Caption := 'Total';\r\n");
        const int printables = random.Between(6, 12);
        for (int p = 0; p < printables; ++p) {
            const std::string id = std::to_string(b) + "_" + std::to_string(p);
            // Every third printable is a label and the rest are data fields. With 7 printables, 0,
            // 3 and 6 are labels and 1, 2, 4 and 5 are fields.
            if (p % 3 == 0)
                Printable(pad + "  ", p == 0 ? N("TLib", b) : "TLib" + id, "TZVLabel", 20 * p,
                          "Libelle " + id);
            else
                Printable(pad + "  ", p == 1 ? N("E_DEBIT", b) : "E_" + id, "TZVDBText", 20 * p,
                          "E_FIELD" + std::to_string(p));
        }
        // Written before the band's "end", so the line becomes a child of the band.
        if (vendor && b % 5 == 2) {
            dfm += pad + "  object " + N("Ligne", b) + ": TZVLigne\r\n" + pad + "    Left = 0\r\n" +
                   pad + "    Top = 38\r\n" + pad + "    Width = 1500\r\n" + pad +
                   "    Epaisseur = 1\r\n" + pad + "  end\r\n";
            Field(N("Ligne", b), "TZVLigne");
        }
        dfm += pad + "end\r\n";
        if (b % 4 == 1) {
            const std::string header = N("BEntete", b), group = N("GPiece", b);
            dfm += pad + "object " + header + ": TZVBand\r\n" + pad + "  Height = 18\r\n" + pad +
                   "  BandType = rbGroupHeader\r\n" + pad + "  Frame.DrawBottom = True\r\n";
            Printable(pad + "  ", N("TEntete", b), "TZVLabel", 0, "Piece");
            dfm += pad + "end\r\n";
            // Groups and detail links belong to the form itself, not to the panel that holds the
            // bands. They are gathered in links, and the caller appends them once the panel is
            // closed; written into dfm here they would end up inside the panel.
            links += "  object " + group + ": TZVGroup\r\n    DataSource = SPrinc\r\n" +
                     "    DataField = 'E_NUMEROPIECE" + std::to_string(b) + "'\r\n" +
                     "    HeaderBand = " + header + "\r\n    Level = 0\r\n    Left = 420\r\n" +
                     "    Top = " + std::to_string(62 + b) + "\r\n  end\r\n";
            Field(header, "TZVBand");
            Field(group, "TZVGroup");
        }
        // The detail band goes into the panel like the others, while its link waits in links and
        // refers to the band and to the report ZVP by name.
        if (b % 3 == 2) {
            const std::string sub = N("BSub", b), link = N("ZVDL", b);
            dfm += pad + "object " + sub + ": TZVBand\r\n" + pad + "  Height = 16\r\n" + pad +
                   "  BandType = rbSubDetail\r\n";
            Printable(pad + "  ", N("Y_LIB", b), "TZVDBText", 0, "Y_LIBELLE");
            dfm += pad + "end\r\n";
            links += "  object " + link + ": TZVDetailLink\r\n    OnNeedData = " + link +
                     "NeedData\r\n    DataSource = SPrinc\r\n    DetailBand = " + sub +
                     "\r\n    Master = ZVP\r\n    PrintBefore = False\r\n    Left = 611\r\n" +
                     "    Top = " + std::to_string(142 + b) + "\r\n  end\r\n";
            Field(sub, "TZVBand");
            Field(link, "TZVDetailLink");
            Handler(cls, link + "NeedData", "(var MoreData: Boolean)",
                    "  MoreData := not SPrinc.DataSet.EOF;\r\n  " + link +
                        ".PrintBefore := False;\r\n");
        }
    }

    // Expects dfm to hold the form's opening lines already and leaves the form open, so the caller
    // must add the last "end".
    void Body(const std::string& cls, std::size_t textBytes, Random& random) {
        std::string links;
        dfm += "  object Panel1: TPanel\r\n    Left = 0\r\n    Top = -1146\r\n"
               "    Width = 1513\r\n    Height = 473\r\n    Visible = False\r\n";
        Field("Panel1", "TPanel");
        // The size is checked between blocks, so the text goes past textBytes by up to one block,
        // and then by the links and data components added after the loop. The opening lines count
        // towards the size.
        for (int b = 0; dfm.size() < textBytes; ++b)
            Block(cls, b, random, links);
        dfm += "  end\r\n";
        dfm += "  object ZVP: TZorvane\r\n    DataSource = SPrinc\r\n    Columns = 1\r\n"
               "    Orientation = poLandscape\r\n    PaperSize = zvpA4\r\n"
               "    ReportTitle = 'Brouillard'\r\n    OnNeedData = ZVPNeedData\r\n"
               "    BeforePrint = ZVPBeforePrint\r\n    Left = 649\r\n    Top = 62\r\n";
        if (vendor)
            dfm += "    Matricielle = False\r\n";
        // The first "end" closes the report; the collected links then follow at form level.
        dfm += "  end\r\n" + links +
               "  object SPrinc: TDataSource\r\n    DataSet = QPrinc\r\n    Left = 20\r\n"
               "  end\r\n  object QPrinc: TQuery\r\n    DatabaseName = 'SOC'\r\n"
               "    SQL.Strings = (\r\n      'SELECT * FROM ECRITURE'\r\n"
               "      'ORDER BY E_JOURNAL, E_NUMEROPIECE')\r\n    Left = 40\r\n  end\r\n";
        Field("ZVP", "TZorvane");
        Field("SPrinc", "TDataSource");
        Field("QPrinc", "TQuery");
        Handler(cls, "ZVPNeedData", "(var MoreData: Boolean)", "  MoreData := not QPrinc.EOF;\r\n");
        Handler(cls, "ZVPBeforePrint", "(var PrintReport: Boolean)",
                "  ZVP.ReportTitle := 'Brouillard';\r\n");
    }

    std::string Unit(const std::string& name, const std::string& cls, const std::string& parent,
                     const char* library, std::size_t codeBytes) const {
        // Fields come before methods, as Delphi requires within a section of a class. InitDivers
        // is declared here and always gets a body below, even when that body stays empty.
        std::string pas = "unit " + name +
                          ";\r\n\r\ninterface\r\n\r\nuses\r\n  Windows, SysUtils, Classes, "
                          "Graphics, Controls, Forms,\r\n  " +
                          library + ", StdCtrls, ExtCtrls, DB, DBTables;\r\n\r\ntype\r\n  " + cls +
                          " = class(" + parent + ")\r\n" + fields + handlers +
                          "  private\r\n    procedure InitDivers;\r\n  end;\r\n\r\nvar\r\n  F" +
                          name + ": " + cls + ";\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\n" +
                          code;
        // Code of the application's own, as most of a real unit is.
        pas += "procedure " + cls + ".InitDivers;\r\nvar\r\n  I, Total: Integer;\r\nbegin\r\n";
        for (int i = 0; pas.size() < codeBytes; ++i)
            pas += "  if QPrinc.FieldByName('E_FIELD" + std::to_string(i % 97) +
                   "').AsFloat > 0 then\r\n    Total := Total + " + std::to_string(i) +
                   "\r\n  else\r\n    Total := Total - I; { balance of line " + std::to_string(i) +
                   " }\r\n";
        pas += "end;\r\n\r\nend.\r\n";
        return pas;
    }
};

inline void WritePair(const std::filesystem::path& folder, const std::string& name,
                      const std::string& dfm, const std::string& pas, bool binary,
                      TreeShape& shape) {
    std::filesystem::create_directories(folder);
    // The writer always produces text; a binary form is that text converted to a resource at the
    // last moment.
    const std::string form = binary ? ObjectTextToResource(dfm) : dfm;
    WriteFile(folder / (name + ".dfm"), form);
    WriteFile(folder / (name + ".pas"), pas);
    shape.Bytes += form.size() + pas.size();
    ++shape.Pairs;
}

// Sizes skewed to the small end, as real forms are: 20 to 270 KB.
inline std::size_t FormBytes(Random& random) {
    // Taking the smaller of two even draws favours small sizes: about three in four fall in the
    // lower half of the range, below 145 KB.
    const int a = random.Between(20, 270), b = random.Between(20, 270);
    return static_cast<std::size_t>(a < b ? a : b) * 1024;
}

} // namespace real_shaped

// pairs pairs under root, one a folder: the base form, then in turns a
// descendant of it, a plain Zorvane 1 form and a Zorvane 3 one.
inline TreeShape MakeRealShapedTree(const std::filesystem::path& root, int pairs) {
    using namespace real_shaped;
    TreeShape shape;
    // A fixed seed, drawn from in pair order, so a tree of 50 pairs equals the first 50 pairs of a
    // tree of 150.
    Random random(7);
    {
        // The base form is written whatever pairs says, since the descendants name its class
        // TFBase as their parent. It stays text and takes the first of the pairs, which is why the
        // loop below starts at 1.
        Writer base;
        base.vendor = true;
        base.dfm = "object FBase: TFBase\r\n  Left = 280\r\n  Top = 88\r\n  Width = 912\r\n"
                   "  Height = 605\r\n  Caption = 'Edition'\r\n  PixelsPerInch = 96\r\n";
        base.Body("TFBase", 80 * 1024, random);
        base.dfm += "end\r\n";
        WritePair(root / "base", "ZVBase", base.dfm,
                  base.Unit("ZVBase", "TFBase", "TForm", "HZorvRP", 190 * 1024), false, shape);
        ++shape.Zorvane1;
    }
    for (int i = 1; i < pairs; ++i) {
        const std::string name = N("ZVRep", i), cls = N("TFRep", i);
        const std::filesystem::path folder = root / N("rep", i);
        Writer w;
        // Every fourth form does without the vendor's properties: pair 4 is such a descendant and
        // pair 8 such a form of its own. For the Zorvane 3 forms the flag has no effect, as they
        // use none of the methods that read it.
        w.vendor = i % 4 != 0;
        switch (i % 3) {
        case 1: { // a descendant of the base form
            // Overrides the title of the inherited report and closes it, then leaves the inherited
            // panel open so that the new bands are added inside it.
            w.dfm = "inherited " + name + ": " + cls + "\r\n  Caption = 'Edition " +
                    std::to_string(i) +
                    "'\r\n  inherited ZVP: TZorvane\r\n    ReportTitle = 'Edition " +
                    std::to_string(i) + "'\r\n  end\r\n  inherited Panel1: TPanel\r\n";
            const std::size_t size = FormBytes(random) / 2;
            std::string links;
            // Numbering starts at 100 to stay clear of the base form's blocks, which count from 0
            // and reach its 80 KB long before 100. A component name already used by the ancestor
            // would clash in the descendant.
            for (int b = 100; w.dfm.size() < size; ++b)
                w.Block(cls, b, random, links);
            // Closes the panel, adds the links at form level and then closes the form.
            w.dfm += "  end\r\n" + links + "end\r\n";
            WritePair(folder, name, w.dfm, w.Unit(name, cls, "TFBase", "HZorvRP", 60 * 1024), true,
                      shape);
            ++shape.Zorvane1;
            break;
        }
        case 2: { // a report form of its own
            w.dfm = "object " + name + ": " + cls +
                    "\r\n  Left = 280\r\n  Top = 88\r\n  Caption = 'Liste'\r\n";
            // The size is doubled because it is measured in text, and the binary form made from it
            // is smaller. About one form in ten stays text by the draw below and keeps the full
            // doubled size.
            w.Body(cls, 2 * FormBytes(random), random);
            w.dfm += "end\r\n";
            WritePair(folder, name, w.dfm,
                      w.Unit(name, cls, "TForm", w.vendor ? "HZorvRP" : "Zorvan", 50 * 1024),
                      random.Between(0, 9) != 0, shape);
            ++shape.Zorvane1;
            break;
        }
        default: { // already Zorvane 3: read, classified and left alone
            // The bands sit inside the report component here, not in a panel beside it, so the
            // report stays open until all of them are written.
            w.dfm = "object " + name + ": " + cls + "\r\n  Left = 280\r\n  Top = 88\r\n" +
                    "  object ZVP: TZorvan\r\n    Left = 8\r\n    Top = 8\r\n" +
                    "    Width = 794\r\n    Height = 1123\r\n    ReportTitle = 'Liste'\r\n";
            const std::size_t size = FormBytes(random);
            for (int b = 0; w.dfm.size() < size; ++b) {
                w.dfm += "    object " + N("DetailBand", b) + ": TZVBand\r\n      Left = 38\r\n" +
                         "      Top = " + std::to_string(38 + 20 * b) +
                         "\r\n      Height = 20\r\n      BandType = rbDetail\r\n";
                // Eight fields a band, numbered from ten times the band's number: band 3 has 30 to
                // 37 and band 4 starts at 40, so no name occurs twice.
                for (int p = 0; p < 8; ++p)
                    w.dfm += "      object " + N("ZVDBText", 10 * b + p) +
                             ": TZVDBText\r\n        Left = " + std::to_string(8 + 90 * p) +
                             "\r\n        Width = 80\r\n        DataSet = QPrinc\r\n" +
                             "        DataField = 'FIELD" + std::to_string(p) + "'\r\n" +
                             "        FontSize = 10\r\n      end\r\n";
                w.dfm += "    end\r\n";
            }
            w.dfm += "  end\r\nend\r\n";
            // Counted as a pair but not in Zorvane1. Of 150 pairs, 49 are of this kind, which
            // leaves 101 to convert, the base form included.
            WritePair(folder, name, w.dfm, w.Unit(name, cls, "TForm", "Zorvax", 20 * 1024), true,
                      shape);
            break;
        }
        }
    }
    return shape;
}

} // namespace zv::bench
