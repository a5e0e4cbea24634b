#pragma once

#include "app/settings_store.h"

#include <string>

namespace zv::winui {

// The settings store in the registry: text values (REG_SZ) under a key of
// HKEY_CURRENT_USER, \Software\Halvern\Convert for the window.
class RegistryStore : public ISettingsStore {
  public:
    explicit RegistryStore(std::string keyPath = settings::RegistryKey)
        : keyPath_(std::move(keyPath)) {}
    std::unique_ptr<ISettingsKey> Open() override;

  private:
    std::string keyPath_;
};

} // namespace zv::winui
