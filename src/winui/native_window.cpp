/*
 * Runs the main window: system messages come in through WindowProc, Handle sorts them, and
 * OnCommand and OnNotify turn control events into calls on the two controllers. The controllers
 * answer through the view methods, which read and fill the controls. Create has to succeed before
 * Show, since it makes the controls first and the controllers that use them afterwards. Work
 * handed to Post waits in a locked queue until the window's thread drains it in RunQueued. The
 * list rows share their indexes with the tooltip and warning vectors, so rows and vectors must
 * change together.
 */
#include "winui/native_window.h"

#include "app/window_layout.h"
#include "app/window_texts.h"
#include "state/component_tree.h"
#include "winui/control_ids.h"
#include "winui/registry_store.h"
#include "winui/wide.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

namespace zv::winui {

namespace {

// Private message that tells the window queue_ has work. It carries no data; the work itself stays
// in the queue.
constexpr UINT PostedWork = WM_APP + 1;

// The length call leaves out the terminator, hence the extra element. The final resize uses the
// count really copied: "abc" reports 3, gets a buffer of 4 and ends as 3 characters with no
// trailing null.
std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

// RegistryStore is only declared in the header, so the constructor and destructor live here, where
// its full type is known to unique_ptr.
NativeWindow::NativeWindow() : store_(std::make_unique<RegistryStore>()) {}

// The folder controller was built with a reference to the convert controller, so it goes first.
// Both are gone before the fonts and icons are released.
NativeWindow::~NativeWindow() {
    folder_.reset();
    controller_.reset();
    if (font_)
        DeleteObject(font_);
    if (tabFont_)
        DeleteObject(tabFont_);
    if (folderIcon_)
        DestroyIcon(folderIcon_);
    if (severityIcons_)
        ImageList_Destroy(severityIcons_);
}

bool NativeWindow::Create(HINSTANCE instance) {
    instance_ = instance;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES |
                                             ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                             ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    // Yields a message number shared by all programs that register the same text, or 0 on failure;
    // Handle checks for that 0.
    showPageMessage_ = RegisterWindowMessageW(ShowPageMessage);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour given as a class background must be its index plus one, so that index 0 is
    // not taken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = WindowClass;
    RegisterClassExW(&wc);
    // Passing this as the last argument lets WindowProc find the object while the call is still
    // under way.
    hwnd_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, Wide(ui_text::WindowCaption).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                        layout::OuterWidth, layout::OuterHeight, nullptr, nullptr, instance, this);
    if (!hwnd_)
        return false;
    // The order matters from here: the prompts need their owner, and the controls must exist
    // before a controller can read or fill them. FormCreate comes last, when both controllers are
    // in place. Events the controls send before that find controller_ null and are dropped by
    // OnCommand and OnNotify.
    prompts_.SetOwner(hwnd_);
    CreateControls();
    Layout();
    controller_ = std::make_unique<ConvertController>(*this, prompts_, *store_);
    folder_ = std::make_unique<FolderController>(*this, *this, prompts_, *controller_);
    controller_->FormCreate();
    return true;
}

// The stored maximized state counts only for a normal start. If the caller asks for another state,
// such as minimized, that request wins.
void NativeWindow::Show(int showCommand) {
    PlaceAtStart(showCommand);
    ShowWindow(hwnd_,
               showCommand == SW_SHOWNORMAL && storedPlacement_ && storedPlacement_->Maximized
                   ? SW_SHOWMAXIMIZED
                   : showCommand);
    UpdateWindow(hwnd_);
    SetFocus(pageControl_);
}

// The object pointer is put into the window's user data at WM_NCCREATE and read back for each
// later message. Until panel4_ exists, messages get the default handling, because Handle would
// reach for controls not yet made.
LRESULT CALLBACK NativeWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // CreateWindowExW has not returned yet, so hwnd_ is set here for the messages sent during
        // creation.
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->panel4_)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // An exception must not unwind into the system code that called this procedure, so the
    // standard ones stop here.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (const std::exception& e) {
        // A failure that reached the window is shown, not fatal.
        MessageBoxW(hwnd, WideMessage(e.what()).c_str(), Wide(ui_text::ApplicationName).c_str(),
                    MB_OK | MB_ICONERROR);
        return 0;
    }
}

