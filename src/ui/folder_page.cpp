/*
 * Builds the Folder page and carries out what the FolderController asks to show on it. User
 * actions go out through ConnectFolderEvents, to folder_ for runs and results and to controller_
 * for browsing; progress, result rows and closing texts come back through the display methods.
 * BuildFolderPage has to run before any of these, as it creates the controls they use. A result is
 * identified by its row position alone, so the order in which rows are added is part of the
 * agreement with the controller.
 */
#include "app/window_layout.h"
#include "app/window_texts.h"
#include "ui/convmain.h"
#include "ui/file_picking.h"
#include "ui/folder_icon.h"
#include "ui/win1252.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

// The Folder page: its controls, and what the FolderController shows on it.
namespace zv {

namespace {

// The values are column positions in lvFolder and must match the order of its header labels and
// its column count.
enum Column { PairColumn, StatusColumn, WarningsColumn };

// Returns the control in its own type, so it can be created, placed and stored in one expression.
// It makes no entry in following_; a control placed this way stays put unless one is added.
template <class W> W* Put(W* w, QWidget* parent, const char* name, layout::Place at) {
    w->setParent(parent);
    w->setObjectName(name);
    w->setGeometry(at.X, at.Y, at.Width, at.Height);
    return w;
}

// Only places the button. Callers add the entry in following_ themselves, with the same place, or
// the button would not move with the window's width.
QPushButton* FolderButton(QWidget* parent, const char* name, layout::Place at) {
    auto* button = Put(new QPushButton, parent, name, at);
    button->setIcon(OpenFolderIcon());
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

QWidget* TfrmConvert::BuildFolderPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet5");
    auto* bar = new QWidget;
    bar->setObjectName("FolderBar");
    bar->setFixedHeight(layout::FolderBarHeight);
    Put(new QLabel(ui_text::FolderLabel), bar, "FolderLabel", layout::FolderLabel);
    using layout::Follow;
    FolderEdit = new QLineEdit;
    PlaceFollowing(FolderEdit, bar, "FolderEdit", layout::FolderEdit, Follow::Widens);
    btnFolder = FolderButton(bar, "btnFolder", layout::btnFolder);
    following_.push_back({btnFolder, layout::btnFolder, Follow::Moves});
    rbIntoFolder =
        Put(new ChoiceButton(ui_text::IntoFolder), bar, "rbIntoFolder", layout::rbIntoFolder);
    OutFolderEdit = new QLineEdit;
    PlaceFollowing(OutFolderEdit, bar, "OutFolderEdit", layout::OutFolderEdit, Follow::Widens);
    btnOutFolder = FolderButton(bar, "btnOutFolder", layout::btnOutFolder);
    following_.push_back({btnOutFolder, layout::btnOutFolder, Follow::Moves});
    rbInPlace = Put(new ChoiceButton(ui_text::InPlace), bar, "rbInPlace", layout::rbInPlace);
    rbFormsAsSource = Put(new ChoiceButton(ui_text::FormsAsSource), bar, "rbFormsAsSource",
                          layout::rbFormsAsSource);
    rbFormsAsText =
        Put(new ChoiceButton(ui_text::FormsAsText), bar, "rbFormsAsText", layout::rbFormsAsText);
    rbFormsAsBinary = Put(new ChoiceButton(ui_text::FormsAsBinary), bar, "rbFormsAsBinary",
                          layout::rbFormsAsBinary);
    // All five choices share one parent, so the groups are what separates them: picking a form
    // format must not clear the output choice. A group is exclusive by default and does not own
    // its buttons.
    auto* output = new QButtonGroup(bar);
    output->addButton(rbIntoFolder);
    output->addButton(rbInPlace);
    auto* format = new QButtonGroup(bar);
    format->addButton(rbFormsAsSource);
    format->addButton(rbFormsAsText);
    format->addButton(rbFormsAsBinary);
    // An exclusive group starts with nothing checked. Checking one button in each ensures that
    // both questions have an answer from the start.
    rbIntoFolder->setChecked(true);
    rbFormsAsSource->setChecked(true);
    chkPreserve = Put(new QCheckBox(ui_text::Preserve), bar, "chkPreserve", layout::chkPreserve);
    chkDropUnknown =
        Put(new QCheckBox(ui_text::DropUnknown), bar, "chkDropUnknown", layout::chkDropUnknown);
    Put(new QLabel(ui_text::RulesLabel), bar, "FolderRulesLabel", layout::FolderRulesLabel);
    FolderRulesEdit = new QLineEdit;
    PlaceFollowing(FolderRulesEdit, bar, "FolderRulesEdit", layout::FolderRulesEdit,
                   Follow::Widens);
    btnFolderRules = FolderButton(bar, "btnFolderRules", layout::btnFolderRules);
    following_.push_back({btnFolderRules, layout::btnFolderRules, Follow::Moves});
    btnStart = Put(new QPushButton(ui_text::Start), bar, "btnStart", layout::btnStart);
    FolderProgress = Put(new QProgressBar, bar, "FolderProgress", layout::FolderProgress);
    // A range of 0 to 0 would show the bar as busy, so an idle bar gets 0 to 1.
    FolderProgress->setRange(0, 1);
    FolderProgress->setValue(0);
    FolderProgress->setTextVisible(false);
    FolderProgress->setFocusPolicy(Qt::NoFocus);
    FolderProgressText = new QLabel;
    PlaceFollowing(FolderProgressText, bar, "FolderProgressText", layout::FolderProgressText,
                   Follow::Widens);

    FolderWritten = new QLabel;
    PlaceFollowing(FolderWritten, bar, "FolderWritten", layout::FolderWritten, Follow::Widens);
    // Lets the user select the text and copy it.
    FolderWritten->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnOpenPage = new QPushButton(ui_text::OpenPage);
    PlaceFollowing(btnOpenPage, bar, "btnOpenPage", layout::btnOpenPage, Follow::Moves);
    // Stays off until ShowWritten reports a page that can be opened.
    btnOpenPage->setEnabled(false);

    lvFolder = new QTreeWidget;
    lvFolder->setObjectName("lvFolder");
    lvFolder->setColumnCount(3);
    lvFolder->setHeaderLabels(
        {ui_text::ResultPair, ui_text::ResultStatus, ui_text::ResultWarnings});
    lvFolder->setRootIsDecorated(false);
    lvFolder->setUniformRowHeights(true);
    lvFolder->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column takes the remaining width, so only the first two are given one.
    lvFolder->header()->setStretchLastSection(true);
    lvFolder->setColumnWidth(PairColumn, layout::ResultPairWidth);
    lvFolder->setColumnWidth(StatusColumn, layout::ResultStatusWidth);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(bar);
    pageLayout->addWidget(lvFolder, 1);

    QWidget* order[] = {FolderEdit,      btnFolder,   rbIntoFolder,    OutFolderEdit,
                        btnOutFolder,    rbInPlace,   rbFormsAsSource, rbFormsAsText,
                        rbFormsAsBinary, chkPreserve, chkDropUnknown,  FolderRulesEdit,
                        btnFolderRules,  btnStart,    btnOpenPage,     lvFolder};
    // Done after the layout has adopted the bar and the list, since setTabOrder needs both
    // controls in one window. Sixteen controls are linked by fifteen calls, front to back.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    return page;
}

// The handlers look up folder_ and controller_ when an event arrives, not when they are connected,
// so both must exist by the first event and for as long as events can come.
void TfrmConvert::ConnectFolderEvents() {
    connect(btnStart, &QPushButton::clicked, this, [this] { folder_->btnStartClick(); });
    connect(btnOpenPage, &QPushButton::clicked, this, [this] { folder_->btnOpenPageClick(); });
    for (QLineEdit* edit : {FolderEdit, OutFolderEdit, FolderRulesEdit})
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            // During a run the start button reads as cancel and calls the same method. The test
            // keeps Enter in a field from reaching it then.
            if (!folder_->Running())
                folder_->btnStartClick();
        });
    connect(btnFolder, &QPushButton::clicked, this,
            [this] { controller_->BrowseClick(Field::SourceFolder); });
    connect(btnOutFolder, &QPushButton::clicked, this,
            [this] { controller_->BrowseClick(Field::OutputFolder); });
    connect(btnFolderRules, &QPushButton::clicked, this,
            [this] { controller_->BrowseClick(Field::FolderRules); });
    connect(lvFolder, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        // Rows are appended and not sorted, so the position equals the number of rows added before
        // this one since the last clear. A missing row gives -1, which must be caught before the
        // cast turns it into a huge index.
        const int index = row ? lvFolder->indexOfTopLevelItem(row) : -1;
        if (index >= 0)
            folder_->lvFolderDblClick(static_cast<std::size_t>(index));
    });
}

