/*
 * Builds the dialog description for the browse button of an edit box. Source, destination and
 * ancestor leave the switch for the shared lines at the end; the other fields return from inside
 * it.
 */
#include "app/file_choice.h"

#include "app/window_texts.h"
#include "base/paths.h"

namespace zv {

FileDialogSpec FileDialogFor(Field field, const std::string& editText,
                             const std::string& lastFile) {
    FileDialogSpec d;
    switch (field) {
    case Field::Source:
        d.Name = "odSrc";
        d.Title = ui_text::OpenTitle;
        d.Filter = ui_text::OpenFilter;
        d.MustExist = true;
        break;
    case Field::Dest:
        d.Name = "sdDest";
        d.Save = true;
        d.Title = ui_text::SaveTitle;
        d.Filter = ui_text::SaveFilter;
        break;
    case Field::Ancestor:
        d.Name = "odAncestor";
        d.Title = ui_text::AncestorTitle;
        d.Filter = ui_text::AncestorFilter;
        d.MustExist = true;
        break;
    case Field::Rules:
    case Field::FolderRules:
        d.Name = field == Field::Rules ? "odRules" : "odFolderRules";
        d.Title = ui_text::RulesTitle;
        d.Filter = ui_text::RulesFilter;
        d.MustExist = true;
        d.DefaultExt = ui_text::RulesExt;
        d.InitialDir = ExtractFilePath(editText);
        d.InitialFile = lastFile;
        return d;
    case Field::SourceFolder:
    case Field::OutputFolder:
        d.Name = field == Field::SourceFolder ? "odFolder" : "odOutFolder";
        d.Title = field == Field::SourceFolder ? ui_text::FolderTitle : ui_text::OutFolderTitle;
        d.Folder = true;
        // A source folder has to exist already, while an output folder may be a new name.
        d.MustExist = field == Field::SourceFolder;
        // The whole text is the folder: ExtractFilePath would cut "C:\a\b" down to its parent.
        d.InitialDir = editText;
        d.InitialFile = lastFile;
        return d;
    case Field::ReviewSearch: // no dialog: a text, not a path
        return d;
    }
    // Only three fields get here, and the ancestor alone has an extension of its own.
    d.DefaultExt = field == Field::Ancestor ? ui_text::AncestorExt : ui_text::DefaultExt;
    d.InitialDir = ExtractFilePath(editText);
    d.InitialFile = lastFile;
    return d;
}

} // namespace zv
