#pragma once

#include "app/convert_controller.h"
#include "app/folder_controller.h"
#include "app/folder_view.h"
#include "app/window_geometry.h"
#include "app/window_view.h"
#include "winui/native_prompts.h"

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zv::winui {

class RegistryStore;

// The main window made of the system's controls, placed as the layout says.
// It forwards every event to the toolkit-free ConvertController and shows
// what the controller asks it to.
class NativeWindow : public IMainView, public IFolderView {
  public:
    NativeWindow();
    ~NativeWindow() override;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // Creates the window and its controls and loads the settings; false
    // when the window cannot be created.
    bool Create(HINSTANCE instance);
    void Show(int showCommand);
    HWND Handle() const { return hwnd_; }
    // Handles a message before the dialog keys do: Enter in an edit box
    // presses Convert. True when the message was handled.
    bool PreTranslate(const MSG& msg);

    std::string FieldText(Field field) const override;
    void SetFieldText(Field field, const std::string& text) override;
    bool OptionChecked(Option option) const override;
    void SetOptionChecked(Option option, bool checked) override;
    Page CurrentPage() const override;
    void ShowPage(Page page) override;
    WindowPlacement Placement() const override;
    void SetPlacement(const WindowPlacement& placement) override;
    void SetConvertEnabled(bool enabled) override;
    void SetStatus(const std::string& text) override;
    void SetProgress(int position) override;
    void ShowLines(Pane pane, const StringList& lines) override;
    void ScrollToTop(Pane pane) override;
    void ShowTree(const ComponentTree* tree) override;
    void ShowReview(const std::vector<ReviewRow>& rows) override;
    void SetReviewCaption(const std::string& caption) override;
    void ShowKinds(const std::vector<std::string>& entries, std::size_t chosen) override;
    std::size_t ChosenKind() const override;
    void GoToLine(Pane pane, int line) override;
    void Post(std::function<void()> work) override;

    void SetFolderRunning(bool running) override;
    void SetFolderProgress(std::size_t done, std::size_t total, const std::string& text) override;
    void ClearFolderResults() override;
    void AddFolderResult(const FolderRow& row) override;
    void ShowWritten(const std::string& text, bool page) override;
    void OpenDocument(const std::string& path) override;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);

    // The controls (native_controls.cpp).
    void CreateControls();
    void CreateHeader();
    void CreatePages();
    HWND CreatePage(int index, const char* leftTitle, HWND left, const char* rightTitle,
                    HWND right);
    void CreateReviewPage();
    void CreateFolderPage();
    HWND OptionButton(Option option) const;
    // Ticks a radio button and unticks the others of its group.
    void CheckRadio(HWND radio);
    HWND Control(const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, HWND parent,
                 int id, int x = 0, int y = 0, int width = 0, int height = 0);
    HWND Memo(int id, HWND parent);
    // A control placed as the layout says, that follows the window's width.
    HWND Track(HWND control, layout::Place at, layout::Follow how);
    LRESULT DrawReviewRow(NMLVCUSTOMDRAW& draw) const;
    void Layout();
    void PlaceProgressBar(const RECT& panel);
    void PlaceAtStart(int showCommand);

    HWND MemoOf(Pane pane) const;
    HWND EditOf(Field field) const;
    void RunQueued();

    HINSTANCE instance_ = nullptr;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HFONT tabFont_ = nullptr; // the page tabs', smaller, as the Qt window has them
    HICON folderIcon_ = nullptr;
    UINT showPageMessage_ = 0;

    HWND panel4_ = nullptr;
    HWND srcEdit_ = nullptr;
    HWND btnSrc_ = nullptr;
    HWND destEdit_ = nullptr;
    HWND btnDest_ = nullptr;
    HWND btnConvert_ = nullptr;
    HWND chkText_ = nullptr;
    HWND progressBar_ = nullptr;
    HWND pageControl_ = nullptr;
    HWND pages_[5] = {};
    HWND memos_[5] = {};
    HWND treeView_ = nullptr;
    HWND ancestorEdit_ = nullptr;
    HWND rulesEdit_ = nullptr;
    HWND btnRules_ = nullptr;
    HWND folderRulesEdit_ = nullptr;
    HWND btnFolderRules_ = nullptr;
    HWND btnAncestor_ = nullptr;
    HWND reviewList_ = nullptr;
    HWND chkNotes_ = nullptr;
    HWND cbKind_ = nullptr;
    HWND searchEdit_ = nullptr;
    // Which Review rows are warnings, drawn in red.
    std::vector<bool> reviewWarnings_;
    // The bars' controls that follow the window's width.
    struct Following {
        HWND Control;
        layout::Place At;
        layout::Follow How;
    };
    std::vector<Following> following_;
    HIMAGELIST severityIcons_ = nullptr; // warning, note
    // Each Review row's whole text, for its tooltip.
    std::vector<std::wstring> reviewTips_;
    // The Folder page's status of each row, shown whole on hover.
    std::vector<std::wstring> folderTips_;
    HWND statusBar_ = nullptr;
    HWND folderEdit_ = nullptr;
    HWND btnFolder_ = nullptr;
    HWND rbIntoFolder_ = nullptr;
    HWND outFolderEdit_ = nullptr;
    HWND btnOutFolder_ = nullptr;
    HWND rbInPlace_ = nullptr;
    HWND rbFormsAsSource_ = nullptr;
    HWND rbFormsAsText_ = nullptr;
    HWND rbFormsAsBinary_ = nullptr;
    HWND chkPreserve_ = nullptr;
    HWND chkDropUnknown_ = nullptr;
    HWND btnStart_ = nullptr;
    HWND folderProgress_ = nullptr;
    HWND folderProgressText_ = nullptr;
    HWND folderList_ = nullptr;
    HWND folderWritten_ = nullptr;
    HWND btnOpenPage_ = nullptr;

    std::optional<WindowPlacement> storedPlacement_;
    std::mutex queueLock_;
    std::deque<std::function<void()>> queue_;

    NativePrompts prompts_;
    std::unique_ptr<RegistryStore> store_;
    std::unique_ptr<ConvertController> controller_;
    std::unique_ptr<FolderController> folder_;
};

} // namespace zv::winui
