// Drives zvconvert.exe from another process, as a person would through its
// controls, for the scripted test of the native window:
//   zv_window_driver wait
//   zv_window_driver convert SOURCE DEST text|binary click|enter [ANCESTOR]
//   zv_window_driver folder SOURCE OUT|inplace text|binary|source [preserve] [dropunknown]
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

// Looks ten times a second, for the given number of seconds. A window that exists but isn't shown
// yet doesn't count, so the driver won't act on a window still being set up.
HWND FindMain(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND w = FindWindowW(WindowClass, nullptr); w && IsWindowVisible(w))
            return w;
        Sleep(100);
    }
    return nullptr;
}

// Searches by control id through all descendants, because EnumChildWindows also visits the
// children of children, such as controls on pages; GetDlgItem would see direct children only.
// Returns the first match, or null.
HWND Find(HWND main, int id) {
    // The callback can't capture anything, so the id and the result travel through its LPARAM.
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
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Returns the memo's text up to its first carriage return, or all of it if there is none, and at
// most 511 characters. Windows itself copies WM_GETTEXT text between processes, so a local buffer
// will do here, unlike in RemoteText. If the window doesn't answer within 10 seconds, the zeroed
// buffer gives an empty line.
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

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(const char* what) {
    std::fprintf(stderr, "zv_window_driver: %s\n", what);
    return 1;
}

// A text a control of the window writes into a buffer of the window's own
// process: sent with a struct (of type Item) whose text pointer is set there.
template <class Item, class SetUp>
std::wstring RemoteText(HWND control, DWORD process, UINT message, WPARAM index, SetUp setUp) {
    // Windows doesn't carry the structs of common control messages across processes, and a pointer
    // into the driver's memory would mean nothing to the window. So struct and text buffer are
    // placed in the window's process, the message is sent with that address, and the text is
    // copied back. Item must have the same layout on both sides, so driver and window need the
    // same pointer size.
    HANDLE p =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!p)
        return L"?";
    // Room for 1024 characters, the size that setUp is told as well.
    constexpr SIZE_T TextSize = 1024 * sizeof(wchar_t);
    // One block holds both parts: the struct at its start and the text buffer right behind it.
    auto* remote = static_cast<char*>(
        VirtualAllocEx(p, nullptr, sizeof(Item) + TextSize, MEM_COMMIT, PAGE_READWRITE));
    Item item{};
    // The struct is filled in here, but its text pointer is an address in the other process; setUp
    // may store it and must not write through it.
    setUp(item, reinterpret_cast<wchar_t*>(remote + sizeof(Item)), 1024);
    WriteProcessMemory(p, remote, &item, sizeof item, nullptr);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, message, index, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                        10000, &result);
    wchar_t text[1024] = {};
    // Reads one character less than the buffer holds, so the last one stays zero and the text is
    // terminated whatever came back.
    ReadProcessMemory(p, remote + sizeof(Item), text, TextSize - sizeof(wchar_t), nullptr);
    VirtualFreeEx(p, remote, 0, MEM_RELEASE);
    CloseHandle(p);
    return text;
}

// The tab index is zero-based and goes in wParam; the mask asks for the caption alone.
std::wstring TabCaption(HWND tabs, DWORD process, int index) {
    return RemoteText<TCITEMW>(tabs, process, TCM_GETITEMW, static_cast<WPARAM>(index),
                               [](TCITEMW& item, wchar_t* text, int size) {
                                   item.mask = TCIF_TEXT;
                                   item.pszText = text;
                                   item.cchTextMax = size;
                               });
}

// The row goes in wParam and the column in iSubItem. LVM_GETITEMTEXTW needs no mask.
std::wstring Cell(HWND list, DWORD process, int row, int column) {
    return RemoteText<LVITEMW>(list, process, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                               [column](LVITEMW& item, wchar_t* text, int size) {
                                   item.iSubItem = column;
                                   item.pszText = text;
                                   item.cchTextMax = size;
                               });
}

