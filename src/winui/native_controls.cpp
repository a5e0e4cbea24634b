/*
 * Builds the child windows of the main window and keeps them arranged as it is resized.
 * CreateControls runs first: it registers the three window classes, makes the font and folder
 * icon, then creates the pages, the header and the status bar in that order. Each page window owns
 * a PageParts record in its user data and arranges its own contents from it on WM_SIZE. Layout
 * places the outer pieces and the tracked controls, and by sizing the pages it triggers their own
 * layout. PlaceAtStart is separate and sets the position of the main window itself.
 */
#include "app/window_layout.h"
#include "app/window_texts.h"
#include "winui/control_ids.h"
#include "winui/native_window.h"
#include "winui/wide.h"

#include <commctrl.h>
#include <initializer_list>

#include <algorithm>

// The native window's controls: created, named, placed and laid out. The
// panels and pages are containers that pass their controls' notifications on
// to the main window, where the events are forwarded to the controller.
namespace zv::winui {

namespace {

// These names serve both for registration and for creation, so a window of one of these classes
// can only be made after CreateControls has registered it.
constexpr const wchar_t* PanelClass = L"ZvPanel";
constexpr const wchar_t* PageClass = L"ZvPage";
constexpr const wchar_t* SplitterClass = L"ZvSplitter";

// What a page holds: two panes under their titles with a splitter between,
// or (the Review page) a bar above a list.
struct PageParts {
    // Holds where the boundary was dragged to. It lives as long as the page, so the chosen split
    // carries over from one resize to the next.
    layout::PaneSplit Split;
    HWND LeftTitle = nullptr;
    HWND Left = nullptr;
    HWND Splitter = nullptr;
    HWND RightTitle = nullptr;
    HWND Right = nullptr;
    // Selects the layout: when it is set, LayoutPage uses only Bar and Right, and the titles, Left
    // and Splitter stay null.
    HWND Bar = nullptr; // the Review page's ancestor bar, the Folder page's options
    // The default suits the Review page; CreateFolderPage replaces it with the height of its own
    // bar.
    int BarHeight = layout::AncestorBarHeight;
};

// Gives null until a page's parts have been stored and again after WM_NCDESTROY has cleared them,
// so callers test the result. The page keeps ownership.
PageParts* PartsOf(HWND page) {
    return reinterpret_cast<PageParts*>(GetWindowLongPtrW(page, GWLP_USERDATA));
}

// The window's width with its frame, as the layout's sizes count it.
int OuterWidth(HWND child) {
    // Going through the root window lets a page and a splitter nested inside it get the same
    // number. Layout measures growth on the same outer width.
    RECT r;
    GetWindowRect(GetAncestor(child, GA_ROOT), &r);
    return r.right - r.left;
}

// Runs on each WM_SIZE of a page and on each step of a splitter drag. It reads sizes afresh from
// the page and changes nothing in PageParts.
void LayoutPage(HWND page) {
    // A page receives its first WM_SIZE while it is being created, before its parts exist; there
    // is nothing to place then.
    PageParts* p = PartsOf(page);
    if (!p)
        return;
    RECT r;
    GetClientRect(page, &r);
    const int width = r.right;
    const int height = r.bottom;
    if (p->Bar) {
        MoveWindow(p->Bar, 0, 0, width, p->BarHeight, TRUE);
        // In a page lower than its bar the list gets height 0 instead of a negative one.
        MoveWindow(p->Right, 0, p->BarHeight, width, std::max(height - p->BarHeight, 0), TRUE);
        return;
    }
    // The left pane keeps at least 10 pixels, and so does the right one while there is room. The
    // inner max keeps the upper bound from falling below the lower, which std::clamp requires: for
    // a page of width 0 both bounds are 10, so left becomes 10 and the right pane gets width 0.
    const int left = std::clamp(p->Split.LeftWidth(OuterWidth(page)), 10,
                                std::max(width - layout::SplitterWidth - 10, 10));
    const int content = std::max(height - layout::TitleHeight, 0);
    const int rightX = left + layout::SplitterWidth;
    const int rightWidth = std::max(width - rightX, 0);
    MoveWindow(p->LeftTitle, 0, 0, left, layout::TitleHeight, TRUE);
    MoveWindow(p->Left, 0, layout::TitleHeight, left, content, TRUE);
    // The splitter spans the full height, titles included, so the boundary can be grabbed beside
    // the titles too.
    MoveWindow(p->Splitter, left, 0, layout::SplitterWidth, height, TRUE);
    MoveWindow(p->RightTitle, rightX, 0, rightWidth, layout::TitleHeight, TRUE);
    MoveWindow(p->Right, rightX, layout::TitleHeight, rightWidth, content, TRUE);
}

// Notifications of contained controls go to the main window.
bool Forward(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Controls send these messages to their direct parent, which here is a panel or page. Sending
    // them straight to the root skips the containers between, including the tab control that holds
    // the pages.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
        // Sent and not posted: the pointers in lParam are valid only during the call, and the
        // sender of WM_NOTIFY or WM_DRAWITEM may act on the answer, so it is handed back through
        // result.
        result = SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

// A panel: raised, with its window text centred when it has one.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Forward(hwnd, message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // The low style bits of a private window class are free for its own use. Here SS_SUNKEN
        // does not draw a sunken edge; it marks the bars of the Review and Folder pages, which are
        // painted without one.
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_SUNKEN) // no frame: a plain bar
            ;
        else
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        wchar_t text[256];
        // Returns 0 for an empty caption, which leaves the header panel and the bars without text.
        // The buffer holds 255 characters and the terminator; a longer caption is cut.
        if (GetWindowTextW(hwnd, text, 256) > 0) {
            // DefWindowProc does not remember a WM_SETFONT, so the panel asks its parent for the
            // font. For a page title the parent is a page, which passes WM_GETFONT on to the main
            // window.
            HGDIOBJ old = SelectObject(
                dc, reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0)));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // The font belongs to the window and not to this paint, so the device context gets its
            // old one back before EndPaint.
            SelectObject(dc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Forward(hwnd, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_SIZE:
        // This is how a resize started by Layout reaches the panes: MoveWindow on the page changes
        // its size, and the page then places its contents.
        LayoutPage(hwnd);
        return 0;
    case WM_GETFONT:
        // Answers for the title panels, which ask their parent when they paint.
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_GETFONT, 0, 0);
    case WM_NCDESTROY:
        // The last message a window gets, by which time its children are gone. The parts are freed
        // here, and the user data is cleared so that PartsOf cannot return the freed record.
        // Deleting null is harmless for a page that never got parts.
        delete PartsOf(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The splitter: dragging it moves the boundary between the two panes.
LRESULT CALLBACK SplitterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        // With the capture the splitter keeps getting mouse moves after the pointer leaves its
        // narrow strip; without it a quick drag would stop at once.
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        // Holding the capture is the only sign of a drag in progress, so no separate flag is
        // needed and plain hovering does nothing.
        if (GetCapture() == hwnd) {
            // The coordinates are signed 16-bit values relative to the splitter. Left of it they
            // are negative: a low word of 0xFFFB must be read as -5, not as 65531.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            MapWindowPoints(hwnd, GetParent(hwnd), &at, 1);
            if (PageParts* p = PartsOf(GetParent(hwnd))) {
                // In page coordinates the pointer's x is the wanted width of the left pane. Only
                // the lower limit is applied here; LayoutPage applies the upper one, which depends
                // on the page's current width.
                p->Split.Moved(std::max(static_cast<int>(at.x), 10), OuterWidth(hwnd));
                LayoutPage(GetParent(hwnd));
            }
        }
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, LPCWSTR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, cursor);
    // A system colour index has to be passed plus one, because index 0 would look like a null
    // brush. Windows then erases the background itself, and PanelProc draws only edge and text.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// A 16 by 16 open folder; the button greys it when disabled.
HICON OpenFolderIcon() {
    // Draws the icon at run time with GDI, so no resource is needed. The caller owns the returned
    // icon; everything else made here is released before returning.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP color = CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, color);
    RECT all{0, 0, 16, 16};
    // The mask will make the whole square opaque, so the area around the folder is painted in the
    // button colour to blend in.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    HBRUSH back = CreateSolidBrush(RGB(224, 176, 48));
    HBRUSH front = CreateSolidBrush(RGB(255, 216, 96));
    HGDIOBJ oldPen = SelectObject(dc, outline);
    HGDIOBJ oldBrush = SelectObject(dc, back);
    // The step from y 3 to y 5 between x 6 and 7 forms the folder's tab. The front flap is drawn
    // second and covers the lower part of this shape.
    const POINT body[] = {{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}, {1, 13}};
    Polygon(dc, body, 6);
    SelectObject(dc, front);
    const POINT flap[] = {{1, 13}, {4, 7}, {15, 7}, {12, 13}};
    Polygon(dc, flap, 4);
    // The original objects go back first, since a pen, brush or bitmap should not be deleted while
    // a device context still has it selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
    DeleteObject(front);
    DeleteObject(back);
    DeleteObject(outline);
    // An all-black mask: every pixel of the picture shows.
    old = SelectObject(dc, mask);
    PatBlt(dc, 0, 0, 16, 16, BLACKNESS);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // TRUE asks for an icon and not a cursor, so the two hotspot zeros are ignored.
    // CreateIconIndirect copies both bitmaps, which is why they can be deleted right after.
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

// The layout's font, or where the system lacks it (as Wine does), the
// nearest narrow one.
HFONT LayoutFont() {
    for (const wchar_t* face : {L"MS Sans Serif", L"Tahoma"}) {
        // CreateFontW succeeds even when the face is missing, because the font mapper substitutes
        // another. The negative height asks for a character height of 11 pixels, without the
        // internal leading.
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_SWISS, face);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        wchar_t chosen[LF_FACESIZE] = {};
        // Selecting the font makes the mapper decide, and this reads the face it really chose. If
        // the name differs, even only by substitution, the font is dropped and the next face is
        // tried.
        GetTextFaceW(dc, LF_FACESIZE, chosen);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        if (_wcsicmp(chosen, face) == 0)
            return font;
        DeleteObject(font);
    }
    // A stock object, usable like the created fonts though it needs no deletion.
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The columns of a report-style list view, with their captions and widths.
void AddColumns(HWND list, std::initializer_list<std::pair<const char*, int>> columns) {
    int i = 0;
    for (const auto& [caption, width] : columns) {
        // A named copy, because pszText wants a writable pointer that stays valid during the
        // message. The list view keeps its own copy of the caption.
        std::wstring title = Wide(caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = title.data();
        column.cx = width;
        SendMessageW(list, LVM_INSERTCOLUMNW, i++, reinterpret_cast<LPARAM>(&column));
    }
}

} // namespace

// Adds WS_CHILD and WS_VISIBLE to each style, so a control that should start hidden must be hidden
// afterwards. For a child window the menu argument carries the control's id. It uses font_, which
// therefore has to be set before the first call.
HWND NativeWindow::Control(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle,
                           HWND parent, int id, int x, int y, int width, int height) {
    HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                instance_, nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return hwnd;
}

// Records a control together with the place it has at the design width. The place must be the one
// it was created with, in its parent's coordinates, because Layout computes each new position from
// it. Controls that are not tracked keep their place. Returns the control so that calls can be
// nested.
HWND NativeWindow::Track(HWND control, layout::Place at, layout::Follow how) {
    following_.push_back({control, at, how});
    return control;
}

HWND NativeWindow::Memo(int id, HWND parent) {
    // ES_AUTOHSCROLL keeps long lines unwrapped, ES_WANTRETURN lets Enter start a new line
    // although the message loop treats the window as a dialog, and ES_NOHIDESEL keeps the
    // selection visible without the focus. No size is given, as LayoutPage sets it.
    HWND memo = Control(WC_EDITW, L"",
                        WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                            ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                        WS_EX_CLIENTEDGE, parent, id);
    // No limit of its own: the window cuts what it shows.
    SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
    return memo;
}

void NativeWindow::CreateControls() {
    RegisterWindowClass(instance_, PanelClass, PanelProc, IDC_ARROW);
    RegisterWindowClass(instance_, PageClass, PageProc, IDC_ARROW);
    RegisterWindowClass(instance_, SplitterClass, SplitterProc, IDC_SIZEWE);
    // Font and icon come before any control: Control sends the font to each window it makes, and
    // the folder buttons are given the icon on creation.
    font_ = LayoutFont();
    folderIcon_ = OpenFolderIcon();

    // The keyboard order is the order of creation: the page control, then
    // the header panel.
    pageControl_ = Control(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           WS_EX_CONTROLPARENT, hwnd_, IdPageControl);
    // Five tabs, one with counts, in the layout's width: their captions a
    // little smaller than the controls' font, where a wide font would
    // otherwise scroll the first tab out of sight.
    LOGFONTW tabs{};
    // Derives the tab font from the chosen one at 85 percent: a height of -11 becomes -935 / 100,
    // which integer division cuts to -9. If the font cannot be read, the tabs keep the font that
    // Control gave them.
    if (GetObjectW(font_, sizeof tabs, &tabs)) {
        tabs.lfHeight = tabs.lfHeight * 85 / 100;
        tabFont_ = CreateFontIndirectW(&tabs);
        SendMessageW(pageControl_, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_), FALSE);
    }
    CreatePages();
    CreateHeader();
    // The two CCS styles stop the status bar from placing and sizing itself at the bottom of its
    // parent; Layout does that instead.
    statusBar_ = Control(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | CCS_NOPARENTALIGN | CCS_NORESIZE,
                         0, hwnd_, IdStatusBar);
    // The numbers are right edges, not widths, so the second is the sum of the first two panels.
    // With widths of 100 and 50 they would be 100 and 150; -1 extends the last part to the
    // window's edge.
    int parts[] = {layout::StatusPanel0, layout::StatusPanel0 + layout::StatusPanel1, -1};
    SendMessageW(statusBar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    // Part 1 is drawn by the owner, so the status bar sends WM_DRAWITEM to the main window for it.
    // The same part's rectangle is where Layout puts the progress bar.
    SendMessageW(statusBar_, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0);
    SendMessageW(statusBar_, SB_SETTEXTW, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
    // FormCreate: the progress bar moves onto the status bar.
    SetParent(progressBar_, statusBar_);
}

void NativeWindow::CreateHeader() {
    panel4_ = Control(PanelClass, L"", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, hwnd_, IdPanel4);
    // Places are relative to the header panel. The temporary wide string lives until Control
    // returns, which is long enough because the window copies its text.
    auto place = [&](const wchar_t* cls, const char* text, DWORD style, DWORD exStyle, int id,
                     layout::Place at) {
        return Control(cls, Wide(text).c_str(), style, exStyle, panel4_, id, at.X, at.Y, at.Width,
                       at.Height);
    };
    place(WC_STATICW, ui_text::Label1, 0, 0, IdLabel1, layout::Label1);
    place(WC_STATICW, ui_text::Label2, 0, 0, IdLabel2, layout::Label2);
    using layout::Follow;
    // The right-hand controls move with the window's width while the edit fields widen, so the
    // gaps between them stay as designed. The labels are not tracked and stay at the left.
    btnConvert_ = Track(place(WC_BUTTONW, ui_text::Convert, WS_TABSTOP | BS_PUSHBUTTON, 0,
                              IdBtnConvert, layout::btnConvert),
                        layout::btnConvert, Follow::Moves);
    chkText_ = Track(place(WC_BUTTONW, ui_text::SaveDfmAsText, WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                           IdChkText, layout::chkText),
                     layout::chkText, Follow::Moves);
    SendMessageW(chkText_, BM_SETCHECK, BST_CHECKED, 0);
    srcEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, IdSrcEdit,
                           layout::SrcEdit),
                     layout::SrcEdit, Follow::Widens);
    btnSrc_ = Track(
        place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0, IdBtnSrc, layout::btnSrc),
        layout::btnSrc, Follow::Moves);
    destEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, IdDestEdit,
                            layout::DestEdit),
                      layout::DestEdit, Follow::Widens);
    btnDest_ = Track(
        place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0, IdBtnDest, layout::btnDest),
        layout::btnDest, Follow::Moves);
    // Created in the header panel with a place to match, but not tracked: CreateControls moves it
    // to the status bar afterwards, and from then on PlaceProgressBar sets its position.
    progressBar_ = place(PROGRESS_CLASSW, "", 0, 0, IdProgressBar, layout::ProgressBar);
    SendMessageW(progressBar_, PBM_SETRANGE32, 0, 100);
    // BS_ICON buttons show no text, only the image set here. The buttons share one handle and do
    // not own it, so folderIcon_ has to outlive them.
    for (HWND b : {btnSrc_, btnDest_})
        SendMessageW(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(folderIcon_));
}

