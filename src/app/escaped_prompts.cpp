/*
 * Passes each message through EscapeControls on its way to the wrapped prompts. File dialogs go
 * through untouched, so the chosen path comes back exactly as the inner prompts return it.
 */
#include "app/escaped_prompts.h"

#include "base/control_escape.h"

namespace zv {

void EscapedPrompts::Error(const std::string& text) {
    shown_.Error(EscapeControls(text));
}

bool EscapedPrompts::Warning(const std::string& text) {
    return shown_.Warning(EscapeControls(text));
}

void EscapedPrompts::Notice(const std::string& text) {
    shown_.Notice(EscapeControls(text));
}

void EscapedPrompts::Failure(const std::string& text) {
    shown_.Failure(EscapeControls(text));
}

std::optional<std::string> EscapedPrompts::ChooseFile(const FileDialogSpec& dialog) {
    return shown_.ChooseFile(dialog);
}

} // namespace zv
