#include "ui/prompts.h"

#include "base/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace zv {

void MessageBoxPrompts::Error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, msg::ErrorCaption, text, QMessageBox::Ok);
}

bool MessageBoxPrompts::Warning(QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, msg::WarningCaption, text,
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Ok) == QMessageBox::Ok;
}

void MessageBoxPrompts::Failure(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

bool MessageBoxPrompts::ChooseFile(QFileDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zv
