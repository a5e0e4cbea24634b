#pragma once

#include <QString>

class QCheckBox;
class QLineEdit;

namespace zv {

// The last paths and the output-format choice, kept per user under the
// organisation "Halvern" and the application "Convert" (on Windows the
// registry key \Software\Halvern\Convert of the current user; elsewhere the
// per-user settings file for those names).
namespace settings {

inline constexpr const char* Organisation = "Halvern";
inline constexpr const char* Application = "Convert";
inline constexpr const char* SourceFile = "SourceFile";
inline constexpr const char* DestinationFile = "DestinationFile";
inline constexpr const char* DfmAsText = "DfmAsText";

// Reads the three values into the controls, in that order. A value of a type
// other than text fails with "Invalid data type for '%s'", one that exists
// but cannot be read with "Failed to get data for '%s'" (zv::Error); the
// controls after it keep what they had. A store that cannot be read at all
// is skipped silently.
void Load(QLineEdit& srcEdit, QLineEdit& destEdit, QCheckBox& chkText);

// Writes all three values, in that order; a value that cannot be written
// fails with "Failed to set data for '%s'" and the ones after it are not
// written.
void Save(const QString& srcText, const QString& destText, bool dfmAsText);

} // namespace settings

} // namespace zv
