/*
 * Joins the main window's widgets to the controllers: signals become controller calls, and the
 * controllers' requests become changes to widgets. Texts and trees for the panes pass through
 * display_, which holds them while a run goes on. When the run ends, or another page is shown,
 * FlushPanes moves what waits into the panes of the current page. A stored window place is taken
 * in by SetPlacement and applied at the first show.
 */
#include "ui/convmain.h"

#include "app/memo_lines.h"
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
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace zv {

// The order matters: display_ needs the status bar that BuildWidgets makes, the controllers take
// references to the prompts and the store, and the events call the controllers. FormCreate comes
// last because the controller may then call back into the window. With null prompts the window
// makes and owns message boxes.
TfrmConvert::TfrmConvert(IPrompts* prompts, QWidget* parent)
    : QWidget(parent), store_(std::make_unique<QtSettingsStore>()),
      treeModel_(new ComponentTreeModel(this)) {
    if (!prompts) {
        ownPrompts_ = std::make_unique<MessageBoxPrompts>();
        prompts = ownPrompts_.get();
    }
    prompts_ = std::make_unique<QtWindowPrompts>(*prompts, this);
    BuildWidgets();
    display_ = std::make_unique<DeferredDisplay>(*StatusBar);
    controller_ = std::make_unique<ConvertController>(*this, *prompts_, *store_);
    folder_ = std::make_unique<FolderController>(*this, *this, *prompts_, *controller_);
    ConnectEvents();
    ConnectFolderEvents();

    // FormCreate: the progress bar onto the status bar, then the context and
    // the settings.
    ProgressBar->setParent(StatusBar);
    // setParent hides a widget, so the bar has to be shown again.
    ProgressBar->show();
    StatusBar->OnDrawPanel = [this](int panel, const Rect& rect) {
        StatusBarDrawPanel(panel, rect);
    };
    StatusBarDrawPanel(1, StatusBar->PanelRect(1));
    controller_->FormCreate();
}

TfrmConvert::~TfrmConvert() {
    // folder_ was built on *controller_, so it goes first.
    folder_.reset();
    controller_.reset();
    // The tree pane refers to the context's nodes.
    treeModel_->SetTree(nullptr);
}

void TfrmConvert::ConnectEvents() {
    connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
    for (QLineEdit* edit : {SrcEdit, DestEdit, AncestorEdit, RulesEdit})
        connect(edit, &QLineEdit::returnPressed, this, [this] { btnConvertClick(); });
    connect(btnSrc, &QPushButton::clicked, this, [this] { btnSrcClick(); });
    connect(btnDest, &QPushButton::clicked, this, [this] { btnDestClick(); });
    connect(btnAncestor, &QPushButton::clicked, this,
            [this] { controller_->BrowseClick(Field::Ancestor); });
    connect(btnRules, &QPushButton::clicked, this,
            [this] { controller_->BrowseClick(Field::Rules); });
    // setModel gives a view a new selection model, so this connection serves only while tvZV keeps
    // its model.
    connect(tvZV->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                controller_->tvZVChange(treeModel_->NodeAt(current));
            });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FlushPanes(); });
    // clicked, unlike toggled, does not fire on setChecked, so ticking the box from code does not
    // call the controller.
    connect(chkNotes, &QCheckBox::clicked, this, [this] { controller_->chkNotesClick(); });
    connect(cbKind, &QComboBox::currentIndexChanged, this, [this] { controller_->cbKindChange(); });
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { controller_->SearchEditChange(); });
    connect(lvReview->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        controller_->lvReviewColumnClick(static_cast<ReviewColumn>(column));
    });
    connect(lvReview, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        // The controller is told the row's position; no row, or one that is not at top level,
        // gives -1 and is passed over.
        const int index = row ? lvReview->indexOfTopLevelItem(row) : -1;
        if (index >= 0)
            controller_->lvReviewDblClick(static_cast<std::size_t>(index));
    });
}

void TfrmConvert::closeEvent(QCloseEvent* event) {
    folder_->FormClose();
    controller_->FormClose();
    event->accept();
}

bool TfrmConvert::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The path boxes and panes follow the window's width.
    if (event->type() == QEvent::Resize)
        FollowWidth();
    return handled;
}

