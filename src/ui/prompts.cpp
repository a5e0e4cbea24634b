#include "ui/prompts.h"

#include "app/window_texts.h"
#include "base/messages.h"
#include "ui/file_picking.h"
#include "ui/win1252.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zv {

void MessageBoxPrompts::Error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, msg::ErrorCaption, text, QMessageBox::Ok);
}

bool MessageBoxPrompts::Warning(QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, msg::WarningCaption, text,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

void MessageBoxPrompts::Failure(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, ui_text::ApplicationName, text, QMessageBox::Ok);
}

void MessageBoxPrompts::Notice(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, msg::InformationCaption, text, QMessageBox::Ok);
}

bool MessageBoxPrompts::ChooseFile(QFileDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

void QtWindowPrompts::Error(const std::string& text) {
    prompts_.Error(parent_, DecodeMessage(text));
}

bool QtWindowPrompts::Warning(const std::string& text) {
    return prompts_.Warning(parent_, DecodeMessage(text));
}

void QtWindowPrompts::Failure(const std::string& text) {
    prompts_.Failure(parent_, DecodeMessage(text));
}

void QtWindowPrompts::Notice(const std::string& text) {
    prompts_.Notice(parent_, DecodeMessage(text));
}

// PickFile() builds the dialog and calls back into prompts_.ChooseFile() to show it.
std::optional<std::string> QtWindowPrompts::ChooseFile(const FileDialogSpec& dialog) {
    return PickFile(parent_, prompts_, dialog);
}

} // namespace zv
