// Drives zvconvert.exe from another process, as a person would through its
// controls, for the scripted test of the native window:
//   zv_window_driver wait
//   zv_window_driver convert SOURCE DEST text|binary click|enter [ANCESTOR]
//   zv_window_driver page N
//   zv_window_driver close
// Each command fails (exit 1, a message on stderr) when the window does not
// do what it should in time.
#include "winui/control_ids.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

using namespace zv::winui;

HWND FindMain(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND w = FindWindowW(WindowClass, nullptr); w && IsWindowVisible(w))
            return w;
        Sleep(100);
    }
    return nullptr;
}

HWND Find(HWND main, int id) {
    struct Search {
        int Id;
        HWND Found;
    } search{id, nullptr};
    EnumChildWindows(
        main,
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (GetDlgCtrlID(w) == s->Id) {
                s->Found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::wstring FirstLine(HWND memo) {
    wchar_t text[512] = {};
    SendMessageTimeoutW(memo, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        10000, nullptr);
    std::wstring line(text);
    return line.substr(0, line.find(L'\r'));
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int Fail(const char* what) {
    std::fprintf(stderr, "zv_window_driver: %s\n", what);
    return 1;
}

int Convert(HWND main, int argc, wchar_t** argv) {
    if (argc < 6)
        return Fail("convert takes SOURCE DEST text|binary click|enter [ANCESTOR]");
    const std::wstring source = argv[2];
    const std::wstring dest = argv[3];
    const bool text = std::wstring(argv[4]) == L"text";
    const bool enter = std::wstring(argv[5]) == L"enter";
    const std::size_t dot = dest.rfind(L'.');
    const std::size_t slash = dest.find_last_of(L"/\\:");
    const std::wstring destStem =
        dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
            ? dest.substr(0, dot)
            : dest;
    DeleteFileW((destStem + L".pas").c_str());
    DeleteFileW((destStem + L".dfm").c_str());

    HWND srcEdit = Find(main, IdSrcEdit);
    HWND destEdit = Find(main, IdDestEdit);
    HWND ancestorEdit = Find(main, IdAncestorEdit);
    HWND check = Find(main, IdChkText);
    HWND convert = Find(main, IdBtnConvert);
    if (!srcEdit || !destEdit || !check || !convert || !ancestorEdit)
        return Fail("a control is missing");
    SendMessageW(srcEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(source.c_str()));
    SendMessageW(destEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(dest.c_str()));
    SendMessageW(ancestorEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argc > 6 ? argv[6] : L""));
    SendMessageW(check, BM_SETCHECK, text ? BST_CHECKED : BST_UNCHECKED, 0);

    DWORD_PTR result = 0;
    if (enter) {
        PostMessageW(destEdit, WM_KEYDOWN, VK_RETURN, 0);
        for (int i = 0; i < 600 && !(Exists(destStem + L".pas") && Exists(destStem + L".dfm")); ++i)
            Sleep(100);
    } else if (!SendMessageTimeoutW(convert, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 60000, &result)) {
        return Fail("Convert did not return (a message box?)");
    }
    // Returns once the window is idle again, after the run.
    if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 60000, &result))
        return Fail("the window did not come back after the run");
    if (!Exists(destStem + L".pas") || !Exists(destStem + L".dfm"))
        return Fail("the destination pair was not written");
    std::printf("memoDestPas: %ls\n", FirstLine(Find(main, IdMemoDestPas)).c_str());
    std::printf("memoDestDfm: %ls\n", FirstLine(Find(main, IdMemoDestDfm)).c_str());
    std::printf("review rows: %d\n",
                static_cast<int>(SendMessageW(Find(main, IdReviewList), LVM_GETITEMCOUNT, 0, 0)));
    std::printf("tree nodes: %d\n",
                static_cast<int>(SendMessageW(Find(main, IdTreeView), TVM_GETCOUNT, 0, 0)));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return Fail("no command");
    const std::wstring command = argv[1];
    HWND main = FindMain(60);
    if (!main)
        return Fail("no window");
    if (command == L"wait")
        return 0;
    if (command == L"convert")
        return Convert(main, argc, argv);
    if (command == L"page" && argc > 2) {
        PostMessageW(main, RegisterWindowMessageW(ShowPageMessage), _wtoi(argv[2]), 0);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
        return 0;
    }
    if (command == L"close") {
        PostMessageW(main, WM_CLOSE, 0, 0);
        for (int i = 0; i < 300 && IsWindow(main); ++i)
            Sleep(100);
        return IsWindow(main) ? Fail("the window did not close") : 0;
    }
    return Fail("unknown command");
}
