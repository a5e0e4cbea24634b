/*
 * Drives the converter window through its widgets, by clicks, edited text and emitted signals, and
 * checks what the user would see and what lands on disk. WindowTest writes a small form and unit
 * to a temporary folder, opens the window on them and hands it FakePrompts, so a dialog becomes a
 * recorded event with a prepared answer. A click on btnConvert returns when the conversion has
 * ended, while the folder page goes on working as the event loop runs. The message box itself is
 * tested apart, without the window.
 */
#include "base/string_list.h"
#include "core/run.h"
#include "support/recording_window.h"
#include "ui/convmain.h"
#include "ui/status_bar.h"
#include "ui/tree_model.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zv::test {
namespace {

// A hex escape takes in each hex digit that follows it, so the blank after \xE9 and the quote
// after \x80 also keep both to one byte. The four nested objects are the path the tree test walks
// down to Label1.
const char* SourceForm = "object Form1: TForm1\r\n"
                         "  Caption = 'Caf\xE9 \x80'\r\n"
                         "  object Report1: TZorvane\r\n"
                         "    object Band1: TZVBand\r\n"
                         "      object Label1: TZVLabel\r\n"
                         "        Caption = 'Name'\r\n"
                         "      end\r\n"
                         "    end\r\n"
                         "  end\r\n"
                         "end\r\n";

// It has no uses clause, which by itself gives one warning in the review list.
const char* SourceUnit = "unit Report1;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n";

QString FirstLine(const QPlainTextEdit* memo) {
    return memo->document()->firstBlock().text();
}

// Joined with a bare line feed because toPlainText separates its blocks that way, whatever line
// ends the source file has.
QString Lines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out.join('\n');
}

// Opens the window on a fresh pair of files for each test. The destination is typed without an
// extension, and the run makes NewReport.dfm and NewReport.pas from it.
class WindowTest : public UiTest {
  protected:
    void SetUp() override {
        // Comes first so that the window built below already finds the settings folder of this
        // test.
        UiTest::SetUp();
        dir_.Write("Report1.dfm", SourceForm);
        dir_.Write("Report1.pas", SourceUnit);
        win_ = std::make_unique<TfrmConvert>(&prompts_);
        win_->SrcEdit->setText(QString::fromStdString(dir_.File("Report1.pas")));
        win_->DestEdit->setText(QString::fromStdString(dir_.File("NewReport")));
        win_->chkText->setChecked(true);
        win_->show();
        QApplication::processEvents();
    }
    // The window goes while the prompts it was given a pointer to, and the folders, still exist.
    void TearDown() override { win_.reset(); }

    TempDir dir_;
    FakePrompts prompts_;
    std::unique_ptr<TfrmConvert> win_;
};

TEST_F(WindowTest, ConvertsLikeTheRunAndEndsReady) {
    win_->btnConvert->click();

    EXPECT_TRUE(prompts_.Events.empty());
    EXPECT_EQ(win_->PageControl1->currentWidget(), win_->TabSheet3);
    EXPECT_EQ(FirstLine(win_->memoDestDfm), "object Form1: TForm1");
    EXPECT_EQ(FirstLine(win_->memoDestPas), "unit NewReport;");
    EXPECT_EQ(win_->memoDestDfm->verticalScrollBar()->value(), 0);
    EXPECT_EQ(win_->StatusBar->PanelText(0), "Ready");
    EXPECT_EQ(win_->ProgressBar->value(), 0);
    EXPECT_TRUE(win_->btnConvert->isEnabled());

    win_->PageControl1->setCurrentWidget(win_->TabSheet1);
    EXPECT_EQ(FirstLine(win_->memoSrcDFM), "object Form1: TForm1");
    // The form's bytes are Windows-1252.
    EXPECT_EQ(win_->memoSrcDFM->document()->findBlockByNumber(1).text(),
              QString::fromUtf8("  Caption = 'Caf\u00e9 \u20ac'"));
    EXPECT_EQ(FirstLine(win_->memoSrcPas), "unit Report1;");

    // The same files as the run through any other window.
    const std::string form = dir_.Read("NewReport.dfm");
    const std::string unit = dir_.Read("NewReport.pas");
    // Both outputs are removed so that the second run has to write them anew; otherwise the
    // comparison could pass on files left by the first.
    std::filesystem::remove(dir_.File("NewReport.dfm"));
    std::filesystem::remove(dir_.File("NewReport.pas"));
    // Its AsText is true by default, matching the chkText box the fixture ticks, so both runs
    // write the form in the same format.
    RecordingWindow recording;
    recording.Source = dir_.File("Report1.pas");
    recording.Dest = dir_.File("NewReport");
    ConversionContext ctx;
    EXPECT_EQ(btnConvertClick(ctx, recording), RunOutcome::Converted);
    EXPECT_EQ(dir_.Read("NewReport.dfm"), form);
    EXPECT_EQ(dir_.Read("NewReport.pas"), unit);
}

