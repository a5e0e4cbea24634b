// zvconvert.exe: the desktop converter for Windows, made of the system's own
// controls.
#include "app/program_arguments.h"
#include "app/window_texts.h"
#include "winui/native_window.h"
#include "winui/wide.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// "--help" and "--version" answer in the console the program was started
// from, or in a message box when there is none, and the window stays shut.
bool AnsweredWithoutWindow() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(zv::winui::Utf8(wide[i]));
    if (wide)
        LocalFree(wide);
    const auto answer = zv::AnswerWithoutWindow(args, ZV_VERSION);
    if (!answer)
        return false;
    const std::wstring text = zv::winui::Wide(*answer);
    // Output redirected to a file or pipe is used as it is; else the
    // console the program was started from, if any.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    bool attached = false;
    if (!out || out == INVALID_HANDLE_VALUE || GetFileType(out) == FILE_TYPE_UNKNOWN) {
        attached = AttachConsole(ATTACH_PARENT_PROCESS);
        out = attached ? GetStdHandle(STD_OUTPUT_HANDLE) : nullptr;
    }
    if (out && out != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (GetFileType(out) == FILE_TYPE_CHAR)
            WriteConsoleW(out, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
        else
            WriteFile(out, answer->data(), static_cast<DWORD>(answer->size()), &written, nullptr);
        if (attached)
            FreeConsole();
    } else {
        MessageBoxW(nullptr, text.c_str(), zv::winui::Wide(zv::ui_text::ApplicationName).c_str(),
                    MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    if (AnsweredWithoutWindow())
        return 0;
    zv::winui::NativeWindow window;
    if (!window.Create(instance))
        return 1;
    window.Show(showCommand);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab moves between the controls.
        if (window.PreTranslate(msg) || IsDialogMessageW(window.Handle(), &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
