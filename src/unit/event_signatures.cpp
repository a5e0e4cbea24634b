#include "base/text.h"
#include "unit/unit_passes.h"

#include <string_view>

namespace zv {

namespace {

// Splits the joined unit text back into lines at the CR LF pairs that joined
// them. A lone CR or LF, or a NUL, inside a line stays in that line, so the
// saved unit keeps every byte of the text.
void SplitAtLineEnds(std::string_view text, StringList& lines) {
    lines.Clear();
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.Add(std::string(text.substr(start)));
            break;
        }
        lines.Add(std::string(text.substr(start, end - start)));
        start = end + 2;
    }
}

} // namespace

void ConvertEventSignatures(ConversionContext& ctx) {
    auto& lines = ctx.FConvert.PasOut;

    const std::string before = lines.Text();
    std::string text = ReplaceAllCI(before, "OpenString", "String");
    for (const auto& row : ctx.EventTable) {
        if (row.HandlerName.empty())
            continue;
        text = ReplaceAllCI(text, row.HandlerName + row.OldParams, row.HandlerName + row.NewParams);
    }
    if (text != before)
        SplitAtLineEnds(text, lines);

    // Complete a BeforePrint heading whose parameter list goes on in the next line.
    static constexpr std::string_view kOpen = "BeforePrint(";
    for (auto& line : lines.Lines()) {
        std::string trimmed = TrimRight(line);
        if (EndsWith(trimmed, kOpen))
            line = trimmed + "Sender: TCustomZorvan;";
    }
}

} // namespace zv
