#include "base/text.h"
#include "unit/unit_findings.h"
#include "unit/unit_passes.h"

#include <string_view>
#include <vector>

namespace zv {

void ConvertEventSignatures(ConversionContext& ctx) {
    auto& lines = ctx.FConvert.PasOut;

    // The unit as one text, held at most twice at a time: a large unit costs
    // a few times its size, not a string per line.
    std::string text = ReplaceAllCI(lines.Text(), "OpenString", "String");
    std::vector<ReportHeading> missing, earlier;
    // The handlers of the last report, then those of the reports before it;
    // a name once each per event.
    std::vector<ReportHeading> handlers;
    for (const auto& row : ctx.EventTable)
        if (!row.HandlerName.empty())
            handlers.push_back({&row, row.HandlerName, ""});
    for (const auto& h : ctx.FEarlierReportHandlers)
        handlers.push_back({&ctx.EventTable[h.Row], h.Name, h.Report});
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        const ReportHeading& h = handlers[i];
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = handlers[j].Row == h.Row && SameTextCI(handlers[j].Name, h.Name);
        if (seen)
            continue;
        const TEventRec& row = *h.Row;
        std::string next = ReplaceAllCI(text, h.Name + row.OldParams, h.Name + row.NewParams);
        // The new parameter lists are longer, so a replacement changes the size.
        if (row.NewParams.size() == row.OldParams.size() ? next == text
                                                         : next.size() == text.size())
            missing.push_back(h);
        else if (!h.Report.empty())
            earlier.push_back(h);
        text = std::move(next);
    }
    ReviewEventHeadings(ctx, missing, earlier);
    if (std::string scratch; text != lines.TextView(scratch)) {
        // No replacement adds or removes a line break: the lines keep
        // their numbers.
        std::vector<int> numbers(lines.Count());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = lines.Number(i);
        lines.LoadFromCrLfText(std::move(text));
        lines.SetNumbers(std::move(numbers));
    }

    // Complete a BeforePrint heading whose parameter list goes on in the next
    // line, unless that line already begins with the Sender parameter.
    static constexpr std::string_view kOpen = "BeforePrint(";
    static constexpr std::string_view kSender = "Sender:";
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        std::string trimmed = TrimRight(lines[i]);
        if (!EndsWith(trimmed, kOpen))
            continue;
        if (i + 1 < lines.Count()) {
            const std::string next = Trim(lines[i + 1]);
            if (next.size() >= kSender.size() &&
                SameTextCI(std::string_view(next).substr(0, kSender.size()), kSender))
                continue;
        }
        lines[i] = trimmed + "Sender: TCustomZorvan;";
    }
}

} // namespace zv
