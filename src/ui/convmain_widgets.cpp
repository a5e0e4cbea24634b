/*
 * Creates the main window's controls and places them. BuildWidgets runs BuildHeader and BuildPages
 * first, since they fill in the pointers it then stacks in one vertical layout with the status
 * bar. Controls in the header and in the page bars sit at fixed coordinates; those that must react
 * to the width are also noted in following_, which FollowWidth walks to compute their places
 * again. The pages with two panes are divided by a splitter that asks the main window for its
 * outer width, so both mechanisms measure the same thing. treeModel_ has to be set before
 * BuildPages hands it to the tree view.
 */
#include "app/window_layout.h"
#include "app/window_texts.h"
#include "ui/app_icon.h"
#include "ui/branch_style.h"
#include "ui/convmain.h"
#include "ui/folder_icon.h"
#include "ui/review_page.h"
#include "ui/status_bar.h"
#include "ui/tree_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

// The window's controls: created, named, placed and laid out. The window
// class wires them to their handlers.
namespace zv {

namespace {

// Counts the window frame. FollowWidth measures growth against it, and PlaceAtCentre takes the
// frame off it to get the client size.
constexpr QSize OuterSize(layout::OuterWidth, layout::OuterHeight);
constexpr int LeftPaneWidth = layout::LeftPaneWidth;
constexpr int SplitterWidth = layout::SplitterWidth;
constexpr int TitleHeight = layout::TitleHeight;

// The parent takes ownership, and the coordinates are relative to it. It must have no layout of
// its own, because a layout would override the geometry set here.
void Place(QWidget* w, QWidget* parent, const char* name, layout::Place at) {
    w->setParent(parent);
    w->setObjectName(name);
    w->setGeometry(at.X, at.Y, at.Width, at.Height);
}

// The memo starts without a parent; the pane it is put into takes ownership. With both scroll bars
// always on, the text area keeps its size whatever the text, and without wrapping each line of
// text stays on one row.
QPlainTextEdit* MakeMemo(const char* name) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

// A pane: a raised title panel with a centred caption above its content.
QWidget* MakePane(const QString& name, const char* title, QWidget* content) {
    auto* pane = new QWidget;
    pane->setObjectName(name);
    // The layout belongs to the pane, so adding the caption and the content makes the pane their
    // owner too.
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* caption = new QLabel(title);
    caption->setObjectName(name + "Title");
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption->setLineWidth(1);
    caption->setFixedHeight(TitleHeight);
    layout->addWidget(caption);
    // The caption's height is fixed, so the content takes all the remaining height.
    layout->addWidget(content, 1);
    return pane;
}

// The splitter of a page: the left pane keeps its share of the window's
// width, the one the user gave it last.
class PaneSplitter : public QSplitter {
  public:
    PaneSplitter() : QSplitter(Qt::Horizontal) {
        // Sent when the handle is dragged, not by setSizes, so the sizes set in event() are not
        // recorded as the user's choice. With two panes there is one handle, and its position is
        // the left pane's width.
        connect(this, &QSplitter::splitterMoved, this,
                [this](int left) { split_.Moved(left, OuterWidth()); });
    }

  protected:
    // The base class handles the resize first and divides the width in its own way; the sizes set
    // afterwards replace that division. In the other order the left pane would lose its share.
    bool event(QEvent* event) override {
        const bool handled = QSplitter::event(event);
        if (event->type() == QEvent::Resize) {
            const int left = split_.LeftWidth(OuterWidth());
            // The right pane gets what the left pane and the handle leave. At a width of 700 with
            // a handle of 5 and a left pane of 250 that is 445; when nothing is left it is 0, not
            // a negative size.
            setSizes({left, std::max(width() - handleWidth() - left, 0)});
        }
        return handled;
    }

  private:
    int OuterWidth() const {
        // Until the page is inside the main window, window() is some other widget and the cast
        // gives null. The width of that widget then stands in.
        const auto* main = dynamic_cast<const TfrmConvert*>(window());
        return main ? main->OuterWidthNow() : window()->width();
    }

    layout::PaneSplit split_;
};

// A page: the left pane keeps its share of the width, a splitter, the right
// pane fills.
QWidget* MakePage(const char* name, const QString& paneName, const char* leftTitle, QWidget* left,
                  const char* rightTitle, QWidget* right) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new PaneSplitter;
    splitter->setObjectName(paneName + "Splitter");
    splitter->setHandleWidth(SplitterWidth);
    // Keeps the user from dragging a pane down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(MakePane(paneName + "Left", leftTitle, left));
    splitter->addWidget(MakePane(paneName + "Right", rightTitle, right));
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Starting sizes only: the next resize event replaces them with the width that split_ gives.
    splitter->setSizes({LeftPaneWidth, OuterSize.width()});
    layout->addWidget(splitter);
    return page;
}

} // namespace