// Completes a two-pane page. Both panes must already exist as children of pages_[index], because
// LayoutPage moves them in that page's coordinates; the titles and the splitter are created here.
HWND NativeWindow::CreatePage(int index, const char* leftTitle, HWND left, const char* rightTitle,
                              HWND right) {
    HWND page = pages_[index];
    auto* parts = new PageParts;
    parts->LeftTitle = Control(PanelClass, Wide(leftTitle).c_str(), 0, 0, page, 0);
    parts->Left = left;
    parts->Splitter = Control(SplitterClass, L"", 0, 0, page, 0);
    parts->RightTitle = Control(PanelClass, Wide(rightTitle).c_str(), 0, 0, page, 0);
    parts->Right = right;
    // Stored only once the record is filled in, since from here on a WM_SIZE uses it. The page
    // becomes its owner and frees it in PageProc.
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(parts));
    return page;
}

void NativeWindow::CreatePages() {
    const char* captions[] = {ui_text::Page1, ui_text::Page2, ui_text::Page3, ui_text::Page4,
                              ui_text::Page5};
    // Tab i and pages_[i] belong together, with ids from IdPage1 to IdPage1 + 4. The pages are
    // children of the tab control and overlap in its display area, so all but the first start
    // hidden.
    for (int i = 0; i < 5; ++i) {
        std::wstring caption = Wide(captions[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(pageControl_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        pages_[i] = Control(PageClass, L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, pageControl_,
                            IdPage1 + i);
        if (i > 0)
            ShowWindow(pages_[i], SW_HIDE);
    }
    // The memos are indexed by Pane, so other code can reach a text pane without knowing its page.
    // Within a page the left pane is created first and so comes first in the keyboard order.
    memos_[static_cast<int>(Pane::SrcDfm)] = Memo(IdMemoSrcDfm, pages_[0]);
    memos_[static_cast<int>(Pane::SrcPas)] = Memo(IdMemoSrcPas, pages_[0]);
    CreatePage(0, ui_text::SourceDfm, memos_[static_cast<int>(Pane::SrcDfm)], ui_text::SourcePas,
               memos_[static_cast<int>(Pane::SrcPas)]);

    treeView_ =
        Control(WC_TREEVIEWW, L"",
                WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                WS_EX_CLIENTEDGE, pages_[1], IdTreeView);
    SendMessageW(treeView_, TVM_SETINDENT, layout::TreeIndent, 0);
    memos_[static_cast<int>(Pane::NodeLines)] = Memo(IdMemo2, pages_[1]);
    CreatePage(1, ui_text::DfmTree, treeView_, ui_text::ClassProperties,
               memos_[static_cast<int>(Pane::NodeLines)]);

    memos_[static_cast<int>(Pane::DestDfm)] = Memo(IdMemoDestDfm, pages_[2]);
    memos_[static_cast<int>(Pane::DestPas)] = Memo(IdMemoDestPas, pages_[2]);
    CreatePage(2, ui_text::DestinationDfm, memos_[static_cast<int>(Pane::DestDfm)],
               ui_text::DestinationPas, memos_[static_cast<int>(Pane::DestPas)]);

    CreateReviewPage();
    CreateFolderPage();
}

void NativeWindow::CreateReviewPage() {
    HWND page = pages_[3];
    auto* parts = new PageParts;
    parts->Bar = Control(PanelClass, L"", SS_SUNKEN, WS_EX_CONTROLPARENT, page, 0);
    Control(WC_STATICW, Wide(ui_text::AncestorLabel).c_str(), 0, 0, parts->Bar, IdAncestorLabel,
            layout::AncestorLabel.X, layout::AncestorLabel.Y, layout::AncestorLabel.Width,
            layout::AncestorLabel.Height);
    // Like the helper in CreateHeader, but the parent is this page's bar. Input in these controls
    // is reported to the bar, whose PanelProc passes it to the main window.
    auto place = [&](const wchar_t* cls, const char* text, DWORD style, DWORD exStyle, int id,
                     layout::Place at) {
        return Control(cls, Wide(text).c_str(), style, exStyle, parts->Bar, id, at.X, at.Y,
                       at.Width, at.Height);
    };
    using layout::Follow;
    ancestorEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                IdAncestorEdit, layout::AncestorEdit),
                          layout::AncestorEdit, Follow::Widens);
    btnAncestor_ = Track(place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0,
                               IdBtnAncestor, layout::btnAncestor),
                         layout::btnAncestor, Follow::Moves);
    SendMessageW(btnAncestor_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(folderIcon_));
    Control(WC_STATICW, Wide(ui_text::RulesLabel).c_str(), 0, 0, parts->Bar, IdRulesLabel,
            layout::RulesLabel.X, layout::RulesLabel.Y, layout::RulesLabel.Width,
            layout::RulesLabel.Height);
    rulesEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                             IdRulesEdit, layout::RulesEdit),
                       layout::RulesEdit, Follow::Widens);
    btnRules_ = Track(place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0, IdBtnRules,
                            layout::btnRules),
                      layout::btnRules, Follow::Moves);
    SendMessageW(btnRules_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(folderIcon_));
    chkNotes_ = Track(place(WC_BUTTONW, ui_text::ShowNotes, WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                            IdChkNotes, layout::chkNotes),
                      layout::chkNotes, Follow::Moves);
    // The height is the dropped list's; the box takes the font's.
    layout::Place kind = layout::cbKind;
    // Changes a copy, so the shared layout constant stays as it is.
    kind.Height = 300;
    cbKind_ =
        place(WC_COMBOBOXW, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, IdCbKind, kind);
    // The dropped list may be wider than the closed box, which leaves room for long entries.
    SendMessageW(cbKind_, CB_SETDROPPEDWIDTH, 600, 0);
    place(WC_STATICW, ui_text::SearchLabel, 0, 0, IdSearchLabel, layout::SearchLabel);
    searchEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                              IdSearchEdit, layout::SearchEdit),
                        layout::SearchEdit, Follow::Widens);
    // LVS_SHAREIMAGELISTS keeps the list view from destroying severityIcons_ together with itself,
    // so the image list stays the window's to free.
    reviewList_ =
        Control(WC_LISTVIEWW, L"",
                WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                WS_EX_CLIENTEDGE, page, IdReviewList);
    ListView_SetExtendedListViewStyle(reviewList_, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // The severity as the system's own small icons.
    severityIcons_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    // The order fixes the image indexes: 0 is the warning and 1 the information icon, and list
    // items must use these numbers. The image list copies the icons; the LR_SHARED originals
    // belong to the system and are not destroyed.
    for (LPCWSTR icon : {IDI_WARNING, IDI_INFORMATION})
        ImageList_AddIcon(severityIcons_, static_cast<HICON>(LoadImageW(nullptr, icon, IMAGE_ICON,
                                                                        16, 16, LR_SHARED)));
    ListView_SetImageList(reviewList_, severityIcons_, LVSIL_SMALL);
    // The 400 of the last column is only a starting width, as Layout stretches that column on each
    // pass.
    AddColumns(reviewList_, {{ui_text::ReviewFile, layout::ReviewFileWidth},
                             {ui_text::ReviewLine, layout::ReviewLineWidth},
                             {ui_text::ReviewText, 400}});
    parts->Right = reviewList_;
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(parts));
}

