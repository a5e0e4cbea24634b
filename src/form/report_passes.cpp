// Report, data-source and band passes: the data-source map, the report
// component, the bands and groups that belong under it, and the bands.
#include "form/form_passes.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/form_text_lexer.h"
#include "form/preserve.h"
#include "form/tree_build.h"
#include "form/written_names.h"

namespace zv {

namespace {

// The tables below use only the old and new names, so the first two fields are left empty.
TEventRec Row(const char* oldName, const char* newName) {
    return {"", "", oldName, newName};
}

// First row whose old name equals name exactly, or none.
template <std::size_t N>
const TEventRec* FindRow(const std::array<TEventRec, N>& table, const std::string& name) {
    for (const TEventRec& row : table)
        if (row.OldName() == name)
            return &row;
    return nullptr;
}

} // namespace

// Two blanks of indentation and " = " are the layout that the passes write for body lines.
std::string PropertyLine(const std::string& name, const std::string& value) {
    return "  " + name + " = " + value;
}

std::string Unquoted(const std::string& value) {
    // A string of quoted runs and codes: its characters as they stand
    // between two quotes, codes spliced in, so that one that ends in a code
    // still reads once quoted again.
    stream::FormTextLexer lex(value);
    if (lex.Next() == stream::Token::String) {
        const std::u16string text = lex.StringValue();
        if (lex.Next() == stream::Token::End) {
            std::string out;
            out.reserve(text.size());
            for (const char16_t c : text) {
                if (c == u'\'')
                    out += "''";
                else if (c < 32 || c > 255)
                    out += "'#" + std::to_string(static_cast<unsigned>(c)) + "'";
                else
                    out += static_cast<char>(c);
            }
            return out;
        }
    }
    return Copy(value, 2, static_cast<long long>(value.size()) - 2);
}

// A report property without a row here is reported and deleted by ConvertReportNode. That function
// also recognises "Dataset" and "Page.PaperSize" by their new names, so a change to either has to
// be made in both places.
const std::array<TEventRec, 18> ReportPropTable{
    Row("OnNeedData", "OnNeedData"),
    Row("AfterPrint", "AfterPrint"),
    Row("BeforePrint", "BeforePrint"),
    Row("OnEndPage", "OnEndPage"),
    Row("OnStartPage", "OnStartPage"),
    Row("DataSource", "Dataset"),
    Row("ShowProgress", "ShowProgress"),
    Row("ReportTitle", "ReportTitle"),
    Row("Columns", "Page.Columns"),
    Row("Orientation", "Page.Orientation"),
    Row("PaperSize", "Page.PaperSize"),
    Row("PageFrame.Color", "Frame.Color"),
    Row("PageFrame.DrawBottom", "Frame.DrawBottom"),
    Row("PageFrame.DrawLeft", "Frame.DrawLeft"),
    Row("PageFrame.DrawRight", "Frame.DrawRight"),
    Row("PageFrame.DrawTop", "Frame.DrawTop"),
    Row("PageFrame.Style", "Frame.Style"),
    Row("PageFrame.Width", "Frame.Width"),
};

// These rows are tried before the kept callback, so a property listed here is converted whether or
// not lines are being preserved.
const std::array<TEventRec, 10> BandPropTable{
    Row("Height", "Height"),
    Row("BandType", "BandType"),
    Row("Color", "Color"),
    Row("ForceNewPage", "ForceNewPage"),
    Row("Frame.DrawTop", "Frame.DrawTop"),
    Row("Frame.DrawBottom", "Frame.DrawBottom"),
    Row("Frame.DrawLeft", "Frame.DrawLeft"),
    Row("Frame.DrawRight", "Frame.DrawRight"),
    Row("PageFrame.Style", "Frame.Style"),
    Row("PageFrame.Width", "Frame.Width"),
};

// Fills the name-to-data-set list that the report, printable and calculation passes look up, so it
// has to run before them.
void BuildDataSourceMap(ConversionContext& ctx) {
    ctx.FDataSources.Clear();
    for (TreeNode* n = ctx.Tree.NodeAt(0); n; n = n->Next()) {
        if (n->Kind != ckDataSource || n->Lines.Count() <= 1)
            continue;
        std::string dataSet;
        // Without a property line, line 1 is the closing "end": no data set.
        if (n->Lines.Count() > 2) {
            const std::string_view line = n->Lines[1];
            // Positions count from 1, and the 2 steps over the equals sign and the blank after it.
            // In "  DataSet = Table1" the sign is at 11, so copying starts at 13, the "T".
            dataSet = Copy(line, static_cast<long long>(Pos("=", line)) + 2, 99);
        }
        ctx.FDataSources.Add(std::string(n->Text) + "=" + dataSet);
    }
}

void ConvertReports(ConversionContext& ctx) {
    ctx.FReportNode = nullptr;
    ctx.FEarlierReportHandlers.clear();
    // The report converted last, whose handler names the table holds.
    std::string last;
    bool converted = false;
    for (TreeNode* n = ctx.Tree.NodeAt(0); n; n = n->Next()) {
        if (n->Kind != ckReport)
            continue;
        if (!ctx.FReportNode)
            ctx.FReportNode = n;
        if (n->Lines.Count() > 1) {
            // The next report empties the table: what the last one named is
            // kept for the unit.
            if (converted)
                for (std::size_t row = 0; row < ctx.EventTable.size(); ++row)
                    if (const std::string& name = ctx.EventTable[row].HandlerName; !name.empty())
                        ctx.FEarlierReportHandlers.push_back({row, last, name});
            converted = true;
            last = IdOf(ctx, n->Lines).Name;
            ConvertReportNode(ctx, n->Lines);
            // Every line that stays is one the table wrote.
            NoteWrittenLines(ctx, n);
        }
    }
}

void ConvertReportNode(ConversionContext& ctx, StringList& lines) {
    if (lines.Empty())
        return;
    const ComponentId id = IdOf(ctx, lines);
    lines[0] = ReplaceFirst(lines[0], "TZorvane", "TZorvan");
    for (TEventRec& row : ctx.EventTable)
        row.HandlerName.clear();
    VisitBodyLines(lines, [&](std::size_t i, Property p) {
        for (TEventRec& row : ctx.EventTable)
            if (row.EventName == p.Name)
                row.HandlerName = p.Value;
        const TEventRec* row = FindRow(ReportPropTable, p.Name);
        if (!row) {
            ReviewDroppedLine(ctx, id, SourceLineOf(lines, i), p);
            lines.Delete(i);
            return;
        }
        const Property old = p;
        const std::string& name = row->NewName();
        if (name == "Dataset")
            p.Value = ctx.FDataSources.Values(p.Value);
        // Only an old name loses the old prefix; a Zorvane 3 one stays.
        if (name == "Page.PaperSize") {
            if (SameTextCI(std::string_view(p.Value).substr(0, 3), "zvp"))
                p.Value = Copy(p.Value, 4, 99);
            else if (!p.Value.empty())
                AddFormFinding(ctx, Finding::Severity::Note, id, SourceLineOf(lines, i),
                               msg::ReviewPaperSizeKept, {id.Name, id.Class, p.Value});
        }
        if (p.Value.empty()) {
            if (name == "Dataset" && !old.Value.empty())
                AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(lines, i),
                               msg::ReviewUnresolvedDataSource,
                               {id.Name, id.Class, old.Name, old.Value});
            else
                ReviewDroppedLine(ctx, id, SourceLineOf(lines, i), old);
            lines.Delete(i);
        } else {
            lines[i] = PropertyLine(name, p.Value);
        }
    });
}