LRESULT NativeWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // The registered number is only known at run time and cannot be a case label. Without the test
    // against 0, a failed registration would make WM_NULL match. Page numbers from 5 up are
    // ignored, which keeps ShowPage within its five pages.
    if (message == showPageMessage_ && showPageMessage_ != 0) {
        if (wParam < 5)
            ShowPage(static_cast<Page>(wParam));
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The smallest size, in pixels, to which the user can drag the window.
        info->ptMinTrackSize = POINT{320, 200};
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Part 1 of the status bar is owner-drawn: its drawing request supplies the rectangle in
        // which the progress bar is placed.
        if (item->hwndItem == statusBar_ && item->itemID == 1)
            PlaceProgressBar(item->rcItem);
        return TRUE;
    }
    case PostedWork:
        RunQueued();
        return 0;
    case WM_CLOSE:
        // While a conversion runs the close request is swallowed and the window stays. Otherwise
        // the folder controller closes first, then the convert controller, both before
        // DestroyWindow so that the controls can still be read.
        if (controller_ && controller_->Running())
            return 0;
        // A folder run is cancelled: its pairs under way finish or roll back.
        if (folder_)
            folder_->FormClose();
        if (controller_)
            controller_->FormClose();
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Several controls send more than one notification under the same id, so the code is compared
// where only one of them should act, such as EN_CHANGE for the search box.
void NativeWindow::OnCommand(int id, int code) {
    if (!controller_)
        return;
    switch (id) {
    case IdBtnConvert:
        if (code == BN_CLICKED)
            controller_->btnConvertClick();
        return;
    case IdBtnSrc:
        controller_->BrowseClick(Field::Source);
        return;
    case IdBtnDest:
        controller_->BrowseClick(Field::Dest);
        return;
    case IdBtnAncestor:
        controller_->BrowseClick(Field::Ancestor);
        return;
    case IdBtnRules:
        controller_->BrowseClick(Field::Rules);
        return;
    case IdBtnFolderRules:
        controller_->BrowseClick(Field::FolderRules);
        return;
    case IdChkNotes:
        if (code == BN_CLICKED)
            controller_->chkNotesClick();
        return;
    case IdCbKind:
        if (code == CBN_SELCHANGE)
            controller_->cbKindChange();
        return;
    case IdSearchEdit:
        if (code == EN_CHANGE)
            controller_->SearchEditChange();
        return;
    case IdBtnFolder:
        controller_->BrowseClick(Field::SourceFolder);
        return;
    case IdBtnOutFolder:
        controller_->BrowseClick(Field::OutputFolder);
        return;
    case IdBtnStart:
        if (code == BN_CLICKED)
            folder_->btnStartClick();
        return;
    case IdBtnOpenPage:
        if (code == BN_CLICKED)
            folder_->btnOpenPageClick();
        return;
    case IdRbIntoFolder:
    case IdRbInPlace:
    case IdRbFormsAsSource:
    case IdRbFormsAsText:
    case IdRbFormsAsBinary:
        if (code == BN_CLICKED)
            CheckRadio(GetDlgItem(GetParent(folderEdit_), id));
        return;
    }
}

