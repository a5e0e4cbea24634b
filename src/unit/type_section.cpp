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

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Answers whether a line holds a field declaration of any name N of a list:
// N with a blank or tab directly before it and, after it, blanks or tabs and
// then a colon, so that declarations aligned by a formatter count too. Names
// without a blank, tab or colon are looked up by the word before each colon,
// so a long list costs no more per line than a short one.
class FieldNameTest {
  public:
    explicit FieldNameTest(const StringList& names) {
        for (const std::string_view n : names) {
            if (!n.empty() && n.find_first_of(" \t:") == std::string::npos)
                words_.insert(std::string(n));
            else
                others_.push_back(std::string(n));
        }
    }

    bool Matches(std::string_view line) const {
        if (!words_.empty()) {
            for (auto colon = line.find(':'); colon != std::string_view::npos;
                 colon = line.find(':', colon + 1)) {
                std::size_t end = colon;
                while (end > 0 && IsBlank(line[end - 1]))
                    --end;
                std::size_t start = end;
                while (start > 0 && !IsBlank(line[start - 1]))
                    --start;
                if (start > 0 && start < end &&
                    words_.count(std::string(line.substr(start, end - start))))
                    return true;
            }
        }
        for (const auto& name : others_)
            if (DeclaresName(line, name))
                return true;
        return false;
    }

  private:
    static bool DeclaresName(std::string_view line, std::string_view name) {
        for (auto at = line.find(name, 1); at != std::string_view::npos;
             at = line.find(name, at + 1)) {
            if (!IsBlank(line[at - 1]))
                continue;
            std::size_t after = at + name.size();
            while (after < line.size() && IsBlank(line[after]))
                ++after;
            if (after < line.size() && line[after] == ':')
                return true;
        }
        return false;
    }

    std::unordered_set<std::string> words_;
    std::vector<std::string> others_;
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
        std::string line(lines[i]);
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
        lines[i] = line;
    }

    ReviewFieldDeclarations(ctx, lines);

    // Remove the marked lines after the last type line, up to the
    // implementation line, in one sweep.
    if (implIndex <= typeIndex)
        return;
    lines.DeleteIf(typeIndex + 1, implIndex + 1,
                   [&](std::string_view l) { return StartsWith(l, marker); });
}

} // namespace zv
