#pragma once

#include "app/window_prompts.h"

#include <QString>

#include <string>

class QWidget;

namespace zv {

class IPrompts;

// Paths as the run takes them (the system's file-name bytes) and back.
std::string EncodePath(const QString& text);
QString DecodePath(const std::string& path);

// Shows a file dialog made after the window's description of it; the chosen
// file's absolute path with the system's separators.
std::optional<std::string> PickFile(QWidget* parent, IPrompts& prompts, const FileDialogSpec& spec);

} // namespace zv