// There are two independent groups, and a handle outside the output pair is taken as a format
// button. Ticking rbInPlace_ clears rbIntoFolder_ and leaves the three format buttons alone.
void NativeWindow::CheckRadio(HWND radio) {
    const HWND output[] = {rbIntoFolder_, rbInPlace_};
    const HWND format[] = {rbFormsAsSource_, rbFormsAsText_, rbFormsAsBinary_};
    const bool isOutput = radio == rbIntoFolder_ || radio == rbInPlace_;
    for (HWND r : isOutput ? std::vector<HWND>(std::begin(output), std::end(output))
                           : std::vector<HWND>(std::begin(format), std::end(format)))
        SendMessageW(r, BM_SETCHECK, r == radio ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Only a plain Enter in one of the listed edit boxes is taken; false leaves the message to the
// usual handling, as for the search box. In the folder boxes Enter starts a run. During a run
// btnStart_ reads Cancel, so the key is then swallowed without a click.
bool NativeWindow::PreTranslate(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN || !controller_)
        return false;
    if (msg.hwnd == folderEdit_ || msg.hwnd == outFolderEdit_ || msg.hwnd == folderRulesEdit_) {
        if (!folder_->Running())
            folder_->btnStartClick();
        return true;
    }
    if (msg.hwnd != srcEdit_ && msg.hwnd != destEdit_ && msg.hwnd != ancestorEdit_ &&
        msg.hwnd != rulesEdit_)
        return false;
    controller_->btnConvertClick();
    return true;
}

// Drawing is negotiated in stages: the answer to CDDS_PREPAINT asks for a call per row, and
// without it the row stage would not come. There only the text colour is changed and the control
// still draws the row. The bounds test covers a row with no stored flag.
LRESULT NativeWindow::DrawReviewRow(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (row < reviewWarnings_.size() && reviewWarnings_[row])
            draw.clrText = RGB(160, 0, 0);
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

LRESULT NativeWindow::OnNotify(const NMHDR& header) {
    if (!controller_)
        return 0;
    // The list view reads the colour back from the structure it sent, so the const has to be cast
    // away for the change to reach it.
    if (header.hwndFrom == reviewList_ && header.code == NM_CUSTOMDRAW)
        // Warnings in red: the list view draws every row in the window's text
        // colour by itself.
        return DrawReviewRow(
            const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header)));
    if (header.hwndFrom == pageControl_ && header.code == TCN_SELCHANGE) {
        // The tab has already changed when this arrives. ShowPage selects it again, which sends no
        // new TCN_SELCHANGE, so there is no loop.
        ShowPage(static_cast<Page>(TabCtrl_GetCurSel(pageControl_)));
    } else if (header.hwndFrom == treeView_ && header.code == TVN_SELCHANGEDW) {
        const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
        // The item's lParam is the node pointer that ShowTree stored, so the tree must outlive the
        // items shown for it.
        controller_->tvZVChange(reinterpret_cast<const TreeNode*>(change.itemNew.lParam));
    } else if (header.hwndFrom == reviewList_ &&
               (header.code == NM_DBLCLK || header.code == LVN_ITEMACTIVATE)) {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        // The index is -1 when the click hit no row.
        if (activate.iItem >= 0)
            controller_->lvReviewDblClick(static_cast<std::size_t>(activate.iItem));
    } else if ((header.hwndFrom == reviewList_ || header.hwndFrom == folderList_) &&
               header.code == NM_RETURN) {
        // Enter opens the selected row, as a double-click does.
        const int row = ListView_GetNextItem(header.hwndFrom, -1, LVNI_SELECTED);
        if (row >= 0 && header.hwndFrom == reviewList_)
            controller_->lvReviewDblClick(static_cast<std::size_t>(row));
        else if (row >= 0)
            folder_->lvFolderDblClick(static_cast<std::size_t>(row));
    } else if (header.hwndFrom == reviewList_ && header.code == LVN_COLUMNCLICK) {
        const auto& click = reinterpret_cast<const NMLISTVIEW&>(header);
        controller_->lvReviewColumnClick(static_cast<ReviewColumn>(click.iSubItem));
    } else if ((header.hwndFrom == reviewList_ || header.hwndFrom == folderList_) &&
               header.code == LVN_GETINFOTIPW) {
        // The whole finding, or a pair's whole status (a failure's reason),
        // on hover.
        const auto& tips = header.hwndFrom == reviewList_ ? reviewTips_ : folderTips_;
        auto& tip = const_cast<NMLVGETINFOTIPW&>(reinterpret_cast<const NMLVGETINFOTIPW&>(header));
        // The text goes into the control's own buffer. lstrcpynW counts the terminator, so a limit
        // of 10 takes 9 characters and cuts the rest.
        if (tip.iItem >= 0 && static_cast<std::size_t>(tip.iItem) < tips.size() && tip.pszText &&
            tip.cchTextMax > 0)
            lstrcpynW(tip.pszText, tips[static_cast<std::size_t>(tip.iItem)].c_str(),
                      tip.cchTextMax);
    } else if (header.hwndFrom == folderList_ &&
               (header.code == NM_DBLCLK || header.code == LVN_ITEMACTIVATE)) {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        if (activate.iItem >= 0)
            folder_->lvFolderDblClick(static_cast<std::size_t>(activate.iItem));
    }
    return 0;
}