// Null means that the option has no check box; InPlace and FormsAsText are found through ChoiceOf.
QCheckBox* TfrmConvert::CheckBoxOf(Option option) const {
    switch (option) {
    case Option::DfmAsText:
        return chkText;
    case Option::Preserve:
        return chkPreserve;
    case Option::DropUnknown:
        return chkDropUnknown;
    case Option::ShowNotes:
        return chkNotes;
    default:
        return nullptr;
    }
}

// Never returns null: an option without a case, even ShowNotes, yields rbFormsAsBinary. Ask only
// for options that CheckBoxOf does not know. rbIntoFolder and rbFormsAsSource have no case here,
// as they are what remains when the other choices of their group are off.
ChoiceButton* TfrmConvert::ChoiceOf(Option option) const {
    switch (option) {
    case Option::InPlace:
        return rbInPlace;
    case Option::FormsAsText:
        return rbFormsAsText;
    default:
        return rbFormsAsBinary;
    }
}

// Locks the inputs for the length of a run. btnStart stays enabled because it is the way to
// cancel, and the results list stays usable.
void TfrmConvert::SetFolderRunning(bool running) {
    btnStart->setText(running ? ui_text::Cancel : ui_text::Start);
    // The list's type is spelled out because the controls have different pointer types, from which
    // none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{
             FolderEdit, btnFolder, rbIntoFolder, OutFolderEdit, btnOutFolder, rbInPlace,
             rbFormsAsSource, rbFormsAsText, rbFormsAsBinary, chkPreserve, chkDropUnknown,
             FolderRulesEdit, btnFolderRules})
        w->setEnabled(!running);
    // The single conversion is locked too, so it cannot be started from its button during a folder
    // run.
    btnConvert->setEnabled(!running);
}

