#include "ui/convmain.h"

#include "core/run.h"
#include "ui/deferred_display.h"
#include "ui/file_picking.h"
#include "ui/memo_text.h"
#include "ui/prompts.h"
#include "ui/review_page.h"
#include "ui/settings_store.h"
#include "ui/status_bar.h"
#include "ui/tree_model.h"
#include "ui/win1252.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace zv {

void ShowInMemo(const StringList& list, QPlainTextEdit& memo) {
    memo.setPlainText(MemoDisplayText(list));
}

TfrmConvert::TfrmConvert(IPrompts* prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts), treeModel_(new ComponentTreeModel(this)) {
    if (!prompts_) {
        ownPrompts_ = std::make_unique<MessageBoxPrompts>();
        prompts_ = ownPrompts_.get();
    }
    BuildWidgets();
    display_ = std::make_unique<DeferredDisplay>(*StatusBar);

    connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
    connect(btnSrc, &QPushButton::clicked, this, [this] { btnSrcClick(); });
    connect(btnDest, &QPushButton::clicked, this, [this] { btnDestClick(); });
    connect(tvZV->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { tvZVChange(current); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FlushPanes(); });
    connect(lvReview, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { lvReviewDblClick(row); });

    FormCreate();
}

TfrmConvert::~TfrmConvert() {
    // The tree pane refers to the context's nodes.
    treeModel_->SetTree(nullptr);
}

void TfrmConvert::FormCreate() {
    ProgressBar->setParent(StatusBar);
    ProgressBar->show();
    StatusBar->OnDrawPanel = [this](int panel, const Rect& rect) {
        StatusBarDrawPanel(panel, rect);
    };
    StatusBarDrawPanel(1, StatusBar->PanelRect(1));

    context_ = std::make_unique<ConversionContext>();

    try {
        settings::Load(*SrcEdit, *DestEdit, *chkText);
    } catch (const std::exception& e) {
        prompts_->Failure(this, DecodeMessage(e.what()));
    }
}

void TfrmConvert::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    ClearTreePane();
    context_.reset();
    try {
        settings::Save(SrcEdit->text(), DestEdit->text(), chkText->isChecked());
    } catch (const std::exception& e) {
        prompts_->Failure(this, DecodeMessage(e.what()));
    }
}

void TfrmConvert::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TfrmConvert::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        PlaceAtCentre();
    }
}

void TfrmConvert::btnConvertClick() {
    if (!context_ || display_->Running())
        return;
    display_->SetRunning(true);
    try {
        ::zv::btnConvertClick(*context_, *this);
    } catch (const std::exception& e) {
        // Show the page, the panes and the tree as far as the run got, then
        // the failure.
        ExpandTree(context_->Tree);
        EndRun();
        prompts_->Failure(this, DecodeMessage(e.what()));
        return;
    }
    EndRun();
}

void TfrmConvert::EndRun() {
    display_->SetRunning(false);
    if (context_)
        FillReviewList(*lvReview, context_->Review);
    if (display_->TakeConversionPageRequest())
        PageControl1->setCurrentWidget(TabSheet3);
    FlushPanes();
}

void TfrmConvert::tvZVChange(const QModelIndex& current) {
    if (const TreeNode* node = treeModel_->NodeAt(current)) {
        display_->DropText(Pane::NodeLines);
        Memo2->setPlainText(JoinLines(node->Lines));
    }
}

void TfrmConvert::lvReviewDblClick(QTreeWidgetItem* row) {
    if (!row || !context_)
        return;
    const ReviewPlace place = PlaceOf(*row);
    QPlainTextEdit* memo = place.File == context_->FSrcPasName ? memoSrcPas : memoSrcDFM;
    // Showing the page fills its panes with what waits for them.
    PageControl1->setCurrentWidget(TabSheet1);
    QTextBlock block = memo->document()->findBlockByNumber(std::max(place.Line - 1, 0));
    // A pane cut to its size limit may end before the line.
    if (!block.isValid())
        block = memo->document()->lastBlock();
    memo->setTextCursor(QTextCursor(block));
    memo->centerCursor();
    memo->setFocus();
}

void TfrmConvert::btnSrcClick() {
    PickFile(this, *prompts_, *SrcEdit, odSrcFileName_, false);
}

