#pragma once

#include "state/window.h"

#include <string>

namespace zv {

// What the command line's window does without --trace: nothing visible; it
// answers the run and overwrites without asking.
class QuietWindow : public IConvertWindow {
  public:
    std::string Source, Dest;
    void SetStatus(const std::string&) override {}
    void SetProgress(int) override {}
    void ShowInMemo(const StringList&, Pane) override {}
    void ScrollToTop(Pane) override {}
    void ClearPane(Pane) override {}
    void ClearTreePane() override {}
    void ExpandTree(const ComponentTree&) override {}
    void ShowConversionPage() override {}
    void SetConvertEnabled(bool) override {}
    std::string SourceText() const override { return Source; }
    std::string DestText() const override { return Dest; }
    bool SaveDfmAsText() const override { return true; }
    void ShowError(const std::string&) override {}
    void ShowNotice(const std::string&) override {}
    bool AskOverwrite(const std::string&) override { return true; }
};

} // namespace zv
