/*
 * Shows the window's prompts as blocking system dialogs and turns the answers into plain values.
 * The message methods pass their text through Shown and differ in caption, icon and buttons.
 * ChooseFile is the public way in for both pickers and hands folder requests to ChooseFolder. Text
 * is widened on the way in, and a picked path goes back through Utf8. Dialogs belong to owner_, so
 * SetOwner has to run first for them to block the window.
 */
#include "winui/native_prompts.h"

#include "app/window_texts.h"
#include "base/messages.h"
#include "base/paths.h"
#include "winui/wide.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace zv::winui {

namespace {

// Messages name paths joined with "/" inside; Windows shows them with "\".
std::wstring Shown(const std::string& text) {
    std::wstring wide = WideMessage(text);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

} // namespace

void NativePrompts::Error(const std::string& text) {
    MessageBoxW(owner_, Shown(text).c_str(), Wide(msg::ErrorCaption).c_str(), MB_OK | MB_ICONERROR);
}

// True only for Yes. Yes is also the default button, so Enter accepts; a box that could not be
// shown returns 0 and counts as No.
bool NativePrompts::Warning(const std::string& text) {
    return MessageBoxW(owner_, Shown(text).c_str(), Wide(msg::WarningCaption).c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1) == IDYES;
}

void NativePrompts::Failure(const std::string& text) {
    MessageBoxW(owner_, Shown(text).c_str(), Wide(ui_text::ApplicationName).c_str(),
                MB_OK | MB_ICONERROR);
}

void NativePrompts::Notice(const std::string& text) {
    MessageBoxW(owner_, Shown(text).c_str(), Wide(msg::InformationCaption).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

std::optional<std::string> NativePrompts::ChooseFolder(const FileDialogSpec& dialog) {
    // The folder dialog needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // BROWSEINFOW keeps bare pointers, so title and start must live until the dialog returns.
    const std::wstring title = Wide(dialog.Title);
    std::wstring start = Wide(dialog.InitialDir);
    std::replace(start.begin(), start.end(), L'/', L'\\');
    BROWSEINFOW info{};
    info.hwndOwner = owner_;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // Opens at the folder the edit box names.
    info.lpfn = [](HWND hwnd, UINT message, LPARAM, LPARAM data) -> int {
        // The callback captures nothing; the start path reaches it through lParam as data, 0
        // meaning no preselection. TRUE marks data as a path string, not an item list.
        if (message == BFFM_INITIALIZED && data)
            SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
        return 0;
    };
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    std::optional<std::string> chosen;
    if (PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH + 1] = {};
        if (SHGetPathFromIDListW(list, path))
            chosen = Utf8(path);
        // The caller owns the returned item list, even when it has no file system path.
        CoTaskMemFree(list);
    }
    // S_FALSE (COM already initialised) also succeeds and needs its matching call; a failed
    // initialisation must not be balanced.
    if (SUCCEEDED(com))
        CoUninitialize();
    return chosen;
}

std::optional<std::string> NativePrompts::ChooseFile(const FileDialogSpec& dialog) {
    if (dialog.Folder)
        return ChooseFolder(dialog);
    // "description|pattern" becomes "description\0pattern\0\0".
    std::wstring filter = Wide(dialog.Filter);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring initialName = Wide(ExtractFileName(dialog.InitialFile));
    // The buffer carries the suggested name in and the picked path out. At most 32767 characters
    // are copied, so the last element stays a terminator.
    std::copy_n(initialName.c_str(), std::min(initialName.size(), file.size() - 1), file.data());
    std::wstring dir = Wide(dialog.InitialDir);
    std::replace(dir.begin(), dir.end(), L'/', L'\\');
    const std::wstring title = Wide(dialog.Title);
    const std::wstring ext = Wide(dialog.DefaultExt);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = ext.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (dialog.MustExist)
        ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const BOOL chosen = dialog.Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // Cancelling and a dialog error both end as no choice.
    if (!chosen || file[0] == L'\0')
        return std::nullopt;
    return Utf8(file.data());
}

} // namespace zv::winui