void TfrmConvert::SetFolderProgress(std::size_t done, std::size_t total, const std::string& text) {
    // The range goes first, because setValue ignores a value outside the current one: after a run
    // of 10, a value of 30 would be lost. A total of 0 becomes 1 to avoid the busy display, and
    // done is cut to the total, so 7 of 5 shows as 5.
    FolderProgress->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
    FolderProgress->setValue(static_cast<int>(std::min(done, std::max<std::size_t>(total, 1))));
    FolderProgressText->setText(DecodeMessage(text));
    // The tooltip gives the whole text when the label is too narrow for it.
    FolderProgressText->setToolTip(DecodeMessage(text));
}

// The flag alone decides whether the button works, so a call with false also withdraws a page
// offered earlier.
void TfrmConvert::ShowWritten(const std::string& text, bool page) {
    FolderWritten->setText(DecodeMessage(text));
    FolderWritten->setToolTip(DecodeMessage(text));
    btnOpenPage->setEnabled(page);
}

void TfrmConvert::OpenDocument(const std::string& path) {
    // The path is turned from the system's bytes into text first. fromLocalFile then treats it as
    // a file name, so a # in it does not start a fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(DecodePath(path)));
}

// Deletes the row items, and positions count from 0 again; the controller's own rows must start
// afresh with them.
void TfrmConvert::ClearFolderResults() {
    lvFolder->clear();
}

void TfrmConvert::AddFolderResult(const FolderRow& row) {
    auto* item = new QTreeWidgetItem;
    item->setText(PairColumn, DecodeMessage(row.Pair));
    item->setText(StatusColumn, DecodeMessage(row.Status));
    item->setToolTip(StatusColumn, DecodeMessage(row.Status));
    item->setText(WarningsColumn, QString::number(row.Warnings));
    // The list takes ownership of the item and appends it, which keeps row positions in the order
    // of the calls.
    lvFolder->addTopLevelItem(item);
}

} // namespace zv
