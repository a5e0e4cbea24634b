#include "ui/convmain.h"

#include "base/paths.h"
#include "core/run.h"
#include "ui/app_icon.h"
#include "ui/branch_style.h"
#include "ui/folder_icon.h"
#include "ui/memo_text.h"
#include "ui/prompts.h"
#include "ui/settings_store.h"
#include "ui/status_bar.h"
#include "ui/tree_model.h"
#include "ui/ui_texts.h"
#include "ui/win1252.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>

namespace zv {

namespace {

constexpr QSize OuterSize(640, 475);
constexpr int LeftPaneWidth = 250;
constexpr int SplitterWidth = 3;
constexpr int TitleHeight = 20;
// Status texts replaced sooner than this after a paint are not painted.
constexpr qint64 StatusPaintInterval = 15;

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
    layout->addWidget(content, 1);
    return pane;
}

// A page: the left pane keeps its width, a splitter, the right pane fills.
QWidget* MakePage(const char* name, const QString& paneName, const char* leftTitle, QWidget* left,
                  const char* rightTitle, QWidget* right) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(paneName + "Splitter");
    splitter->setHandleWidth(SplitterWidth);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(MakePane(paneName + "Left", leftTitle, left));
    splitter->addWidget(MakePane(paneName + "Right", rightTitle, right));
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({LeftPaneWidth, OuterSize.width()});
    layout->addWidget(splitter);
    return page;
}

// "description|pattern|..." as Qt name filters.
QStringList NameFilters(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out;
}

std::string EncodePath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString DecodePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

} // namespace

void ShowInMemo(const StringList& list, QPlainTextEdit& memo) {
    memo.setPlainText(MemoDisplayText(list));
}

TfrmConvert::TfrmConvert(IPrompts* prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts), treeModel_(new ComponentTreeModel(this)) {
    if (!prompts_) {
        ownPrompts_ = std::make_unique<MessageBoxPrompts>();
        prompts_ = ownPrompts_.get();
    }
    setObjectName("frmConvert");
    setWindowTitle(ui_text::WindowCaption);
    setWindowIcon(ApplicationIcon());
    QFont font(ui_text::FontName);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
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
    SetKeyboardOrder();

    FormCreate();
}

TfrmConvert::~TfrmConvert() {
    // The tree pane refers to the context's nodes.
    treeModel_->SetTree(nullptr);
}

void TfrmConvert::BuildHeader() {
    Panel4 = new QFrame;
    Panel4->setObjectName("Panel4");
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4->setLineWidth(1);
    Panel4->setFixedHeight(56);

    auto place = [this](QWidget* w, const char* name, int x, int y, int width, int height) {
        w->setParent(Panel4);
        w->setObjectName(name);
        w->setGeometry(x, y, width, height);
    };
    Label1 = new QLabel(ui_text::Label1);
    place(Label1, "Label1", 8, 7, 140, 13);
    Label2 = new QLabel(ui_text::Label2);
    place(Label2, "Label2", 8, 31, 141, 13);
    SrcEdit = new QLineEdit;
    place(SrcEdit, "SrcEdit", 157, 5, 177, 21);
    btnSrc = new QPushButton;
    place(btnSrc, "btnSrc", 334, 5, 20, 22);
    DestEdit = new QLineEdit;
    place(DestEdit, "DestEdit", 157, 29, 177, 21);
    btnDest = new QPushButton;
    place(btnDest, "btnDest", 334, 29, 20, 22);
    for (QPushButton* b : {btnSrc, btnDest}) {
        b->setIcon(OpenFolderIcon());
        b->setIconSize(QSize(16, 16));
    }
    btnConvert = new QPushButton(ui_text::Convert);
    place(btnConvert, "btnConvert", 368, 4, 75, 25);
    chkText = new QCheckBox(ui_text::SaveDfmAsText);
    place(chkText, "chkText", 448, 8, 145, 17);
    chkText->setChecked(true);
    ProgressBar = new QProgressBar;
    place(ProgressBar, "ProgressBar", 368, 33, 233, 16);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFocusPolicy(Qt::NoFocus);

    connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
    connect(btnSrc, &QPushButton::clicked, this, [this] { btnSrcClick(); });
    connect(btnDest, &QPushButton::clicked, this, [this] { btnDestClick(); });
}

void TfrmConvert::BuildPages() {
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");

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
    tvZV->setUniformRowHeights(true);
    auto* style = new BranchLineStyle;
    style->setParent(tvZV);
    tvZV->setStyle(style);
    tvZV->setModel(treeModel_);
    connect(tvZV->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { tvZVChange(current); });
    Memo2 = MakeMemo("Memo2");
    TabSheet2 =
        MakePage("TabSheet2", "Tree", ui_text::DfmTree, tvZV, ui_text::ClassProperties, Memo2);
    PageControl1->addTab(TabSheet2, ui_text::Page2);

    memoDestDfm = MakeMemo("memoDestDfm");
    memoDestPas = MakeMemo("memoDestPas");
    TabSheet3 = MakePage("TabSheet3", "Dest", ui_text::DestinationDfm, memoDestDfm,
                         ui_text::DestinationPas, memoDestPas);
    PageControl1->addTab(TabSheet3, ui_text::Page3);
    PageControl1->setCurrentIndex(0);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FlushPanes(); });
}

