#include "base/text.h"
#include "unit/unit_findings.h"
#include "unit/unit_passes.h"

#include <string_view>
#include <vector>

namespace zv {

void ConvertEventSignatures(ConversionContext& ctx) {
    auto& lines = ctx.FConvert.PasOut;

    // The unit as one text, copied only once a replacement changes it: a
    // large unit costs a few times its size, not a string per line.
    std::string scratch;
    const std::string_view unit = lines.TextView(scratch);
    std::string text;
    bool replaced = false;
    auto current = [&] { return replaced ? std::string_view(text) : unit; };
    if (FindCI(unit, "OpenString") != std::string_view::npos) {
        text = ReplaceAllCI(unit, "OpenString", "String");
        replaced = true;
    }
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
        const std::string heading = h.Name + row.OldParams;
        if (FindCI(current(), heading) == std::string_view::npos) {
            missing.push_back(h);
            continue;
        }
        std::string next = ReplaceAllCI(current(), heading, h.Name + row.NewParams);
        // The new parameter lists are longer, so a replacement changes the size.
        if (row.NewParams.size() == row.OldParams.size() ? next == current()
                                                         : next.size() == current().size())
            missing.push_back(h);
        else if (!h.Report.empty())
            earlier.push_back(h);
        text = std::move(next);
        replaced = true;
    }
    ReviewEventHeadings(ctx, missing, earlier);
    if (replaced && text != unit) {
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
        std::string_view trimmed = lines[i];
        while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 32)
            trimmed.remove_suffix(1);
        if (!EndsWith(trimmed, kOpen))
            continue;
        if (i + 1 < lines.Count()) {
            const std::string next = Trim(lines[i + 1]);
            if (next.size() >= kSender.size() &&
                SameTextCI(std::string_view(next).substr(0, kSender.size()), kSender))
                continue;
        }
        lines[i] = std::string(trimmed) + "Sender: TCustomZorvan;";
    }
}

} // namespace zv
