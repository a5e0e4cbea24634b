#pragma once

#include "app/window_view.h"

#include <string>

namespace zv {

class ISettingsStore;

namespace settings {

inline constexpr const char* SourceFile = "SourceFile";
inline constexpr const char* DestinationFile = "DestinationFile";
inline constexpr const char* DfmAsText = "DfmAsText";
inline constexpr const char* WindowLeft = "WindowLeft";
inline constexpr const char* WindowTop = "WindowTop";
inline constexpr const char* WindowWidth = "WindowWidth";
inline constexpr const char* WindowHeight = "WindowHeight";
inline constexpr const char* WindowMaximized = "WindowMaximized";
inline constexpr const char* ActivePage = "ActivePage";
inline constexpr const char* SourceFolder = "SourceFolder";
inline constexpr const char* OutputFolder = "OutputFolder";
inline constexpr const char* InPlace = "FolderInPlace";
inline constexpr const char* FormsAsText = "FolderFormsAsText";
inline constexpr const char* FormsAsBinary = "FolderFormsAsBinary";
inline constexpr const char* Preserve = "FolderPreserve";
inline constexpr const char* DropUnknown = "FolderDropUnknown";
inline constexpr const char* ShowNotes = "ReviewShowNotes";
inline constexpr const char* RulesFile = "RulesFile";
inline constexpr const char* FolderRulesFile = "FolderRulesFile";
inline constexpr const char* ReviewKind = "ReviewKind";
inline constexpr const char* ReviewSearch = "ReviewSearch";

// The stored edit boxes, check boxes and pages, each with its value name. A
// new option or page is one more row.
struct FieldValue {
    Field Of;
    const char* Name;
};
struct OptionValue {
    Option Of;
    const char* Name;
};
struct PageValue {
    Page Of;
    const char* Name; // stored in ActivePage
};
inline constexpr FieldValue StoredFields[] = {
    {Field::Source, SourceFile},         {Field::Dest, DestinationFile},
    {Field::SourceFolder, SourceFolder}, {Field::OutputFolder, OutputFolder},
    {Field::Rules, RulesFile},           {Field::FolderRules, FolderRulesFile}};
// Edit boxes stored as they stand, not as paths.
inline constexpr FieldValue StoredTexts[] = {{Field::ReviewSearch, ReviewSearch}};
inline constexpr OptionValue StoredOptions[] = {
    {Option::DfmAsText, DfmAsText},     {Option::InPlace, InPlace},
    {Option::FormsAsText, FormsAsText}, {Option::FormsAsBinary, FormsAsBinary},
    {Option::Preserve, Preserve},       {Option::DropUnknown, DropUnknown},
    {Option::ShowNotes, ShowNotes}};
inline constexpr PageValue StoredPages[] = {{Page::Original, "TabSheet1"},
                                            {Page::Intermediate, "TabSheet2"},
                                            {Page::Conversion, "TabSheet3"},
                                            {Page::Review, "TabSheet4"},
                                            {Page::Folder, "TabSheet5"}};

// The smallest window a stored size may give.
inline constexpr int MinWidth = 200;
inline constexpr int MinHeight = 150;

// What is stored that no control holds: the Review page's kind filter, by
// the kind's id (empty: all kinds).
struct Kept {
    std::string ReviewKind;
};

// Reads the store into the controls: the paths, the options ("YES" ticks,
// anything else unticks), the texts, then the placement, the page and what
// no control holds. A value that cannot be read fails (zv::Error) and the
// ones after it are not read; the controls keep what they had. A store that
// cannot be opened is skipped.
void Load(ISettingsStore& store, IMainView& view, Kept& kept);
inline void Load(ISettingsStore& store, IMainView& view) {
    Kept ignored;
    Load(store, view, ignored);
}

// Writes every value from the controls, in the order of Load; the paths as
// absolute paths. A value that cannot be written fails, and the ones after it
// are not written. A store that cannot be opened is skipped.
void Save(ISettingsStore& store, const IMainView& view, const Kept& kept = {});

// A path as stored: absolute, against the current folder when it is not.
// Empty stays empty; a path that starts at a root, a drive or a share is
// absolute already.
std::string AbsolutePath(const std::string& path);

} // namespace settings

} // namespace zv