void NativeWindow::CreateFolderPage() {
    HWND page = pages_[4];
    auto* parts = new PageParts;
    parts->Bar = Control(PanelClass, L"", SS_SUNKEN, WS_EX_CONTROLPARENT, page, 0);
    // Must be set before the parts are stored, or the page could be laid out with the Review
    // page's bar height.
    parts->BarHeight = layout::FolderBarHeight;
    auto place = [&](const wchar_t* cls, const char* text, DWORD style, DWORD exStyle, int id,
                     layout::Place at) {
        return Control(cls, Wide(text).c_str(), style, exStyle, parts->Bar, id, at.X, at.Y,
                       at.Width, at.Height);
    };
    // Created in the keyboard order.
    place(WC_STATICW, ui_text::FolderLabel, 0, 0, IdFolderLabel, layout::FolderLabel);
    using layout::Follow;
    folderEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                              IdFolderEdit, layout::FolderEdit),
                        layout::FolderEdit, Follow::Widens);
    btnFolder_ = Track(place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0, IdBtnFolder,
                             layout::btnFolder),
                       layout::btnFolder, Follow::Moves);
    // BS_RADIOBUTTON does not check itself on a click; the click only arrives as WM_COMMAND and
    // the handler has to set the marks. The five radio buttons form two independent choices under
    // one parent without WS_GROUP, so automatic ones would clear each other across both.
    rbIntoFolder_ = place(WC_BUTTONW, ui_text::IntoFolder, WS_TABSTOP | BS_RADIOBUTTON, 0,
                          IdRbIntoFolder, layout::rbIntoFolder);
    outFolderEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                 IdOutFolderEdit, layout::OutFolderEdit),
                           layout::OutFolderEdit, Follow::Widens);
    btnOutFolder_ = Track(place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0,
                                IdBtnOutFolder, layout::btnOutFolder),
                          layout::btnOutFolder, Follow::Moves);
    rbInPlace_ = place(WC_BUTTONW, ui_text::InPlace, WS_TABSTOP | BS_RADIOBUTTON, 0, IdRbInPlace,
                       layout::rbInPlace);
    rbFormsAsSource_ = place(WC_BUTTONW, ui_text::FormsAsSource, WS_TABSTOP | BS_RADIOBUTTON, 0,
                             IdRbFormsAsSource, layout::rbFormsAsSource);
    rbFormsAsText_ = place(WC_BUTTONW, ui_text::FormsAsText, WS_TABSTOP | BS_RADIOBUTTON, 0,
                           IdRbFormsAsText, layout::rbFormsAsText);
    rbFormsAsBinary_ = place(WC_BUTTONW, ui_text::FormsAsBinary, WS_TABSTOP | BS_RADIOBUTTON, 0,
                             IdRbFormsAsBinary, layout::rbFormsAsBinary);
    // Unlike the radio buttons, these boxes toggle themselves when clicked.
    chkPreserve_ = place(WC_BUTTONW, ui_text::Preserve, WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                         IdChkPreserve, layout::chkPreserve);
    chkDropUnknown_ = place(WC_BUTTONW, ui_text::DropUnknown, WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                            IdChkDropUnknown, layout::chkDropUnknown);
    place(WC_STATICW, ui_text::RulesLabel, 0, 0, IdFolderRulesLabel, layout::FolderRulesLabel);
    folderRulesEdit_ = Track(place(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                   IdFolderRulesEdit, layout::FolderRulesEdit),
                             layout::FolderRulesEdit, Follow::Widens);
    btnFolderRules_ = Track(place(WC_BUTTONW, "", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, 0,
                                  IdBtnFolderRules, layout::btnFolderRules),
                            layout::btnFolderRules, Follow::Moves);
    btnStart_ = place(WC_BUTTONW, ui_text::Start, WS_TABSTOP | BS_PUSHBUTTON, 0, IdBtnStart,
                      layout::btnStart);
    folderProgress_ = place(PROGRESS_CLASSW, "", 0, 0, IdFolderProgress, layout::FolderProgress);
    // SS_NOPREFIX shows an ampersand as it is, which matters for file names, and SS_LEFTNOWORDWRAP
    // cuts a long text at the edge instead of wrapping it.
    folderProgressText_ = Track(place(WC_STATICW, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                      IdFolderProgressText, layout::FolderProgressText),
                                layout::FolderProgressText, Follow::Widens);
    folderWritten_ = Track(place(WC_STATICW, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                 IdFolderWritten, layout::FolderWritten),
                           layout::FolderWritten, Follow::Widens);
    btnOpenPage_ = Track(place(WC_BUTTONW, ui_text::OpenPage, WS_TABSTOP | BS_PUSHBUTTON, 0,
                               IdBtnOpenPage, layout::btnOpenPage),
                         layout::btnOpenPage, Follow::Moves);
    // Starts greyed; whoever has a page to open must enable it.
    EnableWindow(btnOpenPage_, FALSE);
    for (HWND b : {btnFolder_, btnOutFolder_, btnFolderRules_})
        SendMessageW(b, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(folderIcon_));
    // One mark for each of the two choices, so both have a value before the user touches them.
    SendMessageW(rbIntoFolder_, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(rbFormsAsSource_, BM_SETCHECK, BST_CHECKED, 0);

    folderList_ =
        Control(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                WS_EX_CLIENTEDGE, page, IdFolderList);
    ListView_SetExtendedListViewStyle(folderList_, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    AddColumns(folderList_, {{ui_text::ResultPair, layout::ResultPairWidth},
                             {ui_text::ResultStatus, layout::ResultStatusWidth},
                             {ui_text::ResultWarnings, 80}});
    parts->Right = folderList_;
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(parts));
}

