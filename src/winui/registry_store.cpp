/*
 * Keeps settings as text values under one registry key of the current user. Open creates or opens
 * the key and returns an object that owns the handle, reads and writes values through it and
 * closes it when destroyed. A failed open gives null, while a failed read or write throws an Error
 * that names the value.
 */
#include "winui/registry_store.h"

#include "base/errors.h"
#include "base/messages.h"
#include "winui/wide.h"

#include <windows.h>
// The system's FormatMessage macro would hide the project's.
#undef FormatMessage

#include <vector>

namespace zv::winui {

namespace {

class RegistryKey : public ISettingsKey {
  public:
    explicit RegistryKey(HKEY key) : key_(key) {}
    ~RegistryKey() override { RegCloseKey(key_); }
    // A copy would close the same handle twice.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Asks twice: first for the type and byte size, then for the data. A missing value is no error
    // and reads as empty text.
    std::string ReadText(const std::string& name) override {
        const std::wstring wideName = Wide(name);
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND)
            return {};
        if (status != ERROR_SUCCESS)
            throw Error(FormatMessage(msg::FailedToGetData, name));
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw Error(FormatMessage(msg::InvalidDataType, name));
        // The stored text may lack its final NUL, so one zeroed element is added: 6 bytes give 4
        // elements, the last still zero.
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
        status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
        if (status != ERROR_SUCCESS)
            throw Error(FormatMessage(msg::FailedToGetData, name));
        // A text value ends at its first NUL.
        return Utf8(std::wstring(data.data()));
    }

    void WriteText(const std::string& name, const std::string& text) override {
        const std::wstring wide = Wide(text);
        // Counted in bytes with the final NUL: three wide characters make 8.
        const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key_, Wide(name).c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(wide.c_str()), bytes) != ERROR_SUCCESS)
            throw Error(FormatMessage(msg::FailedToSetData, name));
    }

  private:
    HKEY key_;
};

} // namespace

std::unique_ptr<ISettingsKey> RegistryStore::Open() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(keyPath_).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<RegistryKey>(key);
}

} // namespace zv::winui