// Fills in the controls for a single conversion, starts it by button or Enter key, waits for the
// output pair and prints what the window then shows, for the calling script to compare.
int Convert(HWND main, int argc, wchar_t** argv) {
    if (argc < 6)
        return Fail("convert takes SOURCE DEST text|binary click|enter [ANCESTOR]");
    const std::wstring source = argv[2];
    const std::wstring dest = argv[3];
    const bool text = std::wstring(argv[4]) == L"text";
    const bool enter = std::wstring(argv[5]) == L"enter";
    const std::size_t dot = dest.rfind(L'.');
    const std::size_t slash = dest.find_last_of(L"/\\:");
    // Only a dot behind the last separator starts an extension. "C:\out.d\New" has its dot at 6
    // and its last separator at 8, so it stays whole, while "New.pas" becomes "New".
    const std::wstring destStem =
        dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
            ? dest.substr(0, dot)
            : dest;
    // Files from an earlier run would satisfy the checks for the written pair below, so they go
    // first.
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
    // Without an ancestor argument the field is emptied, so no value from an earlier command stays
    // in it.
    SendMessageW(ancestorEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argc > 6 ? argv[6] : L""));
    SendMessageW(check, BM_SETCHECK, text ? BST_CHECKED : BST_UNCHECKED, 0);

    DWORD_PTR result = 0;
    if (enter) {
        // Posted, so that the key passes through the window's message loop as a typed one does.
        // Posting returns at once, which is why the loop below watches for both files, for about
        // 60 seconds.
        PostMessageW(destEdit, WM_KEYDOWN, VK_RETURN, 0);
        for (int i = 0; i < 600 && !(Exists(destStem + L".pas") && Exists(destStem + L".dfm")); ++i)
            Sleep(100);
    } else if (!SendMessageTimeoutW(convert, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 60000, &result)) {
        return Fail("Convert did not return (a message box?)");
    }
    // Returns once the window is idle again, after the run.
    if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 60000, &result))
        return Fail("the window did not come back after the run");
    // The loop for the Enter key also ends when its time is up, and a click can return without a
    // result, so the files are checked in either case.
    if (!Exists(destStem + L".pas") || !Exists(destStem + L".dfm"))
        return Fail("the destination pair was not written");
    std::printf("memoDestPas: %ls\n", FirstLine(Find(main, IdMemoDestPas)).c_str());
    std::printf("memoDestDfm: %ls\n", FirstLine(Find(main, IdMemoDestDfm)).c_str());
    std::printf("review rows: %d\n",
                static_cast<int>(SendMessageW(Find(main, IdReviewList), LVM_GETITEMCOUNT, 0, 0)));
    {
        // The Review tab's caption, with its counts.
        DWORD process = 0;
        // RemoteText needs the id of the process that owns the window.
        GetWindowThreadProcessId(main, &process);
        // Tab indexes count from zero, so 3 is the fourth tab.
        std::printf("review tab: %ls\n", TabCaption(Find(main, IdPageControl), process, 3).c_str());
    }
    std::printf("tree nodes: %d\n",
                static_cast<int>(SendMessageW(Find(main, IdTreeView), TVM_GETCOUNT, 0, 0)));
    return 0;
}

// Gets the whole text of a control, cut at 1023 characters; empty if the control doesn't answer in
// time.
std::wstring Text(HWND control) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        10000, nullptr);
    return text;
}

// WM_NULL does nothing, but it is answered only when the window's thread gets round to handling
// messages. False means that the thread hung or stayed busy for the given time.
bool Idle(HWND main, int seconds) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                               static_cast<UINT>(seconds) * 1000, &result) != 0;
}

// BM_CLICK makes the button notify its parent as a mouse click would, so the window's own handler
// runs. A timeout isn't reported here; callers notice it by what fails to happen.
void Click(HWND button) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
}

