// zvconvert.exe: the desktop converter for Windows, made of the system's own
// controls.
#include "winui/native_window.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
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