HWND NativeWindow::MemoOf(Pane pane) const {
    return memos_[static_cast<int>(pane)];
}

// The return after the switch serves values outside the enumeration; a new Field needs its own
// case or it would silently use the source box. OptionButton works the same way with chkText_.
HWND NativeWindow::EditOf(Field field) const {
    switch (field) {
    case Field::Source:
        return srcEdit_;
    case Field::Dest:
        return destEdit_;
    case Field::Ancestor:
        return ancestorEdit_;
    case Field::SourceFolder:
        return folderEdit_;
    case Field::OutputFolder:
        return outFolderEdit_;
    case Field::Rules:
        return rulesEdit_;
    case Field::FolderRules:
        return folderRulesEdit_;
    case Field::ReviewSearch:
        return searchEdit_;
    }
    return srcEdit_;
}

std::string NativeWindow::FieldText(Field field) const {
    return Utf8(WindowText(EditOf(field)));
}

void NativeWindow::SetFieldText(Field field, const std::string& text) {
    SetWindowTextW(EditOf(field), Wide(text).c_str());
}

HWND NativeWindow::OptionButton(Option option) const {
    switch (option) {
    case Option::DfmAsText:
        return chkText_;
    case Option::InPlace:
        return rbInPlace_;
    case Option::FormsAsText:
        return rbFormsAsText_;
    case Option::FormsAsBinary:
        return rbFormsAsBinary_;
    case Option::Preserve:
        return chkPreserve_;
    case Option::DropUnknown:
        return chkDropUnknown_;
    case Option::ShowNotes:
        return chkNotes_;
    }
    return chkText_;
}

bool NativeWindow::OptionChecked(Option option) const {
    return SendMessageW(OptionButton(option), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Check boxes take the value directly, but a radio group must keep one button ticked, so clearing
// a ticked one selects its group's default. Clearing one that is not ticked does nothing:
// FormsAsText set to false while FormsAsBinary is ticked leaves FormsAsBinary as it is.
void NativeWindow::SetOptionChecked(Option option, bool checked) {
    HWND button = OptionButton(option);
    const bool radio = option == Option::InPlace || option == Option::FormsAsText ||
                       option == Option::FormsAsBinary;
    if (!radio)
        SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    else if (checked)
        CheckRadio(button);
    else if (OptionChecked(option)) // the one it stands against
        CheckRadio(option == Option::InPlace ? rbIntoFolder_ : rbFormsAsSource_);
}

Page NativeWindow::CurrentPage() const {
    const int index = TabCtrl_GetCurSel(pageControl_);
    // With no tab selected the control reports -1, which is read as the first page.
    return static_cast<Page>(index < 0 ? 0 : index);
}

// The Page value serves as both the tab index and the index into pages_, so the enumeration, the
// tabs and the array must keep one order.
void NativeWindow::ShowPage(Page page) {
    const int index = static_cast<int>(page);
    TabCtrl_SetCurSel(pageControl_, index);
    for (int i = 0; i < 5; ++i)
        ShowWindow(pages_[i], i == index ? SW_SHOW : SW_HIDE);
}

// The normal rectangle is the one the window returns to when restored, so a maximized window still
// reports its ordinary size. Edges become a size here: left 100 and right 900 give a width of 800.
WindowPlacement NativeWindow::Placement() const {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(hwnd_, &wp);
    const RECT& r = wp.rcNormalPosition;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top, wp.showCmd == SW_SHOWMAXIMIZED};
}

// Only remembered; the window does not move here. Show reads the value, so it has to be set before
// that.
void NativeWindow::SetPlacement(const WindowPlacement& placement) {
    storedPlacement_ = placement;
}

void NativeWindow::SetConvertEnabled(bool enabled) {
    EnableWindow(btnConvert_, enabled);
}

void NativeWindow::SetStatus(const std::string& text) {
    SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(WideMessage(text).c_str()));
    // The run holds the thread: paint now, the progress bar with it.
    UpdateWindow(statusBar_);
    UpdateWindow(progressBar_);
}