// The placing is done once: a later show must not undo where the user has moved the window.
// Centring comes first so that it stands when there is no stored place or its screen is gone.
void TfrmConvert::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    PlaceAtCentre();
    if (!storedPlacement_)
        return;
    // The stored place, when some screen shows the window's top left corner.
    const WindowPlacement& p = *storedPlacement_;
    // Testing 20 pixels inside the corner lets a window slightly over the edge count: Left -8 is
    // tested at 12.
    if (!QGuiApplication::screenAt(QPoint(p.Left + 20, p.Top + 20)))
        return;
    // The stored size includes the frame but resize takes the size without it: a stored width of
    // 800 with borders of 8 on each side gives 784. move does take the frame's corner, so Left and
    // Top go in unchanged.
    QMargins frame = frameGeometry().size() == size()
                         ? QMargins()
                         : QMargins(geometry().left() - frameGeometry().left(),
                                    geometry().top() - frameGeometry().top(),
                                    frameGeometry().right() - geometry().right(),
                                    frameGeometry().bottom() - geometry().bottom());
    resize(p.Width - frame.left() - frame.right(), p.Height - frame.top() - frame.bottom());
    move(p.Left, p.Top);
    // Maximized last, so that the size and place just set are what the window returns to.
    if (p.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmConvert::btnConvertClick() {
    controller_->btnConvertClick();
}

void TfrmConvert::btnSrcClick() {
    controller_->BrowseClick(Field::Source);
}

void TfrmConvert::btnDestClick() {
    controller_->BrowseClick(Field::Dest);
}

void TfrmConvert::StatusBarDrawPanel(int panel, const Rect& rect) {
    if (panel == 1)
        ProgressBar->setGeometry(rect.adjusted(-1, -1, 1, 1));
}

QLineEdit* TfrmConvert::Edit(Field field) const {
    switch (field) {
    case Field::Source:
        return SrcEdit;
    case Field::Dest:
        return DestEdit;
    case Field::Ancestor:
        return AncestorEdit;
    case Field::SourceFolder:
        return FolderEdit;
    case Field::OutputFolder:
        return OutFolderEdit;
    case Field::Rules:
        return RulesEdit;
    case Field::FolderRules:
        return FolderRulesEdit;
    case Field::ReviewSearch:
        return SearchEdit;
    }
    return SrcEdit;
}

std::string TfrmConvert::FieldText(Field field) const {
    return EncodePath(Edit(field)->text());
}

void TfrmConvert::SetFieldText(Field field, const std::string& text) {
    Edit(field)->setText(DecodePath(text));
}

bool TfrmConvert::OptionChecked(Option option) const {
    if (QCheckBox* box = CheckBoxOf(option))
        return box->isChecked();
    return ChoiceOf(option)->isChecked();
}

void TfrmConvert::SetOptionChecked(Option option, bool checked) {
    if (QCheckBox* box = CheckBoxOf(option)) {
        box->setChecked(checked);
        return;
    }
    // A choice unticked ticks the one it stands against.
    ChoiceButton* choice = ChoiceOf(option);
    // Qt does not let the ticked button of an exclusive group be unticked, so its opposite is
    // ticked instead: rbIntoFolder for InPlace, rbFormsAsSource for any other choice. A choice
    // already off leaves the group as it is.
    if (checked)
        choice->setChecked(true);
    else if (choice->isChecked())
        (option == Option::InPlace ? rbIntoFolder : rbFormsAsSource)->setChecked(true);
}

QWidget* TfrmConvert::PageWidget(Page page) const {
    switch (page) {
    case Page::Original:
        return TabSheet1;
    case Page::Intermediate:
        return TabSheet2;
    case Page::Conversion:
        return TabSheet3;
    case Page::Review:
        return TabSheet4;
    case Page::Folder:
        return TabSheet5;
    }
    return TabSheet1;
}

Page TfrmConvert::CurrentPage() const {
    for (Page page :
         {Page::Original, Page::Intermediate, Page::Conversion, Page::Review, Page::Folder})
        if (PageControl1->currentWidget() == PageWidget(page))
            return page;
    return Page::Original;
}

// Only the Conversion page waits; another page is shown at once even in a run, though texts
// waiting for its panes stay back until RunEnded.
void TfrmConvert::ShowPage(Page page) {
    // During a run the switch waits for its end: painting the page now would
    // cost the run time, and the page would show nothing new yet.
    if (display_->Running() && page == Page::Conversion)
        display_->RequestConversionPage();
    else
        PageControl1->setCurrentWidget(PageWidget(page));
}

// Gives the outer rectangle, frame included, as showEvent expects it back. normalGeometry has no
// frame, so the present frame's offsets are added: with borders of 8, an inner x of 108 and width
// of 784 become 100 and 800. While maximized, the normal rectangle is given with the flag beside
// it.
WindowPlacement TfrmConvert::Placement() const {
    const Rect normal = isMaximized() ? normalGeometry() : geometry();
    const Rect frame = frameGeometry();
    const int extraWidth = frame.width() - geometry().width();
    const int extraHeight = frame.height() - geometry().height();
    return {normal.x() - (geometry().x() - frame.x()), normal.y() - (geometry().y() - frame.y()),
            normal.width() + extraWidth, normal.height() + extraHeight, isMaximized()};
}

void TfrmConvert::SetPlacement(const WindowPlacement& placement) {
    storedPlacement_ = placement;
}

void TfrmConvert::SetConvertEnabled(bool enabled) {
    btnConvert->setEnabled(enabled);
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
    ShowLines(pane, MemoLines(list));
}

void TfrmConvert::ShowLines(Pane pane, const StringList& lines) {
    display_->SetText(pane, JoinLines(lines));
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

// With nothing waiting the memo is left alone, so a page switch that flushes again keeps its
// scroll position and selection.
void TfrmConvert::ApplyPane(Pane pane) {
    std::optional<QString> text = display_->TakeText(pane);
    if (!text)
        return;
    QPlainTextEdit* memo = Memo(pane);
    memo->setPlainText(*text);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->minimum());
}

// A null tree must take effect even during a run, since the nodes may be freed afterwards:
// display_ gives up a tree still waiting, and the model lets go of the one on show.
void TfrmConvert::ShowTree(const ComponentTree* tree) {
    display_->SetTree(tree);
    if (!tree) {
        if (treeModel_->rowCount() > 0)
            treeModel_->SetTree(nullptr);
        return;
    }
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

void TfrmConvert::ShowReview(const std::vector<ReviewRow>& rows) {
    FillReviewList(*lvReview, rows);
}

void TfrmConvert::SetReviewCaption(const std::string& caption) {
    const int tab = PageControl1->indexOf(TabSheet4);
    PageControl1->setTabText(tab, DecodeMessage(caption));
    // The whole caption, where a narrow window shortens it.
    PageControl1->setTabToolTip(tab, DecodeMessage(caption));
}

void TfrmConvert::ShowKinds(const std::vector<std::string>& entries, std::size_t chosen) {
    // Filled by the controller: no change event of its own.
    const QSignalBlocker quiet(cbKind);
    cbKind->clear();
    for (const std::string& entry : entries)
        cbKind->addItem(DecodeMessage(entry));
    cbKind->setCurrentIndex(static_cast<int>(chosen));
    cbKind->setToolTip(cbKind->currentText());
}

std::size_t TfrmConvert::ChosenKind() const {
    // currentIndex is -1 in an empty box or with nothing chosen; that becomes 0, where a plain
    // cast would give a huge index.
    return static_cast<std::size_t>(std::max(cbKind->currentIndex(), 0));
}

// The pane's page has to be shown first, because FlushPanes fills only the current page, and a
// text filled in after the line is marked would wipe out the mark.
void TfrmConvert::GoToLine(Pane pane, int line) {
    QPlainTextEdit* memo = Memo(pane);
    // Showing the page filled its panes with what waits for them.
    FlushPanes();
    QTextBlock block = memo->document()->findBlockByNumber(std::max(line - 1, 0));
    // A pane cut to its size limit may end before the line.
    if (!block.isValid())
        block = memo->document()->lastBlock();
    // The line marked, not only scrolled to.
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    memo->centerCursor();
    memo->setFocus();
}

void TfrmConvert::RunStarted() {
    display_->SetRunning(true);
}

// The running state is cleared first, because FlushPanes returns at once while it is set. The
// flush at the end is needed besides the page switch, which flushes only when the current page
// really changes.
void TfrmConvert::RunEnded() {
    display_->SetRunning(false);
    if (display_->TakeConversionPageRequest())
        PageControl1->setCurrentWidget(TabSheet3);
    FlushPanes();
}

// Queued even when called from the window's own thread, so work runs once control is back in the
// event loop; work still queued when the window is destroyed is dropped.
void TfrmConvert::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// isVisibleTo asks whether a pane would show if PageControl1 did, so the current page counts even
// before the window is shown. Panes on other pages keep their text waiting until currentChanged
// leads here again.
void TfrmConvert::FlushPanes() {
    if (display_->Running())
        return;
    for (Pane pane : {Pane::SrcDfm, Pane::SrcPas, Pane::NodeLines, Pane::DestDfm, Pane::DestPas})
        if (Memo(pane)->isVisibleTo(PageControl1))
            ApplyPane(pane);
    if (tvZV->isVisibleTo(PageControl1))
        ApplyTree();
}

} // namespace zv