// Needs treeModel_ to be set. The control fields hold no usable pointers until this has run, so
// events can be connected only afterwards.
void TfrmConvert::BuildWidgets() {
    setObjectName("frmConvert");
    setWindowTitle(ui_text::WindowCaption);
    setWindowIcon(ApplicationIcon());
    QFont font(ui_text::FontName);
    font.setStyleHint(QFont::SansSerif);
    // Sized in pixels, like the coordinates the controls are placed at, so the text keeps its
    // proportion to them.
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // This sets the size without the frame, whose margins are not known yet; PlaceAtCentre
    // corrects it.
    resize(OuterSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildHeader();
    BuildPages();
    StatusBar = new PanelStatusBar;
    layout->addWidget(Panel4);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar);
    // Must follow the addWidget calls: setTabOrder works only between widgets of the same window,
    // and the header and the pages become part of this one there.
    SetKeyboardOrder();
}

void TfrmConvert::BuildHeader() {
    Panel4 = new QFrame;
    Panel4->setObjectName("Panel4");
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4->setLineWidth(1);
    Panel4->setFixedHeight(layout::HeaderHeight);

    Label1 = new QLabel(ui_text::Label1);
    Place(Label1, Panel4, "Label1", layout::Label1);
    Label2 = new QLabel(ui_text::Label2);
    Place(Label2, Panel4, "Label2", layout::Label2);
    using layout::Follow;
    // The edits widen with the window, and the buttons and the check box move. The labels and the
    // progress bar are placed without an entry in following_, so they keep their position and
    // size.
    SrcEdit = new QLineEdit;
    PlaceFollowing(SrcEdit, Panel4, "SrcEdit", layout::SrcEdit, Follow::Widens);
    btnSrc = new QPushButton;
    PlaceFollowing(btnSrc, Panel4, "btnSrc", layout::btnSrc, Follow::Moves);
    DestEdit = new QLineEdit;
    PlaceFollowing(DestEdit, Panel4, "DestEdit", layout::DestEdit, Follow::Widens);
    btnDest = new QPushButton;
    PlaceFollowing(btnDest, Panel4, "btnDest", layout::btnDest, Follow::Moves);
    for (QPushButton* b : {btnSrc, btnDest}) {
        b->setIcon(OpenFolderIcon());
        // The size the icon is drawn at, so it is shown without scaling.
        b->setIconSize(QSize(16, 16));
    }
    btnConvert = new QPushButton(ui_text::Convert);
    PlaceFollowing(btnConvert, Panel4, "btnConvert", layout::btnConvert, Follow::Moves);
    chkText = new QCheckBox(ui_text::SaveDfmAsText);
    PlaceFollowing(chkText, Panel4, "chkText", layout::chkText, Follow::Moves);
    chkText->setChecked(true);
    ProgressBar = new QProgressBar;
    Place(ProgressBar, Panel4, "ProgressBar", layout::ProgressBar);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFocusPolicy(Qt::NoFocus);
}

void TfrmConvert::BuildPages() {
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    // Five tabs, one with counts, in the width the layout gives: the tab
    // captions take the size the original window's font had, and are
    // shortened only where a narrow window leaves no room.
    QFont tabFont = PageControl1->tabBar()->font();
    // A font sized in pixels reports a point size of -1, which would make this product
    // meaningless. PageControl1 has no parent yet and so has not inherited the window's pixel
    // font; keep this before it is added to the window. A tab font of 9 points becomes 7.65.
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.85);
    PageControl1->tabBar()->setFont(tabFont);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideRight);

    memoSrcDFM = MakeMemo("memoSrcDFM");
    memoSrcPas = MakeMemo("memoSrcPas");
    TabSheet1 = MakePage("TabSheet1", "Source", ui_text::SourceDfm, memoSrcDFM, ui_text::SourcePas,
                         memoSrcPas);
    PageControl1->addTab(TabSheet1, ui_text::Page1);

    tvZV = new QTreeView;
    tvZV->setObjectName("tvZV");
    tvZV->setHeaderHidden(true);
    tvZV->setIndentation(19);
    tvZV->setRootIsDecorated(true);
    // Lets the view measure one row and use its height for all, which holds only while every row
    // is equally high.
    tvZV->setUniformRowHeights(true);
    auto* style = new BranchLineStyle;
    // setStyle does not take ownership, so the view is made the parent and the style is deleted
    // with it.
    style->setParent(tvZV);
    tvZV->setStyle(style);
    // The view does not own the model either; the model has to outlive its use here.
    tvZV->setModel(treeModel_);
    Memo2 = MakeMemo("Memo2");
    TabSheet2 =
        MakePage("TabSheet2", "Tree", ui_text::DfmTree, tvZV, ui_text::ClassProperties, Memo2);
    PageControl1->addTab(TabSheet2, ui_text::Page2);

    memoDestDfm = MakeMemo("memoDestDfm");
    memoDestPas = MakeMemo("memoDestPas");
    TabSheet3 = MakePage("TabSheet3", "Dest", ui_text::DestinationDfm, memoDestDfm,
                         ui_text::DestinationPas, memoDestPas);
    PageControl1->addTab(TabSheet3, ui_text::Page3);

    TabSheet4 = BuildReviewPage();
    PageControl1->addTab(TabSheet4, ui_text::Page4);
    TabSheet5 = BuildFolderPage();
    PageControl1->addTab(TabSheet5, ui_text::Page5);
    PageControl1->setCurrentIndex(0);
}

