/*
 * Loads the four texts of one pair. The source paths first pass through Original, which may swap
 * in a backup; every path then goes through Lines, which reads the file, turns a form into text
 * and cuts the result to what a pane shows.
 */
#include "app/pair_texts.h"

#include "app/memo_lines.h"
#include "base/file_io.h"
#include "form/form_file_text.h"
#include "migrate/backup_folder.h"

#include <exception>

namespace zv {

namespace {

StringList Lines(const std::string& path, bool form) {
    StringList lines;
    if (path.empty())
        return lines;
    try {
        const std::string bytes = ReadFileBytes(path);
        lines.LoadFromText(form ? FormFileText(bytes) : bytes);
    } catch (const std::exception&) {
        // A failed read or form conversion ends here, so one bad file empties its own pane and the
        // others still load.
        lines.Clear();
    }
    return MemoLines(lines);
}

std::string Original(const std::string& path, bool inPlace, const std::string& root) {
    if (!inPlace || path.empty())
        return path;
    const std::string kept = BackupFolders::FindOriginal(path, root);
    // With no backup found, the pane shows the file now at the path.
    return kept.empty() ? path : kept;
}

} // namespace

PairTexts LoadPairTexts(const PairResult& result, bool inPlace, const std::string& root) {
    // A skipped pair was left as it was: its source is where it always was.
    const bool replaced = inPlace && result.State == PairResult::Status::Converted;
    return {Lines(Original(result.SourceForm, replaced, root), true),
            Lines(Original(result.SourceUnit, replaced, root), false), Lines(result.DestForm, true),
            Lines(result.DestUnit, false)};
}

} // namespace zv
