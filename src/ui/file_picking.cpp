#include "ui/file_picking.h"

#include "base/paths.h"
#include "ui/prompts.h"
#include "ui/ui_texts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace zv {

namespace {

// "description|pattern|..." as Qt name filters.
QStringList NameFilters(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList out;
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

void PickFile(QWidget* parent, IPrompts& prompts, QLineEdit& edit, QString& lastFile, bool save) {
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? "sdDest" : "odSrc");
    dialog.setWindowTitle(save ? ui_text::SaveTitle : ui_text::OpenTitle);
    dialog.setNameFilters(NameFilters(save ? ui_text::SaveFilter : ui_text::OpenFilter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(ui_text::DefaultExt);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);

    QString dir = DecodePath(ExtractFilePath(EncodePath(edit.text())));
    if (!dir.isEmpty())
        dialog.setDirectory(dir);
    if (!lastFile.isEmpty())
        dialog.selectFile(QFileInfo(lastFile).fileName());

    if (!prompts.ChooseFile(dialog))
        return;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    lastFile = QFileInfo(files.first()).absoluteFilePath();
    edit.setText(QDir::toNativeSeparators(lastFile));
}

} // namespace zv