void TfrmConvert::btnDestClick() {
    PickFile(this, *prompts_, *DestEdit, sdDestFileName_, true);
}

void TfrmConvert::StatusBarDrawPanel(int panel, const Rect& rect) {
    if (panel == 1)
        ProgressBar->setGeometry(rect.adjusted(-1, -1, 1, 1));
}

void TfrmConvert::SetStatus(const std::string& text) {
    StatusBar->SetPanelText(0, DecodeMessage(text));
    display_->PaintStatus(false);
}

void TfrmConvert::SetProgress(int position) {
    // The bar is painted with the status bar, not on its own.
    ProgressBar->setUpdatesEnabled(false);
    ProgressBar->setValue(position);
    ProgressBar->setUpdatesEnabled(true);
    // A status text still waiting is painted now, so none waits through a
    // long step.
    display_->PaintStatus(display_->StatusPending());
}

QPlainTextEdit* TfrmConvert::Memo(Pane pane) const {
    switch (pane) {
    case Pane::SrcDfm:
        return memoSrcDFM;
    case Pane::SrcPas:
        return memoSrcPas;
    case Pane::NodeLines:
        return Memo2;
    case Pane::DestDfm:
        return memoDestDfm;
    case Pane::DestPas:
        return memoDestPas;
    }
    return Memo2;
}

void TfrmConvert::ShowInMemo(const StringList& list, Pane pane) {
    display_->SetText(pane, MemoDisplayText(list));
    if (!display_->Running())
        ApplyPane(pane);
}

void TfrmConvert::ScrollToTop(Pane pane) {
    // A pane still to be filled starts at its first line anyway.
    if (display_->HasText(pane))
        return;
    // Scroll up by the line count and not sideways: the first line on top.
    QPlainTextEdit* memo = Memo(pane);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->minimum());
}

void TfrmConvert::ClearPane(Pane pane) {
    display_->SetText(pane, QString());
    if (!display_->Running())
        ApplyPane(pane);
}

void TfrmConvert::ApplyPane(Pane pane) {
    std::optional<QString> text = display_->TakeText(pane);
    if (!text)
        return;
    QPlainTextEdit* memo = Memo(pane);
    memo->setPlainText(*text);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->minimum());
}

void TfrmConvert::ClearTreePane() {
    display_->SetTree(nullptr);
    if (treeModel_->rowCount() > 0)
        treeModel_->SetTree(nullptr);
}

void TfrmConvert::ExpandTree(const ComponentTree& tree) {
    display_->SetTree(&tree);
    if (!display_->Running())
        ApplyTree();
}

void TfrmConvert::ApplyTree() {
    const ComponentTree* tree = display_->TakeTree();
    if (!tree)
        return;
    treeModel_->SetTree(tree);
    tvZV->expandAll();
}

void TfrmConvert::FlushPanes() {
    if (display_->Running())
        return;
    for (Pane pane : {Pane::SrcDfm, Pane::SrcPas, Pane::NodeLines, Pane::DestDfm, Pane::DestPas})
        if (Memo(pane)->isVisibleTo(PageControl1))
            ApplyPane(pane);
    if (tvZV->isVisibleTo(PageControl1))
        ApplyTree();
}

void TfrmConvert::ShowConversionPage() {
    // During a run the switch waits for its end: painting the page now would
    // cost the run time, and the page would show nothing new yet.
    if (display_->Running())
        display_->RequestConversionPage();
    else
        PageControl1->setCurrentWidget(TabSheet3);
}

void TfrmConvert::SetConvertEnabled(bool enabled) {
    btnConvert->setEnabled(enabled);
}

std::string TfrmConvert::SourceText() const {
    return EncodePath(SrcEdit->text());
}

std::string TfrmConvert::DestText() const {
    return EncodePath(DestEdit->text());
}

bool TfrmConvert::SaveDfmAsText() const {
    return chkText->isChecked();
}

void TfrmConvert::ShowError(const std::string& message) {
    prompts_->Error(this, DecodeMessage(message));
}

bool TfrmConvert::AskOverwrite(const std::string& question) {
    return prompts_->Warning(this, DecodeMessage(question));
}

} // namespace zv
