#include "base/messages.h"
#include "base/text.h"
#include "unit/unit_findings.h"
#include "unit/unit_passes.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zv {

namespace {

// Answers whether a line contains " " + N + ":" for any name N of a list.
// Names without a blank or colon are looked up by the text between each colon and the
// last blank before it, so a long list costs no more per line than a short one.
class FieldNameTest {
  public:
    explicit FieldNameTest(const StringList& names) {
        for (const auto& n : names.Lines()) {
            if (n.find_first_of(" :") == std::string::npos)
                plain_.insert(n);
            else
                withBlank_.push_back(" " + n + ":");
        }
    }

    bool Matches(std::string_view line) const {
        if (!plain_.empty()) {
            std::size_t lastBlank = std::string_view::npos;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == ' ')
                    lastBlank = i;
                else if (line[i] == ':' && lastBlank != std::string_view::npos &&
                         plain_.count(std::string(line.substr(lastBlank + 1, i - lastBlank - 1))))
                    return true;
            }
        }
        for (const auto& needle : withBlank_)
            if (line.find(needle) != std::string_view::npos)
                return true;
        return false;
    }

  private:
    std::unordered_set<std::string> plain_;
    std::vector<std::string> withBlank_;
};

} // namespace

void ConvertTypeSection(ConversionContext& ctx) {
    auto& lines = ctx.FConvert.PasOut;
    const std::string marker = msg::DeleteMarker;
    const FieldNameTest subDetail(ctx.FSubDetails);
    const FieldNameTest bandImage(ctx.FBandImages);
    const FieldNameTest droppedBand(ctx.FDroppedBands);

    bool inType = false;
    std::size_t typeIndex = 0;
    std::size_t implIndex = 0;
    const std::size_t count = lines.Count();
    for (std::size_t i = 0; i < count; ++i) {
        std::string& line = lines[i];
        if (StartsWith(line, "type")) {
            inType = true;
            typeIndex = i;
        }
        if (line == "implementation") {
            implIndex = i;
            break;
        }
        if (!inType)
            continue;
        line = ReplaceFirstCI(line, "TZorvane;", "TZorvan;");
        line = ReplaceFirstCI(line, "TZVDBCalc;", "TZVExpr;");
        if (subDetail.Matches(line))
            line = ReplaceFirstCI(line, "TZVBand;", "TZVSubDetail;");
        if (bandImage.Matches(line))
            line = ReplaceFirstCI(line, "TImage;", "TZVImage;");
        if (droppedBand.Matches(line))
            line.insert(0, marker);
        if (EndsWith(line, "TZVDetailLink;"))
            line.insert(0, marker);
    }

    ReviewFieldDeclarations(ctx, lines);

    // Remove the marked lines after the last type line, up to the
    // implementation line, in one sweep.
    if (implIndex <= typeIndex)
        return;
    auto& v = lines.Lines();
    auto first = v.begin() + static_cast<std::ptrdiff_t>(typeIndex + 1);
    auto last = v.begin() + static_cast<std::ptrdiff_t>(implIndex + 1);
    auto kept =
        std::remove_if(first, last, [&](const std::string& l) { return StartsWith(l, marker); });
    v.erase(kept, last);
}

} // namespace zv
