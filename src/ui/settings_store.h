#pragma once

#include "app/settings_store.h"

namespace zv {

// The settings store through QSettings for the organisation "Halvern" and the
// application "Convert": on Windows the registry key \Software\Halvern\Convert
// of the current user, elsewhere the per-user settings file for those names.
// A store that cannot be read reads as empty.
class QtSettingsStore : public ISettingsStore {
  public:
    std::unique_ptr<ISettingsKey> Open() override;
};

} // namespace zv
