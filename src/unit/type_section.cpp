#include "base/messages.h"
#include "base/text.h"
#include "unit/unit_findings.h"
#include "unit/unit_passes.h"

#include <algorithm>
#include <functional>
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
                if (start > 0 && start < end && words_.count(line.substr(start, end - start)))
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

    // Looked up by a view of the line, compared exactly.
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    std::unordered_set<std::string, ViewHash, std::equal_to<>> words_;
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
        const std::string_view read = lines[i];
        if (StartsWith(read, "type")) {
            inType = true;
            typeIndex = i;
        }
        if (read == "implementation") {
            implIndex = i;
            break;
        }
        if (!inType)
            continue;
        // Most lines of a large class change in no way: they are copied
        // only when one does.
        std::string line;
        bool changed = false;
        auto current = [&] { return changed ? std::string_view(line) : read; };
        auto replaceFirst = [&](std::string_view pattern, std::string_view with) {
            if (FindCI(current(), pattern) == std::string_view::npos)
                return;
            line = ReplaceFirstCI(current(), pattern, with);
            changed = true;
        };
        auto mark = [&] {
            line = marker + std::string(current());
            changed = true;
        };
        replaceFirst("TZorvane;", "TZorvan;");
        replaceFirst("TZVDBCalc;", "TZVExpr;");
        if (subDetail.Matches(current()))
            replaceFirst("TZVBand;", "TZVSubDetail;");
        if (bandImage.Matches(current()))
            replaceFirst("TImage;", "TZVImage;");
        if (droppedBand.Matches(current()))
            mark();
        if (EndsWith(current(), "TZVDetailLink;"))
            mark();
        if (changed)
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