// Follows two findings, one in the form and one in the unit, from the list to the marked source
// line, then through sorting, filtering and searching. The form written here has an event handler
// on its fifth line to provoke the first finding; the unit from the fixture provokes the second.
TEST_F(WindowTest, ReviewPageListsTheRunsFindingsAndLeadsToTheSourceLine) {
    EXPECT_EQ(win_->PageControl1->count(), 5);
    EXPECT_EQ(win_->PageControl1->tabText(3), "Review");
    EXPECT_EQ(win_->PageControl1->widget(3), win_->TabSheet4);
    EXPECT_EQ(win_->lvReview->topLevelItemCount(), 0);
    dir_.Write("Report1.dfm", "object Form1: TForm1\r\n"
                              "  object Report1: TZorvane\r\n"
                              "    object Band1: TZVBand\r\n"
                              "      Height = 20\r\n"
                              "      BeforePrint = Band1BeforePrint\r\n"
                              "    end\r\n"
                              "  end\r\n"
                              "end\r\n");

    win_->btnConvert->click();
    // The run ends on its own page; the list waits on the fourth.
    EXPECT_EQ(win_->PageControl1->currentWidget(), win_->TabSheet3);
    QTreeWidget* list = win_->lvReview;
    // Asserted rather than expected, since the rows are read by index below and topLevelItem gives
    // null past the end.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto row = [&](int i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        return QStringList{item->text(0), item->text(1), item->text(2)};
    };
    EXPECT_EQ(row(0), (QStringList{"Report1.dfm", "5",
                                   "Warning: Band1 (TZVBand): the BeforePrint event handler "
                                   "Band1BeforePrint was removed; re-attach it by hand"}));
    EXPECT_EQ(row(1), (QStringList{"Report1.pas", "1",
                                   "Warning: no uses clause before the implementation section; "
                                   "add Zorvax, ZVExpr and Zvctrls by hand"}));

    emit list->itemDoubleClicked(list->topLevelItem(0), 2);
    EXPECT_EQ(win_->PageControl1->currentWidget(), win_->TabSheet1);
    EXPECT_EQ(win_->memoSrcDFM->textCursor().blockNumber(), 4);
    EXPECT_EQ(win_->memoSrcDFM->textCursor().block().text(),
              "      BeforePrint = Band1BeforePrint");
    // The line marked, not only scrolled to.
    EXPECT_EQ(win_->memoSrcDFM->textCursor().selectedText(),
              "      BeforePrint = Band1BeforePrint");

    win_->PageControl1->setCurrentWidget(win_->TabSheet4);
    // The list has to lead back from the review page to the source page again, this time into the
    // unit's memo. The click falls on column 0 instead of 2, which must make no difference.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(win_->PageControl1->currentWidget(), win_->TabSheet1);
    EXPECT_EQ(win_->memoSrcPas->textCursor().block().text(), "unit Report1;");

    // The counts on the tab, the severity marked, the whole text on hover; a
    // header's click sorts by its column.
    EXPECT_TRUE(win_->PageControl1->tabText(3).startsWith("Review (2 warnings, "));
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(list->topLevelItem(0)->toolTip(2), list->topLevelItem(0)->text(2));
    emit list->header()->sectionClicked(1);
    EXPECT_EQ(row(0)[0], "Report1.pas");

    // The kind filter and the search box narrow the list; the tab says how
    // many are shown.
    ASSERT_EQ(win_->cbKind->count(), 3);
    EXPECT_EQ(win_->cbKind->itemText(0), "All kinds");
    win_->cbKind->setCurrentIndex(1);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(row(0)[0], "Report1.dfm");
    // Narrowing the list must not reset the box that narrowed it.
    EXPECT_EQ(win_->cbKind->currentIndex(), 1);
    win_->cbKind->setCurrentIndex(0);
    // Only the unit's warning speaks of a "uses clause", and it does so in small letters, so this
    // also shows that the search ignores case.
    win_->SearchEdit->setText("USES");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(row(0)[0], "Report1.pas");
    EXPECT_EQ(win_->PageControl1->tabText(3), "Review (1 of 2 shown)");
    win_->SearchEdit->clear();
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // The next run replaces the list.
    dir_.Write("Report1.pas", "unit Report1;\r\ninterface\r\nuses Zorvan;\r\nimplementation\r\n");
    dir_.Write("Report1.dfm", SourceForm);
    // NewReport.pas is there from the first run, so this one asks before overwriting, and
    // FakePrompts says yes by default. The new unit has a uses clause and the form no event
    // handler, which leaves nothing to list.
    win_->btnConvert->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