void MoveBandsToReport(ConversionContext& ctx) {
    TreeNode* report = ctx.FReportNode;
    if (!report)
        return;
    ComponentTree& tree = ctx.Tree;
    tree.MoveAsLastChild(report, tree.NodeAt(0));
    // The report is now the root's last child, so every node before it in
    // pre-order lies outside it and the walk ends on it. What another report
    // holds stays in that report: it prints there.
    TreeNode* current = tree.NodeAt(1);
    while (current && current != report) {
        TreeNode* next;
        if (current->Kind == ckReport) {
            next = current->NextAfterSubtree();
        } else if (current->Kind == ckBand || current->Kind == ckGroup) {
            next = current->NextAfterSubtree();
            tree.MoveAsLastChild(current, report);
        } else {
            next = current->Next();
        }
        current = next;
    }
}

void ConvertBands(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckBand || n->Lines.Count() <= 1)
            continue;
        ComponentId id;
        ConvertBandNode(
            n->Lines,
            [&](std::size_t i, const Property& p) {
                if (id.Name.empty())
                    id = IdOf(ctx, n->Lines);
                ReviewDroppedHandler(ctx, id, SourceLineOf(n->Lines, i), p);
            },
            [&](std::size_t i, const Property& p) {
                return KeepBandLine(ctx, n, SourceLineOf(n->Lines, i), p);
            });
        // The table wrote what stays, or --preserve kept it.
        NoteWrittenLines(ctx, n);
    }
}

// Either callback may be empty. Without a kept callback, each line that has no table row is
// deleted; without a dropped one, this happens unreported.
void ConvertBandNode(StringList& lines, const DroppedLine& dropped, const KeptLine& kept) {
    VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
        if (const TEventRec* row = FindRow(BandPropTable, p.Name)) {
            lines[i] = PropertyLine(row->NewName(), p.Value);
        } else if (!kept || !kept(i, p)) {
            // Called before the delete, while index i still refers to the line being reported.
            if (dropped)
                dropped(i, p);
            lines.Delete(i);
        }
    });
}

} // namespace zv
