/*
 * Turns a toolkit-free description of a file dialog into a Qt dialog and its answer into a path in
 * the system's file-name bytes. PickFile() prepares the dialog but leaves showing it to IPrompts,
 * so whoever implements that decides how it is answered.
 */
#include "ui/file_picking.h"

#include "ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace zv {

namespace {

// "description|pattern|..." as Qt name filters.
QStringList NameFilters(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList out;
    // Parts are taken in pairs, so "Units|*.pas;*.inc" becomes "Units (*.pas *.inc)". A last
    // description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out;
}

} // namespace

std::string EncodePath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString DecodePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::optional<std::string> PickFile(QWidget* parent, IPrompts& prompts,
                                    const FileDialogSpec& wanted) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QString::fromStdString(wanted.Name));
    dialog.setWindowTitle(QString::fromStdString(wanted.Title));
    dialog.setNameFilters(NameFilters(QString::fromStdString(wanted.Filter)));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QString::fromStdString(wanted.DefaultExt));
    dialog.setAcceptMode(wanted.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (wanted.Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(wanted.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    // The dialog itself does not ask before an existing file is chosen for saving.
    if (wanted.Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);

    if (!wanted.InitialDir.empty())
        dialog.setDirectory(DecodePath(wanted.InitialDir));
    // Only the name is used, so InitialDir alone decides the folder: "/a/x.pas" preselects "x.pas"
    // there.
    if (!wanted.InitialFile.empty() && !wanted.Folder)
        dialog.selectFile(QFileInfo(DecodePath(wanted.InitialFile)).fileName());

    // Cancelling and an empty selection both give nullopt, so a returned path is never empty.
    if (!prompts.ChooseFile(dialog))
        return std::nullopt;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return EncodePath(QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath()));
}

} // namespace zv
