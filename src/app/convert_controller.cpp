/*
 * Turns the window's events into work on the conversion context and the review table, and pushes
 * the results back through the view. The run receives this object as its window, so its status,
 * pane and prompt calls come back through the short overrides at the end. FormCreate has to come
 * first, because a conversion needs the context it makes; running_ and blocked_ also hold a
 * conversion back. Whatever changes the findings, filter or order of review_ then calls
 * ShowReviewTable, which redraws the page from the table.
 */
#include "app/convert_controller.h"

#include "app/file_choice.h"
#include "app/memo_lines.h"
#include "app/settings_store.h"
#include "app/window_settings.h"
#include "base/errors.h"
#include "base/messages.h"
#include "core/run.h"
#include "rules/rules_file.h"

#include <exception>

namespace zv {

std::unique_ptr<RuleSet> ReadRules(const std::string& path) {
    if (path.empty())
        return nullptr;
    return std::make_unique<RuleSet>(ReadRulesFile(path));
}

ConvertController::ConvertController(IMainView& view, IWindowPrompts& prompts,
                                     ISettingsStore& store)
    : view_(view), prompts_(prompts), store_(store) {}

ConvertController::~ConvertController() {
    // The tree pane refers to the context's nodes.
    if (context_)
        view_.ShowTree(nullptr);
}

void ConvertController::FormCreate() {
    context_ = std::make_unique<ConversionContext>();
    try {
        settings::Load(store_, view_, kept_);
    } catch (const std::exception& e) {
        prompts_.Failure(e.what());
    }
    // Runs whether or not the load succeeded, so the table starts from what the controls and kept_
    // hold now.
    review_.SetShowNotes(view_.OptionChecked(Option::ShowNotes));
    review_.SetKind(kept_.ReviewKind);
    review_.SetSearch(view_.FieldText(Field::ReviewSearch));
    ShowReviewTable();
}

void ConvertController::FormClose() {
    if (closed_)
        return;
    // Set before the work, so a second call returns at once even if a prompt below is still open.
    closed_ = true;
    // The tree pane is emptied before the nodes it shows are freed. The destructor then finds no
    // context and leaves the view alone.
    view_.ShowTree(nullptr);
    context_.reset();
    try {
        // The table holds the current kind filter, so it is copied into kept_ before Save writes
        // that.
        kept_.ReviewKind = review_.Kind();
        settings::Save(store_, view_, kept_);
    } catch (const std::exception& e) {
        prompts_.Failure(e.what());
    }
}

void ConvertController::btnConvertClick() {
    if (!context_ || running_ || blocked_)
        return;
    running_ = true;
    view_.RunStarted();
    // The ancestor is the one typed on the Review page, or else searched.
    context_->FAncestorDfmName = view_.FieldText(Field::Ancestor);
    // A rules file that does not read converts nothing.
    context_->Rules = nullptr;
    try {
        // The assignment frees the rule set of the run before. The context holds only a plain
        // pointer to it, which is why that pointer was cleared first.
        rules_ = ReadRules(view_.FieldText(Field::Rules));
    } catch (const std::exception& e) {
        // A failed read leaves the earlier set in rules_, so it is dropped here. This path does
        // not go through EndRun: the flag and the view are reset by hand, and the Review page
        // keeps its list.
        rules_.reset();
        running_ = false;
        view_.RunEnded();
        prompts_.Error(e.what());
        return;
    }
    context_->Rules = rules_.get();
    RunOutcome outcome = RunOutcome::Refused;
    // Shown once the handler is left: a run that ran out of memory has
    // freed it by then.
    std::exception_ptr failure;
    try {
        // The qualified name is needed: inside this method the plain one finds the method itself.
        outcome = ::zv::btnConvertClick(*context_, *this);
        if (rules_ && outcome == RunOutcome::Converted) {
            // Added before EndRun, which copies the context's findings into the table; anything
            // added later would not be listed.
            for (const Finding& f : RuleTargetWarnings(*rules_))
                context_->Review.Add(f);
            for (const Finding& f : StaleRules(*rules_, context_->RuleHits))
                context_->Review.Add(f);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The tree as far as the run got; the destination panes show nothing
        // of this pair or of the one before.
        view_.ShowTree(&context_->Tree);
        view_.ShowLines(Pane::DestDfm, {});
        view_.ShowLines(Pane::DestPas, {});
        EndRun();
        // Comes after EndRun, so the window is already out of its running state while the message
        // is open.
        prompts_.Failure(FailureText(failure));
        return;
    }
    // The panes are cleared before the review is refilled, and the error follows last. A refused
    // run skips both steps and only passes through EndRun.
    if (outcome == RunOutcome::NoSourceUnit)
        ClearConvertedPanes();
    EndRun();
    if (outcome == RunOutcome::NoSourceUnit)
        prompts_.Error(FormatMessage(msg::SourceUnitMissing, context_->FSrcPasName));
}

void ConvertController::ClearConvertedPanes() {
    view_.ShowTree(nullptr);
    // SrcDfm is not in the list, so the source form stays on show.
    for (Pane pane : {Pane::SrcPas, Pane::NodeLines, Pane::DestDfm, Pane::DestPas})
        view_.ShowLines(pane, {});
}

void ConvertController::EndRun() {
    running_ = false;
    const auto& findings = context_->Review.Findings();
    // The table gets its own copy of the findings, taken from the context's list as it stands at
    // the end of the run.
    review_.SetFindings({findings.begin(), findings.end()}, context_->FSrcPasName);
    ShowReviewTable();
    view_.RunEnded();
}

void ConvertController::ShowReviewTable() {
    std::vector<std::string> kinds;
    // The list and the selected index are sent together, so the position the view later reports
    // can be looked up in review_.Kinds().
    for (const ReviewTable::KindEntry& k : review_.Kinds())
        kinds.push_back(k.Text);
    view_.ShowKinds(kinds, review_.KindIndex());
    view_.ShowReview(review_.Rows());
    view_.SetReviewCaption(review_.Caption());
}

void ConvertController::chkNotesClick() {
    review_.SetShowNotes(view_.OptionChecked(Option::ShowNotes));
    ShowReviewTable();
}

void ConvertController::cbKindChange() {
    const std::size_t chosen = view_.ChosenKind();
    // With three kinds, positions 0 to 2 are accepted and 3 or more is ignored. Picking the kind
    // already in force does nothing.
    if (chosen >= review_.Kinds().size() || review_.Kinds()[chosen].Id == review_.Kind())
        return;
    review_.SetKind(review_.Kinds()[chosen].Id);
    ShowReviewTable();
}

void ConvertController::SearchEditChange() {
    review_.SetSearch(view_.FieldText(Field::ReviewSearch));
    ShowReviewTable();
}

void ConvertController::lvReviewColumnClick(ReviewColumn column) {
    review_.SortBy(column);
    ShowReviewTable();
}

void ConvertController::ShowPair(const PairTexts& texts, const std::vector<Finding>& findings,
                                 const std::string& sourceUnit) {
    // The tree and node panes belong to a run of the context, not to this pair, so both are
    // emptied.
    view_.ShowTree(nullptr);
    view_.ShowLines(Pane::SrcDfm, texts.SrcDfm);
    view_.ShowLines(Pane::SrcPas, texts.SrcPas);
    view_.ShowLines(Pane::NodeLines, {});
    view_.ShowLines(Pane::DestDfm, texts.DestDfm);
    view_.ShowLines(Pane::DestPas, texts.DestPas);
    review_.SetFindings(findings, sourceUnit);
    ShowReviewTable();
    view_.ShowPage(Page::Review);
}

void ConvertController::BrowseClick(Field field) {
    // Indexed by the field's enum value, which must stay below the array's size of 8.
    std::string& last = lastFile_[static_cast<int>(field)];
    const FileDialogSpec dialog = FileDialogFor(field, view_.FieldText(field), last);
    // Without a choice, both the box and the remembered file stay as they were.
    if (std::optional<std::string> chosen = prompts_.ChooseFile(dialog)) {
        last = *chosen;
        view_.SetFieldText(field, *chosen);
    }
}

void ConvertController::tvZVChange(const TreeNode* node) {
    if (node)
        view_.ShowLines(Pane::NodeLines, node->Lines);
}

void ConvertController::lvReviewDblClick(std::size_t row) {
    const Finding* finding = review_.At(row);
    if (!context_ || !finding)
        return;
    // The rules file's own findings: no pane shows that file.
    if (rules_ && finding->File == rules_->Path)
        return;
    view_.ShowPage(Page::Original);
    // Any file other than the unit is taken to be the form, which is why findings of the rules
    // file return earlier.
    view_.GoToLine(finding->File == review_.Unit() ? Pane::SrcPas : Pane::SrcDfm, finding->Line);
}

void ConvertController::SetStatus(const std::string& text) {
    view_.SetStatus(text);
}

void ConvertController::SetProgress(int position) {
    view_.SetProgress(position);
}

void ConvertController::ShowInMemo(const StringList& list, Pane pane) {
    view_.ShowLines(pane, MemoLines(list));
}

void ConvertController::ScrollToTop(Pane pane) {
    view_.ScrollToTop(pane);
}

void ConvertController::ClearPane(Pane pane) {
    view_.ShowLines(pane, {});
}

void ConvertController::ClearTreePane() {
    view_.ShowTree(nullptr);
}

void ConvertController::ExpandTree(const ComponentTree& tree) {
    view_.ShowTree(&tree);
}

void ConvertController::ShowConversionPage() {
    view_.ShowPage(Page::Conversion);
}

void ConvertController::SetConvertEnabled(bool enabled) {
    view_.SetConvertEnabled(enabled);
}

std::string ConvertController::SourceText() const {
    return view_.FieldText(Field::Source);
}

std::string ConvertController::DestText() const {
    return view_.FieldText(Field::Dest);
}

bool ConvertController::SaveDfmAsText() const {
    return view_.OptionChecked(Option::DfmAsText);
}

void ConvertController::ShowError(const std::string& message) {
    prompts_.Error(message);
}

void ConvertController::ShowNotice(const std::string& message) {
    prompts_.Notice(message);
}

// The answer goes back to the run, while the question is shown through the escaping prompts_.
bool ConvertController::AskOverwrite(const std::string& question) {
    return prompts_.Warning(question);
}

} // namespace zv
