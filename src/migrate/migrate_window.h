#pragma once

#include "state/quiet_window.h"

#include <string>

namespace zv {

// The window of one pair's run: no panes, the form format chosen per pair,
// and the run's error box kept as the pair's failure.
class MigrateWindow : public QuietWindow {
  public:
    bool FormAsText = true;
    std::string Error;

    bool SaveDfmAsText() const override { return FormAsText; }
    void ShowError(const std::string& message) override { Error = message; }
};

} // namespace zv