// Uses the real message box. Warning does not return until the box is closed, so the box has to be
// inspected and answered from inside its own event loop.
TEST(MessageBoxPromptsTest, TheOverwriteQuestionIsYesOrNo) {
    MessageBoxPrompts prompts;
    QMessageBox::StandardButtons buttons;
    QString caption;
    for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        // Queued before the box opens and run by the loop the box starts. The captured references
        // stay valid because Warning returns only after the click made here.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            buttons = box->standardButtons();
            caption = box->windowTitle();
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            box->button(answer)->click();
        });
        EXPECT_EQ(prompts.Warning(nullptr, "The file X already exists."),
                  answer == QMessageBox::Yes);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(caption, "Warning");
    }
}

TEST_F(WindowTest, OverwriteQuestionAnsweredBothWays) {
    win_->btnConvert->click();
    // A marker no conversion would write, so the file's content tells whether it was overwritten.
    dir_.Write("NewReport.pas", "kept");
    // The first run ended on the third page; going back to the first lets the check after the
    // refusal show that a refused run does not change the page.
    win_->PageControl1->setCurrentIndex(0);
    const std::string question = "warning: The file " + dir_.File("NewReport.pas") +
                                 " already exists.  Do you want to overwrite it?";

    prompts_.WarningAnswer = false;
    win_->btnConvert->click();
    EXPECT_EQ(prompts_.Events, std::vector<std::string>{question});
    EXPECT_EQ(dir_.Read("NewReport.pas"), "kept");
    EXPECT_EQ(win_->PageControl1->currentIndex(), 0);
    EXPECT_EQ(win_->StatusBar->PanelText(0), "Ready");
    EXPECT_TRUE(win_->btnConvert->isEnabled());

    prompts_.WarningAnswer = true;
    win_->btnConvert->click();
    // The events are not cleared in between, so two means one question for each of the last two
    // runs and none for the first, when no output existed yet.
    EXPECT_EQ(prompts_.Events.size(), 2u);
    EXPECT_NE(dir_.Read("NewReport.pas"), "kept");
    EXPECT_EQ(win_->PageControl1->currentWidget(), win_->TabSheet3);
}

