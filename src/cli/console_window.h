#pragma once

#include "state/quiet_window.h"

#include <iosfwd>
#include <string>

namespace zv {

// The run's window on a terminal: the two edit boxes and the check box come
// from the command line, panes are not shown, questions go to the user or are
// answered by --force.
class ConsoleWindow : public QuietWindow {
  public:
    struct Options {
        std::string Source;
        std::string Dest;
        bool Binary = false;
        bool Force = false;
        bool Trace = false;
        bool Interactive = false;
    };

    ConsoleWindow(Options options, std::istream& in, std::ostream& err);

    void SetStatus(const std::string& text) override;
    void SetProgress(int position) override;
    bool SaveDfmAsText() const override { return !options_.Binary; }
    void ShowError(const std::string& message) override;
    void ShowNotice(const std::string& message) override;
    bool AskOverwrite(const std::string& question) override;

    // Whether the overwrite question was refused for want of a terminal.
    bool OverwriteRefused() const { return overwriteRefused_; }
    bool ErrorShown() const { return errorShown_; }

  private:
    Options options_;
    std::istream& in_;
    std::ostream& err_;
    bool overwriteRefused_ = false;
    bool errorShown_ = false;
};

} // namespace zv