// Migrates a folder on the Folder page, waits for the end of the run and
// prints its results; then opens the last result with the keyboard.
int Folder(HWND main, int argc, wchar_t** argv) {
    if (argc < 5)
        return Fail("folder takes SOURCE OUT|inplace text|binary|source [preserve] [dropunknown]");
    const std::wstring out = argv[3];
    const std::wstring format = argv[4];
    bool preserve = false, dropUnknown = false;
    // The two options may come in either order, and other words are ignored.
    for (int i = 5; i < argc; ++i) {
        preserve = preserve || std::wstring(argv[i]) == L"preserve";
        dropUnknown = dropUnknown || std::wstring(argv[i]) == L"dropunknown";
    }
    // Both programs register the same message string, for which Windows gives them the same
    // message number. The page index travels in wParam.
    PostMessageW(main, RegisterWindowMessageW(ShowPageMessage), 4, 0);
    Idle(main, 10);
    HWND folderEdit = Find(main, IdFolderEdit);
    HWND outEdit = Find(main, IdOutFolderEdit);
    HWND start = Find(main, IdBtnStart);
    HWND list = Find(main, IdFolderList);
    if (!folderEdit || !outEdit || !start || !list)
        return Fail("a control of the Folder page is missing");
    SendMessageW(folderEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]));
    // Radio buttons are clicked rather than set, because BM_SETCHECK changes the mark without
    // notifying the window.
    if (out == L"inplace") {
        Click(Find(main, IdRbInPlace));
    } else {
        Click(Find(main, IdRbIntoFolder));
        SendMessageW(outEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
    }
    // Any word other than text or binary chooses the source's own format.
    Click(Find(main, format == L"text"     ? IdRbFormsAsText
                     : format == L"binary" ? IdRbFormsAsBinary
                                           : IdRbFormsAsSource));
    SendMessageW(Find(main, IdChkPreserve), BM_SETCHECK, preserve ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(Find(main, IdChkDropUnknown), BM_SETCHECK,
                 dropUnknown ? BST_CHECKED : BST_UNCHECKED, 0);

    Click(start);
    // The caption of the start button serves as the sign of a running job: it must have changed by
    // the time the click returns, or the loop below would end at once.
    std::printf("while running: %ls\n", Text(start).c_str());
    // Waits about five minutes at most for the caption to read "Start" again.
    for (int i = 0; i < 3000 && Text(start) != L"Start"; ++i)
        Sleep(100);
    // The loop ends both on success and when its time is up, so the caption is read once more to
    // tell them apart.
    if (Text(start) != L"Start")
        return Fail("the folder run did not end");
    Idle(main, 10);
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::printf("folder rows: %d\n", rows);
    // The first three columns of each result row, one line per row for the script.
    for (int r = 0; r < rows; ++r)
        std::printf("row: %ls | %ls | %ls\n", Cell(list, process, r, 0).c_str(),
                    Cell(list, process, r, 1).c_str(), Cell(list, process, r, 2).c_str());
    std::printf("folder status: %ls\n", Text(Find(main, IdFolderProgressText)).c_str());

    // The last row opened: its findings on the Review page, its texts in the panes.
    if (rows > 0) {
        DWORD_PTR result = 0;
        // End moves to the last row and Enter opens it. Both are sent, not posted, so End has been
        // handled before Enter arrives.
        for (WPARAM key : {VK_END, VK_RETURN})
            SendMessageTimeoutW(list, WM_KEYDOWN, key, 0, SMTO_ABORTIFHUNG, 10000, &result);
        Idle(main, 10);
        HWND tabs = Find(main, IdPageControl);
        // Printed as a zero-based index, so the script can check that opening a row changed the
        // page.
        std::printf("page after opening: %d\n",
                    static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)));
        std::printf("memoDestPas: %ls\n", FirstLine(Find(main, IdMemoDestPas)).c_str());
        std::printf("review rows: %d\n", static_cast<int>(SendMessageW(Find(main, IdReviewList),
                                                                       LVM_GETITEMCOUNT, 0, 0)));
    }
    return 0;
}

} // namespace

// Picks the command by its first argument and returns 0 on success, 1 otherwise. Each command
// first waits up to 60 seconds for a visible main window, so the script can start the driver right
// after the program.
int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return Fail("no command");
    const std::wstring command = argv[1];
    HWND main = FindMain(60);
    if (!main)
        return Fail("no window");
    // Nothing more to do: FindMain has already waited.
    if (command == L"wait")
        return 0;
    if (command == L"convert")
        return Convert(main, argc, argv);
    if (command == L"folder")
        return Folder(main, argc, argv);
    // Without a page number this branch is skipped and the call ends as an unknown command.
    if (command == L"page" && argc > 2) {
        PostMessageW(main, RegisterWindowMessageW(ShowPageMessage), _wtoi(argv[2]), 0);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
        return 0;
    }
    if (command == L"close") {
        // Posted, so the driver isn't held up while the window closes or shows a question; it then
        // watches for about 30 seconds until the window handle is gone.
        PostMessageW(main, WM_CLOSE, 0, 0);
        for (int i = 0; i < 300 && IsWindow(main); ++i)
            Sleep(100);
        return IsWindow(main) ? Fail("the window did not close") : 0;
    }
    return Fail("unknown command");
}
