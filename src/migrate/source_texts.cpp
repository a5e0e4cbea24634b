/*
 * Finds the line of source text that each finding points at, trimmed and cut to length. The result
 * has one entry per finding, at the same index, and starts out empty. Each Fill writes only the
 * entries whose path and line match its source, so the form and the unit fill the same vector in
 * turn and what is not found stays empty.
 */
#include "migrate/source_texts.h"

#include "base/string_list.h"
#include "base/text.h"
#include "form/form_file_text.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace zv {

namespace {

// Spares the scan of a text, or the decoding of a binary form, that no finding refers to. Lines
// count from 1; a finding with 0 or less has no line to quote.
bool Needs(const std::vector<Finding>& findings, const std::string& path) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const Finding& f) { return f.Line > 0 && f.File == path; });
}

std::string Quote(std::string_view raw) {
    const std::string_view line = TrimView(raw);
    if (line.size() <= SourceTextLimit)
        return std::string(line);
    // Cut at a character's start: the text may be UTF-8.
    std::size_t cut = SourceTextLimit;
    // Bytes of the form 10xxxxxx continue a character. With a two-byte character at 199 and 200,
    // cut goes back to 199 and the whole character is left out. line[cut] is in range, as the line
    // is longer than the limit.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(line.substr(0, cut)) + "...";
}

void Fill(const std::vector<Finding>& findings, const std::string& path, const StringList& lines,
          std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        // A line past the end, as when the text is shorter than the finding expects, leaves the
        // entry empty.
        if (f.File != path || f.Line <= 0 || static_cast<std::size_t>(f.Line) > lines.Count())
            continue;
        texts[i] = Quote(lines[static_cast<std::size_t>(f.Line) - 1]);
    }
}

// The same from a text split as a list splits it (CR, LF or CR LF; a
// character 0 ends it), without the list: only the lines asked for are read
// out of it.
void Fill(const std::vector<Finding>& findings, const std::string& path, std::string_view text,
          std::vector<std::string>& texts) {
    std::vector<std::pair<std::size_t, std::size_t>> wanted; // line, finding
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (findings[i].File == path && findings[i].Line > 0)
            wanted.emplace_back(static_cast<std::size_t>(findings[i].Line), i);
    // In line order, one pass forward serves all the findings, and those on the same line stand
    // together.
    std::sort(wanted.begin(), wanted.end());
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::size_t at = 0, number = 1;
    // Relies on next->first never being below number: a line of 0 let into wanted would match
    // nothing and hold up all the findings after it.
    for (auto next = wanted.begin(); next != wanted.end() && at < text.size(); ++number) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        for (; next != wanted.end() && next->first == number; ++next)
            texts[next->second] = Quote(text.substr(at, end - at));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
}

} // namespace

std::vector<std::string> SourceTexts(const std::vector<Finding>& findings,
                                     const std::string& formPath, std::string_view formBytes,
                                     const std::string& unitPath, std::string_view unitBytes) {
    std::vector<std::string> texts(findings.size());
    if (!formPath.empty() && Needs(findings, formPath)) {
        if (IsFormText(formBytes)) {
            Fill(findings, formPath, FormTextOf(formBytes), texts);
        } else {
            StringList lines;
            try {
                lines.LoadFromText(FormFileText(formBytes));
            } catch (const std::exception&) {
                // Drops whatever was loaded, so that Fill finds no lines and the form's findings
                // keep empty texts; the unit is still read below.
                lines.Clear();
            }
            Fill(findings, formPath, lines, texts);
        }
    }
    if (!unitPath.empty() && Needs(findings, unitPath))
        Fill(findings, unitPath, unitBytes, texts);
    return texts;
}

std::vector<std::string> SourceTexts(const std::vector<Finding>& findings,
                                     const std::string& formPath, const StringList* formLines,
                                     const std::string& unitPath, const StringList* unitLines) {
    std::vector<std::string> texts(findings.size());
    // No call of Needs first: the lines are already split, so Fill costs one pass over the
    // findings.
    if (!formPath.empty() && formLines)
        Fill(findings, formPath, *formLines, texts);
    if (!unitPath.empty() && unitLines)
        Fill(findings, unitPath, *unitLines, texts);
    return texts;
}

} // namespace zv
