#pragma once

// The program's user-visible texts, kept in one place.
namespace zv::msg {

inline constexpr const char* CannotOpenFile = "Cannot open file %s";
inline constexpr const char* CannotCreateFile = "Cannot create file %s";
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* StreamWriteError = "Stream write error";
inline constexpr const char* InvalidStreamFormat = "Invalid stream format";
inline constexpr const char* InvalidIndex = "Invalid index";
inline constexpr const char* NulCharacter = "File %s holds a NUL character at offset %d";

inline constexpr const char* SameFileNames =
    "Source and destination filenames can not be the same!";
inline constexpr const char* OverwriteQuestion =
    "The file %s already exists.  Do you want to overwrite it?";

inline constexpr const char* StatusReading = "Reading ";
inline constexpr const char* StatusConverting = "Converting ";
inline constexpr const char* StatusSaving = "Saving ";
inline constexpr const char* StatusReadingObject = "Reading object ";
inline constexpr const char* StatusConvertingObjects = "Converting ZV1 objects to ZV3 ";
inline constexpr const char* StatusReady = "Ready";

// Marks a unit line for deletion; as a line comment it is harmless if it stays.
inline constexpr const char* DeleteMarker = "//DeLeTeZV ";

// Form stream: binary form resources and form text.
inline constexpr const char* LineError = "%s on line %d";
inline constexpr const char* IdentifierExpected = "Identifier expected";
inline constexpr const char* StringExpected = "String expected";
inline constexpr const char* NumberExpected = "Number expected";
inline constexpr const char* CharExpected = "''%s'' expected";
inline constexpr const char* SymbolExpected = "%s expected";
inline constexpr const char* InvalidString = "Invalid string constant";
inline constexpr const char* InvalidBinary = "Invalid binary value";
inline constexpr const char* InvalidPropertyValue = "Invalid property value";
inline constexpr const char* NestingTooDeep = "Form nested deeper than %d levels";

// Descendant forms and their ancestors.
inline constexpr const char* AncestorNotFound = "Ancestor for '%s' not found";
inline constexpr const char* AncestorCycle = "The ancestors of form class %s form a cycle";
inline constexpr const char* ReviewAncestorUsed = "Converted against its ancestor %s";
inline constexpr const char* ReviewNoAncestor =
    "No ancestor form found for %s; converted without its ancestor";
inline constexpr const char* ReviewNotExpressible =
    "This change cannot be expressed in a descendant form; written as converted: %s";
inline constexpr const char* ReviewInlineKept = "Frame %s kept as it is, not converted";

// The desktop window and its settings store.
inline constexpr const char* TruncatedDisplay = "Display truncated to fit TMemo contrainsts";
inline constexpr const char* InvalidDataType = "Invalid data type for '%s'";
inline constexpr const char* FailedToGetData = "Failed to get data for '%s'";
inline constexpr const char* FailedToSetData = "Failed to set data for '%s'";
inline constexpr const char* ErrorCaption = "Error";
inline constexpr const char* WarningCaption = "Warning";

} // namespace zv::msg
