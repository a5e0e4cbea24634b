#pragma once

#include "app/window_prompts.h"

namespace zv {

// The window's prompts with the control characters of their texts escaped
// (\x1b): a message names files and form objects, which may hold any byte.
class EscapedPrompts : public IWindowPrompts {
  public:
    explicit EscapedPrompts(IWindowPrompts& shown) : shown_(shown) {}

    void Error(const std::string& text) override;
    bool Warning(const std::string& text) override;
    void Notice(const std::string& text) override;
    void Failure(const std::string& text) override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override;

  private:
    IWindowPrompts& shown_;
};

} // namespace zv
