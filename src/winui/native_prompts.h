#pragma once

#include "app/window_prompts.h"

#include <windows.h>

namespace zv::winui {

// The window's prompts as system message boxes and common file dialogs.
class NativePrompts : public IWindowPrompts {
  public:
    void SetOwner(HWND owner) { owner_ = owner; }

    void Error(const std::string& text) override;
    bool Warning(const std::string& text) override;
    void Failure(const std::string& text) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override;

  private:
    std::optional<std::string> ChooseFolder(const FileDialogSpec& dialog);
    HWND owner_ = nullptr;
};

} // namespace zv::winui