// May run any number of times: tracked controls are computed from their design places and not from
// where they are now, so repeated resizing adds up no rounding error. It needs the controls to
// exist already.
void NativeWindow::Layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int width = client.right;
    const int height = client.bottom;
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    const int growth = layout::Growth(outer.right - outer.left, layout::OuterWidth);
    for (const Following& f : following_) {
        const layout::Place at = layout::Followed(f.At, f.How, growth);
        MoveWindow(f.Control, at.X, at.Y, at.Width, at.Height, TRUE);
    }
    MoveWindow(panel4_, 0, 0, width, layout::HeaderHeight, TRUE);
    MoveWindow(statusBar_, 0, height - layout::StatusHeight, width, layout::StatusHeight, TRUE);
    // In a window too low for header and status bar together the page area becomes 0 high, never
    // negative.
    const int pagesHeight = std::max(height - layout::HeaderHeight - layout::StatusHeight, 0);
    MoveWindow(pageControl_, 0, layout::HeaderHeight, width, pagesHeight, TRUE);
    RECT inside{0, 0, width, pagesHeight};
    // Turns the tab control's own rectangle into the area below its tabs. The rectangle starts at
    // 0, 0 because the pages are children of the tab control and are placed in its coordinates.
    TabCtrl_AdjustRect(pageControl_, FALSE, &inside);
    // Hidden pages are sized as well, so switching tabs shows a page that is already laid out.
    for (HWND page : pages_)
        MoveWindow(page, inside.left, inside.top, std::max<int>(inside.right - inside.left, 0),
                   std::max<int>(inside.bottom - inside.top, 0), TRUE);
    // For the last column this value fills the rest of the list's width. It has to follow the page
    // moves, which give the lists their final size.
    ListView_SetColumnWidth(reviewList_, 2, LVSCW_AUTOSIZE_USEHEADER);
    ListView_SetColumnWidth(folderList_, 2, LVSCW_AUTOSIZE_USEHEADER);
    RECT panel;
    // Asked after the status bar has been moved, so that the rectangle is current. It is in the
    // status bar's coordinates, which fit the progress bar as its child. If the call fails, the
    // bar stays where it was.
    if (SendMessageW(statusBar_, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&panel)))
        PlaceProgressBar(panel);
}