void NativeWindow::SetProgress(int position) {
    SendMessageW(progressBar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    UpdateWindow(progressBar_);
}

void NativeWindow::ShowLines(Pane pane, const StringList& lines) {
    SetWindowTextW(MemoOf(pane), WidePane(lines).c_str());
}

// Scrolling is relative, so it goes up by the full line count, which reaches the top from any
// position.
void NativeWindow::ScrollToTop(Pane pane) {
    HWND memo = MemoOf(pane);
    const LRESULT lines = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    SendMessageW(memo, EM_LINESCROLL, 0, -lines);
}

// Replaces the whole tree; a null or empty one just clears the view. Redrawing is off while items
// are added, so it must be switched on again and the view invalidated at the end.
void NativeWindow::ShowTree(const ComponentTree* tree) {
    SendMessageW(treeView_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(treeView_);
    if (tree && tree->Root()) {
        // Depth first without recursion, each node under its parent's item.
        std::vector<std::pair<const TreeNode*, HTREEITEM>> todo{{tree->Root(), TVI_ROOT}};
        while (!todo.empty()) {
            auto [node, parent] = todo.back();
            todo.pop_back();
            std::wstring text = WidePaneText(node->Text);
            TVINSERTSTRUCTW insert{};
            insert.hParent = parent;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
            insert.item.pszText = text.data();
            insert.item.lParam = reinterpret_cast<LPARAM>(node);
            insert.item.state = TVIS_EXPANDED;
            insert.item.stateMask = TVIS_EXPANDED;
            HTREEITEM item = TreeView_InsertItem(treeView_, &insert);
            std::vector<const TreeNode*> children;
            for (const TreeNode* c = node->FirstChild(); c; c = c->NextSibling())
                children.push_back(c);
            // The stack hands out the last entry first, so children are pushed in reverse: for A
            // and B, B is pushed, then A, and A is inserted first. Together with TVI_LAST this
            // keeps siblings in tree order.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                todo.push_back({*it, item});
        }
    }
    SendMessageW(treeView_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(treeView_, nullptr, TRUE);
}

// Row numbers index reviewTips_ and reviewWarnings_, so all three are cleared and refilled
// together, and the list must keep the order of rows. Flag and tip are stored before the row is
// inserted, ready for any drawing or hover that asks for them.
void NativeWindow::ShowReview(const std::vector<ReviewRow>& rows) {
    SendMessageW(reviewList_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(reviewList_);
    reviewTips_.clear();
    reviewWarnings_.clear();
    int index = 0;
    for (const ReviewRow& row : rows) {
        std::wstring cells[] = {WideMessage(row.FileName), WideMessage(row.Line),
                                WideMessage(row.Text)};
        reviewTips_.push_back(cells[2]);
        reviewWarnings_.push_back(row.Warning);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // Indexes into severityIcons_: 0 is the warning picture, 1 the note.
        item.iImage = row.Warning ? 0 : 1;
        item.iItem = index;
        item.pszText = cells[0].data();
        SendMessageW(reviewList_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // Inserting sets only the first column; the other two are filled by separate messages on
        // the same row.
        for (int column = 1; column < 3; ++column) {
            item.iSubItem = column;
            item.pszText = cells[column].data();
            SendMessageW(reviewList_, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
        }
        ++index;
    }
    SendMessageW(reviewList_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(reviewList_, nullptr, TRUE);
}

void NativeWindow::SetReviewCaption(const std::string& caption) {
    std::wstring text = WideMessage(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(pageControl_, TCM_SETITEMW, static_cast<WPARAM>(Page::Review),
                 reinterpret_cast<LPARAM>(&item));
    // The tabs after it move: no edge of the old ones may stay drawn.
    InvalidateRect(pageControl_, nullptr, TRUE);
}

// Selecting by message sends no CBN_SELCHANGE, so filling the box does not call cbKindChange. An
// index past the entries leaves nothing selected, and ChosenKind then answers 0.
void NativeWindow::ShowKinds(const std::vector<std::string>& entries, std::size_t chosen) {
    SendMessageW(cbKind_, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageW(cbKind_, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideMessage(entry).c_str()));
    SendMessageW(cbKind_, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

std::size_t NativeWindow::ChosenKind() const {
    const LRESULT chosen = SendMessageW(cbKind_, CB_GETCURSEL, 0, 0);
    return chosen < 0 ? 0 : static_cast<std::size_t>(chosen);
}

void NativeWindow::GoToLine(Pane pane, int line) {
    HWND memo = MemoOf(pane);
    const LRESULT count = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    // A pane cut to its size limit may end before the line.
    const WPARAM target = static_cast<WPARAM>(std::min<LRESULT>(std::max(line - 1, 0), count - 1));
    const LRESULT at = SendMessageW(memo, EM_LINEINDEX, target, 0);
    // EM_LINELENGTH wants a character position within the line, not a line number, hence the
    // EM_LINEINDEX step before it.
    const LRESULT length = SendMessageW(memo, EM_LINELENGTH, static_cast<WPARAM>(at), 0);
    SetFocus(memo);
    // The line marked, not only scrolled to; the caret at its start keeps
    // its beginning in view.
    SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(at + length), at);
    SendMessageW(memo, EM_SCROLLCARET, 0, 0);
}

// Queues work for the window's thread and may be called from another one. The entry is stored
// before the message goes out, so the handler finds it, and the lock is already released by then.
void NativeWindow::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        queue_.push_back(std::move(work));
    }
    PostMessageW(hwnd_, PostedWork, 0, 0);
}

// The start button is left out of the disabled controls because it becomes the cancel button.
// Convert is disabled too, so its button cannot start a conversion beside a folder run.
void NativeWindow::SetFolderRunning(bool running) {
    SetWindowTextW(btnStart_, Wide(running ? ui_text::Cancel : ui_text::Start).c_str());
    for (HWND w : {folderEdit_, btnFolder_, rbIntoFolder_, outFolderEdit_, btnOutFolder_,
                   rbInPlace_, rbFormsAsSource_, rbFormsAsText_, rbFormsAsBinary_, chkPreserve_,
                   chkDropUnknown_, folderRulesEdit_, btnFolderRules_, btnConvert_})
        EnableWindow(w, !running);
}

void NativeWindow::SetFolderProgress(std::size_t done, std::size_t total, const std::string& text) {
    // The range is at least 1, so a total of 0 still gives a valid bar at position 0. A count
    // beyond the total is held at the end: 7 of 5 shows as 5.
    const std::size_t range = std::max<std::size_t>(total, 1);
    SendMessageW(folderProgress_, PBM_SETRANGE32, 0, static_cast<LPARAM>(range));
    SendMessageW(folderProgress_, PBM_SETPOS, static_cast<WPARAM>(std::min(done, range)), 0);
    SetWindowTextW(folderProgressText_, WideMessage(text).c_str());
}

void NativeWindow::ShowWritten(const std::string& text, bool page) {
    SetWindowTextW(folderWritten_, WideMessage(text).c_str());
    EnableWindow(btnOpenPage_, page);
}

void NativeWindow::OpenDocument(const std::string& path) {
    std::wstring file = Wide(path);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    ShellExecuteW(hwnd_, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The tips are indexed by row and have to go with the rows, or new rows would show old texts.
void NativeWindow::ClearFolderResults() {
    ListView_DeleteAllItems(folderList_);
    folderTips_.clear();
}

// Appends one row: the current count is the new row's index, and pushing one tip per row keeps
// folderTips_ in step with it. The tip is the status, which the column may cut short.
void NativeWindow::AddFolderResult(const FolderRow& row) {
    std::wstring cells[] = {WideMessage(row.Pair), WideMessage(row.Status),
                            std::to_wstring(row.Warnings)};
    const int index = ListView_GetItemCount(folderList_);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = cells[0].data();
    SendMessageW(folderList_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < 3; ++column) {
        item.iSubItem = column;
        item.pszText = cells[column].data();
        SendMessageW(folderList_, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
    }
    folderTips_.push_back(cells[1]);
}

// Empties the queue in the order of posting. One message may run several entries, and the messages
// left over then find nothing and return.
void NativeWindow::RunQueued() {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(queueLock_);
            if (queue_.empty())
                return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so the work may call Post itself without deadlock. If it throws,
        // WindowProc shows the error and the entries behind it wait for the next PostedWork
        // message.
        work();
    }
}

} // namespace zv::winui