// Walks the model from Form1 through Report1 and Band1 to Label1, selects it, and then runs again
// to see when the tree and the properties pane are emptied and filled.
TEST_F(WindowTest, TreeIsExpandedAndSelectionShowsNodeLines) {
    win_->btnConvert->click();
    win_->PageControl1->setCurrentWidget(win_->TabSheet2);
    ComponentTreeModel* model = win_->TreeModel();
    QModelIndex root = model->index(0, 0);
    QModelIndex report = model->index(0, 0, root);
    QModelIndex band = model->index(0, 0, report);
    QModelIndex label = model->index(0, 0, band);
    // An index asked for below an invalid parent does not fail by itself, so checking the deepest
    // one covers the whole path.
    ASSERT_TRUE(label.isValid());
    EXPECT_EQ(label.data().toString(), "Label1");
    EXPECT_TRUE(win_->tvZV->isExpanded(root));
    EXPECT_TRUE(win_->tvZV->isExpanded(band));

    win_->tvZV->setCurrentIndex(label);
    EXPECT_EQ(win_->Memo2->toPlainText(),
              Lines({"object Label1: TZVLabel", "  Caption = 'Name'", "end"}));

    // A new run from this page empties the properties pane and rebuilds the
    // tree pane; from another page, both follow when the page is shown.
    win_->btnConvert->click();
    // The run has moved on to the third page, so the tree page is hidden and its model stays empty
    // until the page is shown again.
    EXPECT_EQ(model->rowCount(), 0);
    win_->PageControl1->setCurrentWidget(win_->TabSheet2);
    EXPECT_EQ(win_->Memo2->toPlainText(), "");
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 1);
    EXPECT_TRUE(win_->tvZV->isExpanded(model->index(0, 0, model->index(0, 0))));
}

TEST_F(WindowTest, FailureEndsReadyAndIsShownAfterTheCleanUp) {
    // The destination form path is a folder: the run fails after the passes.
    std::filesystem::create_directory(dir_.File("NewReport.dfm"));
    win_->btnConvert->click();
    // Stops here if nothing was recorded, since the next line reads the first event.
    ASSERT_EQ(prompts_.Events.size(), 1u);
    // Only the start is compared, because what follows the path is left to vary.
    EXPECT_EQ(prompts_.Events[0].rfind("failure: Cannot create file ", 0), 0u)
        << prompts_.Events[0];
    EXPECT_EQ(win_->StatusBar->PanelText(0), "Ready");
    EXPECT_EQ(win_->ProgressBar->value(), 0);
    EXPECT_TRUE(win_->btnConvert->isEnabled());
    // The tree pane shows the tree as far as the run got.
    win_->PageControl1->setCurrentWidget(win_->TabSheet2);
    EXPECT_EQ(win_->TreeModel()->rowCount(), 1);

    prompts_.Events.clear();
    // One letter is too little for a form, so the run stops while reading. The message names the
    // source, although NewReport.dfm is still a folder that could not be written.
    dir_.Write("Report1.dfm", "o");
    win_->btnConvert->click();
    EXPECT_EQ(prompts_.Events,
              std::vector<std::string>{"failure: " + dir_.File("Report1.dfm") +
                                       ": the form does not read: Stream read error; nothing was "
                                       "converted"});
}

// Calls ShowInMemo directly, without a run, with lists just at and just over the limit. A line
// counts with its two line end characters: 63900 + 98 + 2 is exactly 64000 and fits, while 99
// makes 64001 and brings the notice as an extra block.
TEST_F(WindowTest, MemoShowsUpTo64000CharactersWhole) {
    struct Case {
        std::size_t lastLine;
        std::size_t blocks;
        std::size_t lastShown; // length of the last list line as shown
    };
    // 639 lines of 98 characters, each with CR LF, make 63900.
    for (Case c : {Case{98, 640, 98}, Case{99, 641, 99}, Case{150, 641, 100}}) {
        // For a last line of 150 characters, 64000 - 63900 leaves room for 100 of them. For one of
        // 99 the whole text still fits and just the line end goes over, so 99 are shown.
        StringList list;
        for (int i = 0; i < 639; ++i)
            list.Add(std::string(98, 'x'));
        list.Add(std::string(c.lastLine, 'y'));
        win_->ShowInMemo(list, Pane::DestPas);
        const QTextDocument* doc = win_->memoDestPas->document();
        // Block 639, read next, is the 640th and so the last line of the list; a 641st is the
        // notice.
        ASSERT_EQ(static_cast<std::size_t>(doc->blockCount()), c.blocks) << c.lastLine;
        EXPECT_EQ(static_cast<std::size_t>(doc->findBlockByNumber(639).text().size()), c.lastShown);
        if (c.blocks == 641) {
            EXPECT_EQ(doc->lastBlock().text(), "Display truncated to fit TMemo contrainsts");
        }
    }
}

