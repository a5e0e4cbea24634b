#pragma once

#include "app/convert_controller.h"
#include "app/folder_controller.h"
#include "app/folder_view.h"
#include "app/window_geometry.h"
#include "app/window_view.h"
#include "ui/choice_button.h"
#include "ui/geometry.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

class ComponentTreeModel;
class DeferredDisplay;
class IPrompts;
class PanelStatusBar;
class QtSettingsStore;
class QtWindowPrompts;

// The main window in Qt. It creates the controls and forwards their events to
// the toolkit-free ConvertController, which owns the conversion context and
// decides what the window does. The controls are owned by their Qt parents;
// the fields below only name them.
class TfrmConvert : public QWidget, public IMainView, public IFolderView {
  public:
    // prompts answers the window's dialogs; nullptr means the real ones.
    explicit TfrmConvert(IPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~TfrmConvert() override;

    // What the controller reads and shows.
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
    void RunStarted() override;
    void RunEnded() override;
    void Post(std::function<void()> work) override;

    // The Folder page (folder_page.cpp).
    void SetFolderRunning(bool running) override;
    void SetFolderProgress(std::size_t done, std::size_t total, const std::string& text) override;
    void ClearFolderResults() override;
    void AddFolderResult(const FolderRow& row) override;
    void ShowWritten(const std::string& text, bool page) override;
    void OpenDocument(const std::string& path) override;
    FolderController* Folder() const { return folder_.get(); }

    // Shows a list in a text pane as the run does: cut to the pane's limit.
    void ShowInMemo(const StringList& list, Pane pane);

    // Events, forwarded to the controller.
    void btnConvertClick();
    void btnSrcClick();
    void btnDestClick();
    void StatusBarDrawPanel(int panel, const Rect& rect);

    QPlainTextEdit* Memo(Pane pane) const;
    QLineEdit* Edit(Field field) const;
    QWidget* PageWidget(Page page) const;
    // The context; none once the window has closed.
    ConversionContext* Context() const { return controller_->Context(); }
    ComponentTreeModel* TreeModel() const { return treeModel_; }

    QFrame* Panel4;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* SrcEdit;
    QPushButton* btnSrc;
    QLineEdit* DestEdit;
    QPushButton* btnDest;
    QPushButton* btnConvert;
    QCheckBox* chkText;
    QProgressBar* ProgressBar;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    // The Review page: what the last run asks a person to look at, and the
    // ancestor form to use for a descendant.
    QWidget* TabSheet4;
    QLineEdit* AncestorEdit;
    QPushButton* btnAncestor;
    QLineEdit* RulesEdit;
    QPushButton* btnRules;
    QLineEdit* FolderRulesEdit;
    QPushButton* btnFolderRules;
    QCheckBox* chkNotes;
    QComboBox* cbKind;
    QLineEdit* SearchEdit;
    QTreeWidget* lvReview;
    // The Folder page: a whole folder converted, and the results.
    QWidget* TabSheet5;
    QLineEdit* FolderEdit;
    QPushButton* btnFolder;
    ChoiceButton* rbIntoFolder;
    QLineEdit* OutFolderEdit;
    QPushButton* btnOutFolder;
    ChoiceButton* rbInPlace;
    ChoiceButton* rbFormsAsSource;
    ChoiceButton* rbFormsAsText;
    ChoiceButton* rbFormsAsBinary;
    QCheckBox* chkPreserve;
    QCheckBox* chkDropUnknown;
    QPushButton* btnStart;
    QProgressBar* FolderProgress;
    QLabel* FolderProgressText;
    QLabel* FolderWritten;
    QPushButton* btnOpenPage;
    QTreeWidget* lvFolder;
    QPlainTextEdit* memoSrcDFM;
    QPlainTextEdit* memoSrcPas;
    QTreeView* tvZV;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* memoDestDfm;
    QPlainTextEdit* memoDestPas;
    PanelStatusBar* StatusBar;

    // The window's width with its frame, as the layout's sizes count it.
    int OuterWidthNow() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The controls (convmain_widgets.cpp).
    void BuildWidgets();
    void BuildHeader();
    void BuildPages();
    QWidget* BuildReviewPage();
    QWidget* BuildFolderPage();
    void ConnectFolderEvents();
    QCheckBox* CheckBoxOf(Option option) const;
    ChoiceButton* ChoiceOf(Option option) const;
    void SetKeyboardOrder();
    void PlaceAtCentre();
    void ConnectEvents();
    // Applies the pane contents that wait for a pane on the shown page.
    void FlushPanes();
    void ApplyPane(Pane pane);
    void ApplyTree();
    // Places a control of a bar and remembers how it follows the width.
    void PlaceFollowing(QWidget* w, QWidget* parent, const char* name, layout::Place at,
                        layout::Follow how);
    void FollowWidth();

    struct Following {
        QWidget* Control;
        layout::Place At;
        layout::Follow How;
    };
    std::vector<Following> following_;

    std::unique_ptr<IPrompts> ownPrompts_;
    std::unique_ptr<QtWindowPrompts> prompts_;
    std::unique_ptr<QtSettingsStore> store_;
    ComponentTreeModel* treeModel_;
    // What waits to be shown while a run holds the thread.
    std::unique_ptr<DeferredDisplay> display_;
    std::unique_ptr<ConvertController> controller_;
    std::unique_ptr<FolderController> folder_;
    // A placement from the settings, applied when the window is first shown.
    std::optional<WindowPlacement> storedPlacement_;
    bool placed_ = false;
};

} // namespace zv