void TfrmConvert::SetKeyboardOrder() {
    QWidget* order[] = {PageControl1, btnConvert, chkText, SrcEdit, btnSrc, DestEdit, btnDest};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    PageControl1->setFocus();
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

void TfrmConvert::PlaceAtCentre() {
    // The outer size counts the frame, where the window system tells it.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(OuterSize.width() - frame.left() - frame.right(),
           OuterSize.height() - frame.top() - frame.bottom());
    if (QScreen* s = screen()) {
        Rect area = s->availableGeometry();
        move(area.x() + (area.width() - OuterSize.width()) / 2,
             area.y() + (area.height() - OuterSize.height()) / 2);
    }
}

void TfrmConvert::btnConvertClick() {
    if (!context_ || running_)
        return;
    running_ = true;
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
    running_ = false;
    if (pendingConversionPage_) {
        pendingConversionPage_ = false;
        PageControl1->setCurrentWidget(TabSheet3);
    }
    FlushPanes();
}

void TfrmConvert::tvZVChange(const QModelIndex& current) {
    if (const TreeNode* node = treeModel_->NodeAt(current)) {
        pendingText_[static_cast<std::size_t>(Pane::NodeLines)].reset();
        Memo2->setPlainText(JoinLines(node->Lines));
    }
}

void TfrmConvert::btnSrcClick() {
    PickFile(*SrcEdit, odSrcFileName_, false);
}

void TfrmConvert::btnDestClick() {
    PickFile(*DestEdit, sdDestFileName_, true);
}

void TfrmConvert::PickFile(QLineEdit& edit, QString& lastFile, bool save) {
    QFileDialog dialog(this);
    dialog.setObjectName(save ? "sdDest" : "odSrc");
    dialog.setWindowTitle(save ? ui_text::SaveTitle : ui_text::OpenTitle);
    dialog.setNameFilters(NameFilters(save ? ui_text::SaveFilter : ui_text::OpenFilter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(ui_text::DefaultExt);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);

    QString dir = DecodePath(ExtractFilePath(EncodePath(edit.text())));
    if (!dir.isEmpty())
        dialog.setDirectory(dir);
    if (!lastFile.isEmpty())
        dialog.selectFile(QFileInfo(lastFile).fileName());

    if (!prompts_->ChooseFile(dialog))
        return;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    lastFile = QFileInfo(files.first()).absoluteFilePath();
    edit.setText(QDir::toNativeSeparators(lastFile));
}

void TfrmConvert::StatusBarDrawPanel(int panel, const Rect& rect) {
    if (panel == 1)
        ProgressBar->setGeometry(rect.adjusted(-1, -1, 1, 1));
}

void TfrmConvert::PaintStatusBar(bool force) {
    if (force || !statusClock_.isValid() || statusClock_.elapsed() >= StatusPaintInterval) {
        StatusBar->repaint();
        statusClock_.start();
        statusPending_ = false;
    } else {
        // Painted by the next paint, or as soon as the event loop runs.
        statusPending_ = true;
        StatusBar->update();
    }
}

void TfrmConvert::SetStatus(const std::string& text) {
    StatusBar->SetPanelText(0, DecodeMessage(text));
    PaintStatusBar(false);
}

void TfrmConvert::SetProgress(int position) {
    // The bar is painted with the status bar, not on its own.
    ProgressBar->setUpdatesEnabled(false);
    ProgressBar->setValue(position);
    ProgressBar->setUpdatesEnabled(true);
    // A status text still waiting is painted now, so none waits through a
    // long step.
    PaintStatusBar(statusPending_);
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
    pendingText_[static_cast<std::size_t>(pane)] = MemoDisplayText(list);
    if (!running_)
        ApplyPane(pane);
}

void TfrmConvert::ScrollToTop(Pane pane) {
    // A pane still to be filled starts at its first line anyway.
    if (pendingText_[static_cast<std::size_t>(pane)])
        return;
    // Scroll up by the line count and not sideways: the first line on top.
    QPlainTextEdit* memo = Memo(pane);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->minimum());
}

void TfrmConvert::ClearPane(Pane pane) {
    pendingText_[static_cast<std::size_t>(pane)] = QString();
    if (!running_)
        ApplyPane(pane);
}

void TfrmConvert::ApplyPane(Pane pane) {
    std::optional<QString>& text = pendingText_[static_cast<std::size_t>(pane)];
    if (!text)
        return;
    QPlainTextEdit* memo = Memo(pane);
    memo->setPlainText(*text);
    text.reset();
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->minimum());
}

void TfrmConvert::ClearTreePane() {
    pendingTree_ = nullptr;
    if (treeModel_->rowCount() > 0)
        treeModel_->SetTree(nullptr);
}

void TfrmConvert::ExpandTree(const ComponentTree& tree) {
    pendingTree_ = &tree;
    if (!running_)
        ApplyTree();
}

void TfrmConvert::ApplyTree() {
    if (!pendingTree_)
        return;
    treeModel_->SetTree(pendingTree_);
    pendingTree_ = nullptr;
    tvZV->expandAll();
}

void TfrmConvert::FlushPanes() {
    if (running_)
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
    if (running_)
        pendingConversionPage_ = true;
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
