#pragma once

#include "app/escaped_prompts.h"
#include "app/pair_texts.h"
#include "app/review_table.h"
#include "app/window_prompts.h"
#include "app/window_settings.h"
#include "app/window_view.h"
#include "state/context.h"
#include "state/window.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class ISettingsStore;
class RuleSet;
class TreeNode;

// The rules file at path, read; none for an empty path. Fails as
// ReadRulesFile does.
std::unique_ptr<RuleSet> ReadRules(const std::string& path);

// What the main window does, for any toolkit: the toolkit's window creates
// the controls, implements IMainView and forwards each event here.
class ConvertController : private IConvertWindow {
  public:
    ConvertController(IMainView& view, IWindowPrompts& prompts, ISettingsStore& store);
    ~ConvertController() override;

    // The window was created: the context is made and the settings loaded; a
    // value that cannot be read is shown as a failure, and the window opens.
    void FormCreate();
    // The window is closing: the context is freed and the settings saved; a
    // value that cannot be written is shown as a failure. Once only.
    void FormClose();

    // The Convert button, or Enter in an edit box: the run. A refused run
    // changes nothing; a source form without its unit is an error and leaves
    // only the source form shown; any failure empties the destination panes
    // and is shown after the clean-up.
    void btnConvertClick();
    // The browse buttons of the edit boxes.
    void BrowseClick(Field field);
    // The tree's selection changed; null: no node.
    void tvZVChange(const TreeNode* node);
    // A Review row double-clicked: the first page, at the finding's line.
    void lvReviewDblClick(std::size_t row);
    // The Review page's "Show notes" box clicked.
    void chkNotesClick();
    // The Review page's kind filter changed, or the text of its search box.
    void cbKindChange();
    void SearchEditChange();
    // A Review column's header clicked: sorted by it, then the other way.
    void lvReviewColumnClick(ReviewColumn column);

    // While a folder run writes, a run of one pair would wait for its lock
    // on the window's thread: Convert does nothing.
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    // Shows a pair a folder run converted: its texts in the panes (the tree
    // emptied), its findings on the Review page, and that page.
    void ShowPair(const PairTexts& texts, const std::vector<Finding>& findings,
                  const std::string& sourceUnit);

    bool Running() const { return running_; }
    // The context; none before FormCreate and after FormClose.
    ConversionContext* Context() const { return context_.get(); }

  private:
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
    void ShowNotice(const std::string& message) override;
    bool AskOverwrite(const std::string& question) override;

    void EndRun();
    // Empties what the run before showed of its pair.
    void ClearConvertedPanes();

    IMainView& view_;
    EscapedPrompts prompts_;
    ISettingsStore& store_;
    std::unique_ptr<ConversionContext> context_;
    bool running_ = false;
    bool closed_ = false;
    bool blocked_ = false;
    void ShowReviewTable();

    // What the Review page lists.
    ReviewTable review_;
    // What the settings keep beside the controls.
    settings::Kept kept_;
    // The file last confirmed in each dialog since the program started.
    std::string lastFile_[8];
    // The rules file of the last Convert, as read.
    std::unique_ptr<RuleSet> rules_;
};

} // namespace zv
