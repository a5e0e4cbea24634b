#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QWidget;

namespace zv {

class IPrompts;

// Paths as the run takes them (the system's file-name bytes) and back.
std::string EncodePath(const QString& text);
QString DecodePath(const std::string& path);

// The browse buttons: a file dialog that starts in the folder of the edit
// box's path and at the file last confirmed; the chosen file goes into the
// edit box with the system's separators. A save dialog does not ask before
// overwriting: the run asks.
void PickFile(QWidget* parent, IPrompts& prompts, QLineEdit& edit, QString& lastFile, bool save);

} // namespace zv
