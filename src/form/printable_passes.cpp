// Printable, calculation and image passes.
#include "form/form_passes.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/own_expression.h"
#include "form/preserve.h"
#include "form/written_names.h"

namespace zv {

// Names are compared as views, which a size that differs ends at once.
using namespace std::string_view_literals;

namespace {

// With e as "Orders.Total", "zvcAVERAGE" gives "AVE(Orders.Total)". COUNT takes no argument and
// drops e; an empty or unlisted operation returns e unchanged.
std::string ApplyOperation(const std::string& operation, const std::string& e) {
    if (operation == "zvcCOUNT")
        return "COUNT";
    if (operation == "zvcSUM")
        return "SUM(" + e + ")";
    if (operation == "zvcMIN")
        return "MIN(" + e + ")";
    if (operation == "zvcMAX")
        return "MAX(" + e + ")";
    if (operation == "zvcAVERAGE")
        return "AVE(" + e + ")";
    return e;
}

} // namespace

// Rewrites each printable's lines in place, then makes a second pass for AutoSize, because right
// justification is only known once all body lines have been seen.
void ConvertPrintables(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckPrintable || n->Lines.Count() <= 1)
            continue;
        StringList& lines = n->Lines;
        bool rightJustify = false;
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "Visible"sv) {
                lines[i] = PropertyLine("Enabled", p.Value);
                NoteWritten(ctx, n, "Enabled");
            }
            // Looks at the value alone, whichever property carries it.
            if (p.Value == "taRightJustify"sv)
                rightJustify = true;
            if (p.Name == "DataSource"sv) {
                std::string dataSet = ctx.FDataSources.Values(p.Value);
                // Empty also covers a data source that is in the map without a data set, since
                // BuildDataSourceMap stores that one as "Name=".
                if (dataSet.empty()) {
                    const ComponentId id = IdOf(ctx, lines);
                    // The finding comes before the deletion, as afterwards index i would no longer
                    // stand for this line.
                    AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(lines, i),
                                   msg::ReviewUnresolvedDataSource,
                                   {id.Name, id.Class, p.Name, p.Value});
                    lines.Delete(i);
                } else {
                    lines[i] = PropertyLine("Dataset", dataSet);
                    NoteWritten(ctx, n, "Dataset");
                }
            }
            if (p.Name == "TabStop"sv) {
                ReviewDroppedLine(ctx, IdOf(ctx, lines), SourceLineOf(lines, i), p);
                lines.Delete(i);
            }
        });
        if (!rightJustify)
            continue;
        // Noted ahead of the search, because both outcomes below leave an AutoSize line in the
        // node.
        NoteWritten(ctx, n, "AutoSize");
        // The lowest AutoSize line, if any, switches automatic sizing off.
        bool found = false;
        // The test compares i before lowering it, so with five lines the body sees 3, 2 and 1: the
        // closing "end" and the opening line are skipped, and i never wraps below zero.
        for (std::size_t i = lines.Count() - 1; !found && i-- > 1;) {
            if (SplitProperty(lines[i]).Name == "AutoSize") {
                lines[i] = "  AutoSize = False";
                found = true;
            }
        }
        if (!found)
            lines.Insert(1, "  AutoSize = False");
    }
}

// Folds Operation, DataField and DataSource into one expression line, which takes the place of the
// DataSource line.
void ConvertCalcs(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckCalc || n->Lines.Count() <= 1)
            continue;
        StringList& lines = n->Lines;
        lines[0] = ReplaceFirst(lines[0], "TZVDBCalc", "TZVExpr");
        // Only the node's own lines make its expression: one taken from the
        // calculation before it would name another component's field.
        const OwnExpressionLines own = FindOwnExpressionLines(lines);
        // Settled before the visit, which deletes Operation and DataField lines that the
        // expression still depends on.
        const bool make = own.Make(true);
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            const bool used = p.Name == "Operation"sv || p.Name == "DataField"sv;
            if (p.Name == "DataSource"sv && make) {
                std::string field = own.FieldText();
                // With field Total, data set Orders and "zvcSUM" the line reads expression =
                // 'SUM(Orders.Total)'. An unresolved data source leaves the field without a
                // prefix.
                if (std::string dataSet = ctx.FDataSources.Values(p.Value); !dataSet.empty())
                    field = dataSet + "." + field;
                const std::string operation = own.Operation ? own.Operation->Value : "";
                lines[i] = "  expression = '" + ApplyOperation(operation, field) + "'";
                NoteWritten(ctx, n, "Expression");
            } else if (used || p.Name == "DataSource"sv) {
                // When an expression is made, these lines live on in it and go silently; otherwise
                // each is reported before it is deleted.
                if (!make)
                    ReviewUnusedExpressionLine(ctx, IdOf(ctx, lines), SourceLineOf(lines, i), p,
                                               own);
                lines.Delete(i);
            } else if (KeepCalcLine(ctx, n, i, p)) {
                NoteWritten(ctx, n, "Mask");
            }
        });
    }
}

void ConvertImages(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckImage || n->Lines.Count() <= 1)
            continue;
        // Only an image directly under a band is converted; one nested deeper or placed elsewhere
        // keeps its class and is not added to FBandImages.
        if (!n->Parent() || n->Parent()->Kind != ckBand)
            continue;
        ctx.FBandImages.Add(ObjectNameOf(n->Lines[0]));
        n->Lines[0] = ReplaceFirst(n->Lines[0], "TImage", "TZVImage");
    }
}

} // namespace zv
