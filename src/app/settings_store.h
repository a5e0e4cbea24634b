#pragma once

#include <memory>
#include <string>

namespace zv {

// An open key of the per-user settings store; closed when destroyed.
class ISettingsKey {
  public:
    virtual ~ISettingsKey() = default;
    // The text value up to its first NUL; empty for a missing value or one
    // without data. A value of another type fails with "Invalid data type
    // for '%s'", one that cannot be read with "Failed to get data for '%s'".
    virtual std::string ReadText(const std::string& name) = 0;
    // Stores a text value, replacing any earlier one; fails with "Failed to
    // set data for '%s'".
    virtual void WriteText(const std::string& name, const std::string& text) = 0;
};

// The settings store: the key \Software\Halvern\Convert of the current user
// in the registry, or its stand-in where there is none. Texts are UTF-8.
class ISettingsStore {
  public:
    virtual ~ISettingsStore() = default;
    // Opens the key for reading and writing, creating it when missing; null
    // when it can be neither opened nor created.
    virtual std::unique_ptr<ISettingsKey> Open() = 0;
};

namespace settings {

inline constexpr const char* Organisation = "Halvern";
inline constexpr const char* Application = "Convert";
// The key below HKEY_CURRENT_USER.
inline constexpr const char* RegistryKey = "Software\\Halvern\\Convert";

} // namespace settings

} // namespace zv
