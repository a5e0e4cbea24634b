/*
 * Holds only constant texts, grouped by the part of the window that shows them. Nothing is stored
 * under these texts: the settings have value names of their own, some with the same identifiers in
 * another namespace, so rewording a caption loses no stored choice.
 */
#pragma once

// The window's own captions and dialog texts, the same in every toolkit.
namespace zv::ui_text {

inline constexpr const char* WindowCaption =
    "Zorvane 1 to Zorvane 3 Converter version 1.03 Nov 10, 1999";
inline constexpr const char* FontName = "MS Sans Serif";
// The caption of the box that shows a failure that reached the application.
inline constexpr const char* ApplicationName = "Convert";

// The layout gives this label and the next a fixed box about 140 pixels wide and one line high, so
// a longer wording needs a wider box there.
inline constexpr const char* Label1 = "Zorvane 1 Report to read";
inline constexpr const char* Label2 = "Zorvane 3 Report to write";
inline constexpr const char* Convert = "Convert";
inline constexpr const char* SaveDfmAsText = "Save DFM as Text";

inline constexpr const char* Page1 = "Zorvane 1 Original";
inline constexpr const char* Page2 = "Intermediate Conversion";
inline constexpr const char* Page3 = "Zorvane 3 Conversion";
// Also the start of the tab's caption with counts, which ReviewTable::Caption builds as "Review
// (12 warnings, 40 notes)"; a longer word widens each of those forms.
inline constexpr const char* Page4 = "Review";
inline constexpr const char* ReviewFile = "File";
inline constexpr const char* ReviewLine = "Line";
inline constexpr const char* ReviewText = "Text";
inline constexpr const char* ShowNotes = "Show notes";
// The text of the kind filter's first entry, whose id is empty; the filter goes by the id, so this
// wording is free to change.
inline constexpr const char* AllKinds = "All kinds";
inline constexpr const char* SearchLabel = "Search";
inline constexpr const char* SourceDfm = "Source DFM";
inline constexpr const char* SourcePas = "Source PAS";
inline constexpr const char* DfmTree = "DFM Tree";
inline constexpr const char* ClassProperties = "Class Properties";
inline constexpr const char* DestinationDfm = "Destination DFM";
inline constexpr const char* DestinationPas = "Destination PAS";
inline constexpr const char* AncestorLabel = "Ancestor form (empty: searched)";

inline constexpr const char* OpenTitle = "Select a Zorvane 1 source code file";
// The part before the bar is what the user reads, the part after it is the pattern that file names
// must match. Only the pattern selects files, so the two must be kept in step by hand.
inline constexpr const char* OpenFilter = "Delphi (.pas)|*.pas";
inline constexpr const char* SaveTitle = "Specify the name of the Zorvane 3 files to write";
inline constexpr const char* SaveFilter = "Delphi (*.pas)|*.pas";
// Written without a dot, unlike the pattern in the filter.
inline constexpr const char* DefaultExt = "pas";
inline constexpr const char* AncestorTitle = "Select the ancestor form of a descendant form";
inline constexpr const char* AncestorFilter = "Delphi form (*.dfm)|*.dfm";
inline constexpr const char* AncestorExt = "dfm";
// The rules file of a project's own extensions, on the Review and Folder pages.
inline constexpr const char* RulesLabel = "Rules file (empty: none)";
inline constexpr const char* RulesTitle = "Select the rules file of the project";
inline constexpr const char* RulesFilter = "Rules file (*.toml)|*.toml";
inline constexpr const char* RulesExt = "toml";

// The Folder page: whole folders, as the command line's migrate does them.
inline constexpr const char* Page5 = "Folder";
inline constexpr const char* FolderLabel = "Folder to convert";
inline constexpr const char* IntoFolder = "Write into folder";
// The folder name here is plain text, not taken from the code that keeps the backups, so it has to
// be changed by hand if that name changes.
inline constexpr const char* InPlace = "Convert in place (originals kept in zvconvert-backup)";
inline constexpr const char* FormsAsSource = "Forms as in the source";
inline constexpr const char* FormsAsText = "Forms as text";
inline constexpr const char* FormsAsBinary = "Forms as binary";
inline constexpr const char* Preserve = "Keep event handlers, band fonts and links";
inline constexpr const char* DropUnknown = "Drop properties Zorvane 3 does not publish";
// Start and Cancel are two captions of one button: it reads Cancel while a run is going and Start
// otherwise, so both must fit its width of 75 pixels.
inline constexpr const char* Start = "Start";
inline constexpr const char* Cancel = "Cancel";
inline constexpr const char* OpenPage = "Open page";
inline constexpr const char* ResultPair = "Pair";
inline constexpr const char* ResultStatus = "Status";
inline constexpr const char* ResultWarnings = "Warnings";
inline constexpr const char* FolderTitle = "Select the folder of the Zorvane 1 reports";
inline constexpr const char* OutFolderTitle =
    "Select the folder to write the Zorvane 3 reports into";

} // namespace zv::ui_text