TEST_F(WindowTest, ShowsTheApplicationIconInEverySizeDrawn) {
    const QList<QSize> sizes = win_->windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_FALSE(win_->windowIcon().pixmap(32).isNull());
}

TEST_F(WindowTest, StartsOnTheFirstPageWithTheKeyboardOrderOfTheLayout) {
    EXPECT_EQ(win_->PageControl1->currentIndex(), 0);
    EXPECT_EQ(win_->StatusBar->PanelText(0), "");
    EXPECT_EQ(win_->ProgressBar->value(), 0);
    EXPECT_EQ(win_->windowTitle(), "Zorvane 1 to Zorvane 3 Converter version 1.03 Nov 10, 1999");

    // The order in which Tab is expected to reach these widgets, by object name.
    const QStringList wanted = {"PageControl1", "btnConvert", "chkText", "SrcEdit",
                                "btnSrc",       "DestEdit",   "btnDest"};
    QStringList order;
    QWidget* w = win_->PageControl1;
    // The focus chain is a ring, so the walk ends when it is back at its start. It also passes
    // widgets that are not of interest here, which the list of wanted names drops.
    do {
        if (wanted.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != win_->PageControl1);
    EXPECT_EQ(order, wanted);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
  public:
    int Paints = 0;
    QString TextAtLastPaint;
    // Must be set before the filter is installed, as the first paint event reads it.
    PanelStatusBar* Bar = nullptr;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++Paints;
            TextAtLastPaint = Bar->PanelText(0);
        }
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

TEST_F(WindowTest, StatusIsPaintedAtOnceAndTheLastTextAlways) {
    PaintCounter counter;
    counter.Bar = win_->StatusBar;
    win_->StatusBar->installEventFilter(&counter);
    QApplication::processEvents();

    win_->SetStatus("Reading something");
    // The event loop has not run since SetStatus, so the paint must have happened inside that
    // call.
    EXPECT_EQ(counter.Paints, 1);
    EXPECT_EQ(counter.TextAtLastPaint, "Reading something");

    // A burst of texts replaced at once is not painted text by text, but the
    // last one is painted, here when the event loop runs.
    for (int i = 0; i < 1000; ++i)
        win_->SetStatus("Reading object Label" + std::to_string(i));
    // The count still includes the paint above; a few paints during the burst are allowed, one for
    // each text is not.
    EXPECT_LT(counter.Paints, 100);
    QApplication::processEvents();
    EXPECT_EQ(counter.TextAtLastPaint, "Reading object Label999");

    // A waiting text is painted with the next progress position.
    win_->SetStatus("Reading object A");
    win_->SetStatus("Reading object B");
    // Again no event loop in between: SetProgress itself has to bring the waiting text to the
    // screen.
    win_->SetProgress(25);
    EXPECT_EQ(counter.TextAtLastPaint, "Reading object B");
    // The counter ends with this function, but the window lives on until TearDown.
    win_->StatusBar->removeEventFilter(&counter);
}

// Resizes the window up and then below its first size, and compares the geometry with fixed
// numbers. Panel one stays where it is, while the path boxes and the source panes follow the
// width.
TEST_F(WindowTest, ProgressBarFollowsPanelOneAndPathBoxesAndPanesGrowWithTheWindow) {
    ASSERT_EQ(win_->ProgressBar->parentWidget(), win_->StatusBar);
    // Sizes with the frame, as the layout counts them.
    const int frame = win_->frameGeometry().width() - win_->width();
    for (int width : {640, 900, 1200, 500}) {
        // resize takes the size without the frame, so the frame is taken off to make the whole
        // window as wide as the loop says.
        win_->resize(width - frame, 475);
        QApplication::processEvents();
        Rect panel = win_->StatusBar->PanelRect(1);
        EXPECT_EQ(panel, Rect(302, 2, 198, 17));
        // One pixel larger than the panel on each side: 200 by 19 at 301, 1.
        EXPECT_EQ(win_->ProgressBar->geometry(), panel.adjusted(-1, -1, 1, 1));
        EXPECT_EQ(win_->StatusBar->width(), win_->width());
        EXPECT_EQ(win_->StatusBar->y() + win_->StatusBar->height(), win_->height());
        // The first layout at the first size and below it; wider, the path
        // boxes take the room and what stands right of them moves.
        const int growth = std::max(width - 640, 0);
        // At 900 the growth is 260, so the box is 437 wide and the button beside it starts at 594,
        // where the box ends. At 500 the growth is 0 and not negative, so nothing shrinks.
        EXPECT_EQ(win_->SrcEdit->geometry(), Rect(157, 5, 177 + growth, 21)) << width;
        EXPECT_EQ(win_->btnSrc->geometry(), Rect(334 + growth, 5, 20, 22));
        EXPECT_EQ(win_->btnConvert->geometry(), Rect(368 + growth, 4, 75, 25));
        EXPECT_EQ(win_->FolderEdit->width(), 300 + growth);
        EXPECT_EQ(win_->AncestorEdit->width(), 300 + growth);
        // Adding half the divisor before dividing rounds to the nearest pixel: at 900, 450640 /
        // 1280 gives 352 for an exact 351.56. Below 640 the width stays 250.
        auto* splitter = win_->TabSheet1->findChild<QSplitter*>();
        ASSERT_NE(splitter, nullptr);
        // 250 of 640, rounded.
        EXPECT_EQ(splitter->widget(0)->width(), (std::max(width, 640) * 500 + 640) / 1280) << width;
        EXPECT_EQ(splitter->handleWidth(), 3);
    }
}

// The prompts call OnFile in place of showing the dialog, so the test sees it as the window has
// set it up and can choose or cancel.
TEST_F(WindowTest, SourceDialogOpensInTheEditBoxFolder) {
    QString seenDir;
    QStringList seenFiles;
    QString answer = QString::fromStdString(dir_.File("Report1.pas"));
    prompts_.OnFile = [&](QFileDialog& d) {
        seenDir = d.directory().absolutePath();
        seenFiles = d.selectedFiles();
        EXPECT_EQ(d.nameFilters(), QStringList{"Delphi (.pas) (*.pas)"});
        EXPECT_EQ(d.defaultSuffix(), "pas");
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        d.selectFile(answer);
        return true;
    };
    // No such file exists; its folder alone decides where the dialog opens.
    win_->SrcEdit->setText(QString::fromStdString(dir_.File("elsewhere.pas")));
    win_->btnSrcClick();
    EXPECT_EQ(prompts_.Events,
              std::vector<std::string>{"file: Select a Zorvane 1 source code file"});
    EXPECT_EQ(seenDir.toStdString(), dir_.Path().string());
    EXPECT_EQ(win_->SrcEdit->text(), answer);

    // Cancelled: nothing changes; the last confirmed file is offered again.
    win_->SrcEdit->setText("typed");
    // False stands for a cancelled dialog.
    prompts_.OnFile = [&](QFileDialog& d) {
        seenFiles = d.selectedFiles();
        return false;
    };
    win_->btnSrcClick();
    EXPECT_EQ(win_->SrcEdit->text(), "typed");
    // The text "typed" is not what the dialog offers; it remembers the file chosen the first time.
    ASSERT_EQ(seenFiles.size(), 1);
    EXPECT_TRUE(seenFiles[0].endsWith("Report1.pas")) << seenFiles[0].toStdString();
}

} // namespace
} // namespace zv::test

