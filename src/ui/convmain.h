#pragma once

#include "state/context.h"
#include "state/window.h"
#include "ui/geometry.h"

#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFileDialog;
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

// Shows a list in a text pane: its lines, or its first 64000 characters
// followed by "Display truncated to fit TMemo contrainsts" when longer.
void ShowInMemo(const StringList& list, QPlainTextEdit& memo);

// The main window. It owns the conversion context for its whole life and
// hands the Convert button to the run. The controls are owned by their Qt
// parents; the fields below only name them.
class TfrmConvert : public QWidget, public IConvertWindow {
  public:
    // prompts answers the window's dialogs; nullptr means the real ones.
    explicit TfrmConvert(IPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~TfrmConvert() override;

    // What the run needs of the window.
    void SetStatus(const std::string& text) override;
    void SetProgress(int position) override;
    void ShowInMemo(const StringList& list, Pane pane) override;
    void ScrollToTop(Pane pane) override;
    void ClearPane(Pane pane) override;
    void ClearTreePane() override;
    void ExpandTree(const ComponentTree& tree) override;
    void ShowConversionPage() override;
    void SetConvertEnabled(bool enabled) override;
    std::string SourceText() const override;
    std::string DestText() const override;
    bool SaveDfmAsText() const override;
    void ShowError(const std::string& message) override;
    bool AskOverwrite(const std::string& question) override;

    // Event handlers.
    void FormCreate();
    void FormClose();
    void btnConvertClick();
    void tvZVChange(const QModelIndex& current);
    // Shows the source line of a finding: the first page, the cursor on
    // that line of the source form or source unit pane.
    void lvReviewDblClick(QTreeWidgetItem* row);
    void btnSrcClick();
    void btnDestClick();
    void StatusBarDrawPanel(int panel, const Rect& rect);

    QPlainTextEdit* Memo(Pane pane) const;
    // The context; none once the window has closed.
    ConversionContext* Context() const { return context_.get(); }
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
    // The Review page: what the last run asks a person to look at.
    QWidget* TabSheet4;
    QTreeWidget* lvReview;
    QPlainTextEdit* memoSrcDFM;
    QPlainTextEdit* memoSrcPas;
    QTreeView* tvZV;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* memoDestDfm;
    QPlainTextEdit* memoDestPas;
    PanelStatusBar* StatusBar;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The controls (convmain_widgets.cpp).
    void BuildWidgets();
    void BuildHeader();
    void BuildPages();
    void SetKeyboardOrder();
    void PlaceAtCentre();
    // Applies the pane contents that wait for a pane on the shown page.
    void FlushPanes();
    // Ends a run: the page and the panes it changed are shown.
    void EndRun();
    void ApplyPane(Pane pane);
    void ApplyTree();

    std::unique_ptr<IPrompts> ownPrompts_;
    IPrompts* prompts_;
    ComponentTreeModel* treeModel_;
    std::unique_ptr<ConversionContext> context_;
    // The file last confirmed in odSrc and in sdDest.
    QString odSrcFileName_;
    QString sdDestFileName_;
    // What waits to be shown while a run holds the thread.
    std::unique_ptr<DeferredDisplay> display_;
    bool placed_ = false;
    bool closed_ = false;
};

} // namespace zv
