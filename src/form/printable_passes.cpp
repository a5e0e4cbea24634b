// Printable, calculation and image passes.
#include "form/form_passes.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"
#include "form/preserve.h"

namespace zv {

namespace {

// COUNT stands alone, without the field it was given. An empty or unlisted operation returns the
// expression as it came, so "Orders.Amount" with zvcSUM gives "SUM(Orders.Amount)" and with no
// operation stays "Orders.Amount".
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

// Needs BuildDataSourceMap to have run, since data sources are replaced by the data sets found
// there. The body lines are rewritten first and automatic sizing is settled afterwards, because
// right justification is only known once the whole node has been visited.
void ConvertPrintables(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckPrintable || n->Lines.Count() <= 1)
            continue;
        StringList& lines = n->Lines;
        bool rightJustify = false;
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "Visible")
                lines[i] = PropertyLine("Enabled", p.Value);
            // Tests the value alone, so it is independent of the property's name and of the
            // rewrites around it.
            if (p.Value == "taRightJustify")
                rightJustify = true;
            if (p.Name == "DataSource") {
                std::string dataSet = ctx.FDataSources.Values(p.Value);
                // An empty result means that the map has no data set for this source. The finding
                // is made before the delete because it needs the line's source number.
                if (dataSet.empty()) {
                    const ComponentId id = IdOf(ctx, lines);
                    AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(lines, i),
                                   FillMessage(msg::ReviewUnresolvedDataSource,
                                               {id.Name, id.Class, p.Name, p.Value}));
                    lines.Delete(i);
                } else {
                    lines[i] = PropertyLine("Dataset", dataSet);
                }
            }
            if (p.Name == "TabStop") {
                ReviewDroppedLine(ctx, IdOf(ctx, lines), SourceLineOf(lines, i), p);
                lines.Delete(i);
            }
        });
        if (!rightJustify)
            continue;
        // The lowest AutoSize line, if any, switches automatic sizing off.
        bool found = false;
        // The decrement inside the condition skips the closing line and stops before the object
        // line. With five lines, i starts at 4 and the body sees 3, 2 and 1.
        for (std::size_t i = lines.Count() - 1; !found && i-- > 1;) {
            if (SplitProperty(lines[i]).Name == "AutoSize") {
                lines[i] = "  AutoSize = False";
                found = true;
            }
        }
        // Inserting waits until the visit is over, as it shifts the index of each line below the
        // object line.
        if (!found)
            lines.Insert(1, "  AutoSize = False");
    }
}

// Folds Operation, DataField and DataSource into one expression line written where DataSource
// stood. With zvcSUM and 'Amount' already read and the source mapped to Orders, that line becomes
// expression = 'SUM(Orders.Amount)'. The pieces have to be visited before DataSource to count for
// it.
void ConvertCalcs(ConversionContext& ctx) {
    // Both carry over from one calculation node to the next.
    std::string operation;
    std::string expression;
    // Where each came from, for the review list.
    HeldValue operationFrom, expressionFrom;
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckCalc || n->Lines.Count() <= 1)
            continue;
        StringList& lines = n->Lines;
        lines[0] = ReplaceFirst(lines[0], "TZVDBCalc", "TZVExpr");
        VisitBodyLines(lines, [&](std::size_t i, const Property& p) {
            if (p.Name == "Operation") {
                operationFrom.Hold(ctx, n, SourceLineOf(lines, i), p);
                operation = p.Value;
                lines.Delete(i);
            } else if (p.Name == "DataField") {
                expressionFrom.Hold(ctx, n, SourceLineOf(lines, i), p);
                expression = Unquoted(p.Value);
                lines.Delete(i);
            } else if (p.Name == "DataSource") {
                std::string dataSet = ctx.FDataSources.Values(p.Value);
                if (!dataSet.empty())
                    expression = dataSet + "." + expression;
                expression = ApplyOperation(operation, expression);
                lines[i] = "  expression = '" + expression + "'";
                const int line = SourceLineOf(lines, i);
                auto to = [&] {
                    return FillMessage(msg::ReviewToExpression, {IdOf(ctx, lines).Name});
                };
                // Both held values are told where they arrived before the next line replaces the
                // held expression. From then on the finished expression is what carries over, so
                // it is held in place of the bare field.
                operationFrom.Reach(ctx, n, line, to);
                expressionFrom.Reach(ctx, n, line, to);
                expressionFrom.Hold(ctx, n, line, {"expression", "'" + expression + "'"}, true);
            } else {
                // The result is not needed: a property that is not kept under a new name simply
                // stays as it was.
                KeepCalcLine(ctx, n, i, p);
            }
        });
    }
    // No calculation node follows that could still use a carried value, so both are closed here.
    operationFrom.Drop(ctx);
    expressionFrom.Drop(ctx);
}

// Only an image whose direct parent is a band is renamed and recorded in FBandImages; one placed
// deeper or elsewhere keeps its class.
void ConvertImages(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        if (n->Kind != ckImage || n->Lines.Count() <= 1)
            continue;
        if (!n->Parent() || n->Parent()->Kind != ckBand)
            continue;
        ctx.FBandImages.Add(ObjectNameOf(n->Lines[0]));
        n->Lines[0] = ReplaceFirst(n->Lines[0], "TImage", "TZVImage");
    }
}

} // namespace zv