void NativeWindow::PlaceProgressBar(const RECT& panel) {
    // StatusBarDrawPanel: the panel's rectangle grown by 1 on every side.
    MoveWindow(progressBar_, panel.left - 1, panel.top - 1, panel.right - panel.left + 2,
               panel.bottom - panel.top + 2, TRUE);
}

// Centres the window at its design size in the work area, then lets a stored placement override
// that. With a work area 1920 wide and a window 800 wide, left would be (1920 - 800) / 2 = 560.
void NativeWindow::PlaceAtStart(int showCommand) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = showCommand;
    wp.rcNormalPosition.left = work.left + (work.right - work.left - layout::OuterWidth) / 2;
    wp.rcNormalPosition.top = work.top + (work.bottom - work.top - layout::OuterHeight) / 2;
    wp.rcNormalPosition.right = wp.rcNormalPosition.left + layout::OuterWidth;
    wp.rcNormalPosition.bottom = wp.rcNormalPosition.top + layout::OuterHeight;
    if (storedPlacement_) {
        // The stored place, when some screen shows the window's top left corner.
        const WindowPlacement& p = *storedPlacement_;
        // Tests a point 20 pixels inside the corner, so a window stored at left -10 still counts
        // as visible where the screen starts at 0. When no monitor holds the point, for instance
        // after a screen was unplugged, the centred place remains.
        if (MonitorFromPoint(POINT{p.Left + 20, p.Top + 20}, MONITOR_DEFAULTTONULL)) {
            wp.rcNormalPosition = RECT{p.Left, p.Top, p.Left + p.Width, p.Top + p.Height};
            // Maximises only on an ordinary start; a request to start minimised, say, is kept. The
            // normal rectangle is still the stored one, so restoring the window later returns it
            // there.
            if (p.Maximized && showCommand == SW_SHOWNORMAL)
                wp.showCmd = SW_SHOWMAXIMIZED;
        }
    }
    // Sets the rectangle and the show state in one call, so this also shows the window as
    // wp.showCmd says.
    SetWindowPlacement(hwnd_, &wp);
}

} // namespace zv::winui
