#include "migrate/source_texts.h"

#include "base/string_list.h"
#include "base/text.h"
#include "form/form_file_text.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace zv {

namespace {

bool Needs(const std::vector<Finding>& findings, const std::string& path) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const Finding& f) { return f.Line > 0 && f.File == path; });
}

void Fill(const std::vector<Finding>& findings, const std::string& path, const StringList& lines,
          std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        if (f.File != path || f.Line <= 0 || static_cast<std::size_t>(f.Line) > lines.Count())
            continue;
        const std::string_view line = TrimView(lines[static_cast<std::size_t>(f.Line) - 1]);
        if (line.size() <= SourceTextLimit) {
            texts[i] = line;
            continue;
        }
        // Cut at a character's start: the text may be UTF-8.
        std::size_t cut = SourceTextLimit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        texts[i] = std::string(line.substr(0, cut)) + "...";
    }
}

} // namespace

std::vector<std::string> SourceTexts(const std::vector<Finding>& findings,
                                     const std::string& formPath, std::string_view formBytes,
                                     const std::string& unitPath, std::string_view unitBytes) {
    std::optional<StringList> form, unit;
    if (!formPath.empty() && Needs(findings, formPath)) {
        try {
            form.emplace().LoadFromText(FormFileText(formBytes));
        } catch (const std::exception&) {
            form.reset();
        }
    }
    if (!unitPath.empty() && Needs(findings, unitPath))
        unit.emplace().LoadFromText(unitBytes);
    return SourceTexts(findings, formPath, form ? &*form : nullptr, unitPath,
                       unit ? &*unit : nullptr);
}

std::vector<std::string> SourceTexts(const std::vector<Finding>& findings,
                                     const std::string& formPath, const StringList* formLines,
                                     const std::string& unitPath, const StringList* unitLines) {
    std::vector<std::string> texts(findings.size());
    if (!formPath.empty() && formLines)
        Fill(findings, formPath, *formLines, texts);
    if (!unitPath.empty() && unitLines)
        Fill(findings, unitPath, *unitLines, texts);
    return texts;
}

} // namespace zv