// The bar has a fixed height and holds controls at coordinates; the list below takes the rest.
// Returns a page without a parent, which addTab then adopts.
QWidget* TfrmConvert::BuildReviewPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet4");
    auto* bar = new QWidget;
    bar->setObjectName("AncestorBar");
    bar->setFixedHeight(layout::AncestorBarHeight);
    Place(new QLabel(ui_text::AncestorLabel), bar, "AncestorLabel", layout::AncestorLabel);
    using layout::Follow;
    AncestorEdit = new QLineEdit;
    PlaceFollowing(AncestorEdit, bar, "AncestorEdit", layout::AncestorEdit, Follow::Widens);
    btnAncestor = new QPushButton;
    PlaceFollowing(btnAncestor, bar, "btnAncestor", layout::btnAncestor, Follow::Moves);
    btnAncestor->setIcon(OpenFolderIcon());
    btnAncestor->setIconSize(QSize(16, 16));
    Place(new QLabel(ui_text::RulesLabel), bar, "RulesLabel", layout::RulesLabel);
    RulesEdit = new QLineEdit;
    PlaceFollowing(RulesEdit, bar, "RulesEdit", layout::RulesEdit, Follow::Widens);
    btnRules = new QPushButton;
    PlaceFollowing(btnRules, bar, "btnRules", layout::btnRules, Follow::Moves);
    btnRules->setIcon(OpenFolderIcon());
    btnRules->setIconSize(QSize(16, 16));
    chkNotes = new QCheckBox(ui_text::ShowNotes);
    PlaceFollowing(chkNotes, bar, "chkNotes", layout::chkNotes, Follow::Moves);
    cbKind = new QComboBox;
    Place(cbKind, bar, "cbKind", layout::cbKind);
    cbKind->addItem(ui_text::AllKinds);
    // A kind's whole text in the list, however narrow the box.
    cbKind->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Place(new QLabel(ui_text::SearchLabel), bar, "SearchLabel", layout::SearchLabel);
    SearchEdit = new QLineEdit;
    PlaceFollowing(SearchEdit, bar, "SearchEdit", layout::SearchEdit, Follow::Widens);
    SearchEdit->setClearButtonEnabled(true);
    lvReview = MakeReviewList();
    auto* reviewLayout = new QVBoxLayout(page);
    reviewLayout->setContentsMargins(0, 0, 0, 0);
    reviewLayout->setSpacing(0);
    reviewLayout->addWidget(bar);
    reviewLayout->addWidget(lvReview, 1);
    return page;
}

// Records the place at the starting width, which FollowWidth needs as its base. The entry does not
// own the control, so a control must not be deleted while its entry remains.
void TfrmConvert::PlaceFollowing(QWidget* w, QWidget* parent, const char* name, layout::Place at,
                                 layout::Follow how) {
    Place(w, parent, name, at);
    following_.push_back({w, at, how});
}

// Before the window system has given the window a frame, this equals the plain width.
int TfrmConvert::OuterWidthNow() const {
    return frameGeometry().width();
}

void TfrmConvert::FollowWidth() {
    const int growth = layout::Growth(OuterWidthNow(), OuterSize.width());
    for (const Following& f : following_) {
        // Computed from the recorded place, not from the current geometry, so repeated calls do
        // not add up: two calls with a growth of 40 give the same place twice.
        const layout::Place at = layout::Followed(f.At, f.How, growth);
        f.Control->setGeometry(at.X, at.Y, at.Width, at.Height);
    }
}

void TfrmConvert::SetKeyboardOrder() {
    QWidget* order[] = {PageControl1, btnConvert, chkText, SrcEdit, btnSrc, DestEdit, btnDest};
    // Seven controls give six pairs. Each call puts the second control after the first, so the
    // pairs must be linked from front to back.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    PageControl1->setFocus();
}

// Call it once the native window exists; before that windowHandle() is null, the margins count as
// 0 and the window comes out larger than OuterSize by its frame.
void TfrmConvert::PlaceAtCentre() {
    // The outer size counts the frame, where the window system tells it.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(OuterSize.width() - frame.left() - frame.right(),
           OuterSize.height() - frame.top() - frame.bottom());
    if (QScreen* s = screen()) {
        Rect area = s->availableGeometry();
        // The area's own origin matters on a second screen: with an area starting at 1920 and 1600
        // wide, a window 800 wide goes to 1920 + 400 = 2320. move() positions the frame, hence the
        // outer size here. Without a screen the window stays where it is.
        move(area.x() + (area.width() - OuterSize.width()) / 2,
             area.y() + (area.height() - OuterSize.height()) / 2);
    }
}

} // namespace zv