namespace zv::test {
namespace {

// Converts the fixture's folder into another one in the background, then opens the single result
// from the list and checks that the review page, the path boxes and the panes all show that pair.
TEST_F(WindowTest, FolderPageMigratesAFolderAndShowsAResult) {
    EXPECT_EQ(win_->PageControl1->tabText(4), "Folder");
    EXPECT_EQ(win_->PageControl1->widget(4), win_->TabSheet5);
    EXPECT_TRUE(win_->rbIntoFolder->isChecked());
    EXPECT_TRUE(win_->rbFormsAsSource->isChecked());
    win_->PageControl1->setCurrentWidget(win_->TabSheet5);
    win_->FolderEdit->setText(QString::fromStdString(dir_.Path().string()));
    // The output folder may not lie inside the source folder.
    const std::filesystem::path out = dir_.Path().parent_path() / "out";
    win_->OutFolderEdit->setText(QString::fromStdString(out.string()));
    win_->rbFormsAsBinary->setChecked(true);
    win_->btnStart->click();
    // The click returns with the work still under way, and the same button now serves to cancel
    // it. Converting a single pair is disabled until the folder is done.
    EXPECT_EQ(win_->btnStart->text(), "Cancel");
    EXPECT_FALSE(win_->btnConvert->isEnabled());
    // A steady clock with a limit, so that a folder run that does not end fails the test instead
    // of hanging it, even if the system time is changed.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (win_->Folder()->Running() && std::chrono::steady_clock::now() < limit)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The results below are complete only when the run has ended, so a timeout stops the test
    // here.
    ASSERT_FALSE(win_->Folder()->Running());
    EXPECT_EQ(win_->btnStart->text(), "Start");
    EXPECT_TRUE(win_->btnConvert->isEnabled());
    EXPECT_TRUE(prompts_.Events.empty());

    // The form and its unit are one pair and share one row, named after the form.
    ASSERT_EQ(win_->lvFolder->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = win_->lvFolder->topLevelItem(0);
    EXPECT_EQ(row->text(0), "Report1.dfm");
    EXPECT_EQ(row->text(1), "converted");
    EXPECT_TRUE(std::filesystem::exists(out / "Report1.pas"));
    // Binary, as chosen.
    std::ifstream form(out / "Report1.dfm", std::ios::binary);
    const std::string formBytes{std::istreambuf_iterator<char>(form), {}};
    // A text form starts with "object", for which rfind would return 0.
    EXPECT_NE(formBytes.rfind("object", 0), 0u);
    EXPECT_EQ(win_->FolderProgressText->text().left(11), "1 converted");
    // Where the report and its page went, and a button for the page.
    EXPECT_TRUE(win_->FolderWritten->text().contains("Page: "))
        << win_->FolderWritten->text().toStdString();
    EXPECT_TRUE(win_->FolderWritten->text().endsWith("report.html"));
    EXPECT_TRUE(win_->btnOpenPage->isEnabled());

    emit win_->lvFolder->itemDoubleClicked(win_->lvFolder->topLevelItem(0), 0);
    EXPECT_EQ(win_->PageControl1->currentWidget(), win_->TabSheet4);
    // The path boxes name the pair opened.
    EXPECT_EQ(std::filesystem::path(win_->SrcEdit->text().toStdString()),
              dir_.Path() / "Report1.pas");
    EXPECT_EQ(std::filesystem::path(win_->DestEdit->text().toStdString()), out / "Report1.pas");
    // The row's third column holds the number of findings, and opening the pair must list just as
    // many.
    EXPECT_EQ(win_->lvReview->topLevelItemCount(), row->text(2).toInt());
    win_->PageControl1->setCurrentWidget(win_->TabSheet3);
    // The form was written as binary, yet the pane shows it as text.
    EXPECT_EQ(FirstLine(win_->memoDestDfm), "object Form1: TForm1");
    EXPECT_EQ(FirstLine(win_->memoDestPas), "unit Report1;");
}

} // namespace
} // namespace zv::test
