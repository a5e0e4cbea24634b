#include "app/folder_controller.h"

#include "app/convert_controller.h"
#include "app/pair_texts.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/paths.h"
#include "migrate/migration.h"
#include "rules/rules_file.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>

namespace zv {

// What the worker has learnt and the window's thread not yet taken over.
struct FolderController::Inbox {
    std::mutex Lock;
    FolderController* Owner = nullptr; // touched on the window's thread only
    std::vector<PairResult> Done;
    std::optional<std::size_t> Total;
    std::string Current;
    bool Finished = false;
    std::string Summary; // what the run printed on its out stream
    std::string Errors;  // and on its err stream
    WrittenReports Written;
    // True from the post until Drain clears it, so a burst of finished pairs costs one call on the
    // window's thread.
    bool Posted = false;

    // Called with Lock held: asks the window's thread for one Drain.
    void Wake(IMainView& view, const std::shared_ptr<Inbox>& self) {
        if (Posted)
            return;
        Posted = true;
        // The posted call may run late, so it holds the inbox weakly and checks Owner: once the
        // inbox is freed or disowned, it does nothing.
        view.Post([weak = std::weak_ptr<Inbox>(self)] {
            if (auto inbox = weak.lock(); inbox && inbox->Owner)
                inbox->Owner->Drain();
        });
    }
};

namespace {

FolderRow RowOf(const PairResult& r) {
    FolderRow row{NativeSeparators(r.Relative), StatusName(r.State), 0};
    if (!r.Message.empty())
        row.Status += ": " + NativeSeparators(r.Message);
    row.Warnings =
        static_cast<int>(std::count_if(r.Findings.begin(), r.Findings.end(), [](auto& f) {
            return f.Level == Finding::Severity::Warning;
        }));
    return row;
}

// The run's summary in one line: its counts and, when cancelled, the pairs
// not started; not where it put its report. The indented lines under it (skip reasons, failures)
// are left out: the results list has them. Where a run put what it wrote, as its last lines say it,
// on one line.
std::string WrittenText(const WrittenReports& w) {
    std::vector<std::string> parts;
    if (!w.Report.empty())
        parts.push_back(w.KeptEarlier ? FormatMessage(msg::KeptReport,
                                                      FormatMessage(msg::WrittenReport, w.Report))
                                      : FormatMessage(msg::WrittenReport, w.Report));
    for (const std::string& page : w.Pages)
        parts.push_back(FormatMessage(msg::WrittenPage, page));
    for (const std::string& folder : w.Backups)
        parts.push_back(FormatMessage(msg::WrittenBackups, folder));
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "   ") + part;
    return NativeSeparators(text);
}

std::string SummaryLine(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    // Where the run put what it wrote has a line of its own on the page.
    auto written = [&line] {
        for (const char* shape : {msg::WrittenReport, msg::WrittenPage, msg::WrittenBackups}) {
            const std::string_view prefix(shape, std::string_view(shape).find("%s"));
            if (line.starts_with(prefix))
                return true;
        }
        return false;
    };
    while (std::getline(in, line))
        if (!line.empty() && line[0] != ' ' && !written())
            out += (out.empty() ? "" : "; ") + line;
    return out;
}

// The run's messages about paths, without the command line's prefix.
std::string Messages(const std::string& text) {
    // Start puts the same prefix before the text of an exception; the two must stay equal, or that
    // message is dropped here.
    static const std::string prefix = "zvconvert-cli: ";
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) {
            if (!out.empty())
                out += '\n';
            out.append(line, prefix.size());
        }
    return out;
}

} // namespace

FolderController::FolderController(IMainView& view, IFolderView& folder, IWindowPrompts& prompts,
                                   ConvertController& convert)
    : view_(view), folder_(folder), prompts_(prompts), convert_(convert),
      inbox_(std::make_shared<Inbox>()) {
    inbox_->Owner = this;
}

FolderController::~FolderController() {
    // Cancel may still write to the folder view, so the views must outlive this object. Joining
    // comes before the members go, because the worker reads cancel_ through a pointer.
    Cancel();
    Join();
    inbox_->Owner = nullptr;
}

void FolderController::btnStartClick() {
    if (running_)
        Cancel();
    else
        Start();
}

void FolderController::Start() {
    const std::string source = view_.FieldText(Field::SourceFolder);
    const std::string out = view_.FieldText(Field::OutputFolder);
    inPlace_ = view_.OptionChecked(Option::InPlace);
    source_ = source;
    if (source.empty()) {
        prompts_.Error(msg::FolderMissing);
        return;
    }
    if (!inPlace_ && out.empty()) {
        prompts_.Error(msg::OutFolderMissing);
        return;
    }
    Join();
    std::shared_ptr<const RuleSet> rules;
    try {
        rules = ReadRules(view_.FieldText(Field::FolderRules));
    } catch (const std::exception& e) {
        prompts_.Error(e.what());
        return;
    }

    MigrateOptions options;
    options.Rules = rules.get();
    options.Paths = {source};
    options.Mode = inPlace_ ? MigrateOptions::Output::InPlace : MigrateOptions::Output::OutFolder;
    options.OutDir = out;
    if (view_.OptionChecked(Option::FormsAsText))
        options.FormAsText = true;
    else if (view_.OptionChecked(Option::FormsAsBinary))
        options.FormAsText = false;
    options.Preserve = view_.OptionChecked(Option::Preserve);
    options.DropUnknown = view_.OptionChecked(Option::DropUnknown);
    options.Jobs = std::max(1u, std::thread::hardware_concurrency());
    options.Quiet = true;
    options.Cancel = &cancel_;

    // A fresh inbox: a Drain still posted by the run before finds no owner.
    inbox_->Owner = nullptr;
    inbox_ = std::make_shared<Inbox>();
    inbox_->Owner = this;
    IMainView& view = view_;
    const std::shared_ptr<Inbox> inbox = inbox_;
    options.PairsFound = [&view, inbox](std::size_t total) {
        std::lock_guard lock(inbox->Lock);
        inbox->Total = total;
        inbox->Wake(view, inbox);
    };
    options.PairStarted = [&view, inbox](const std::string& relative) {
        std::lock_guard lock(inbox->Lock);
        inbox->Current = relative;
        inbox->Wake(view, inbox);
    };
    options.ReportsWritten = [inbox](const WrittenReports& written) {
        std::lock_guard lock(inbox->Lock);
        inbox->Written = written;
    };
    options.PairDone = [&view, inbox](const PairResult& result) {
        std::lock_guard lock(inbox->Lock);
        inbox->Done.push_back(result);
        inbox->Wake(view, inbox);
    };

    results_.clear();
    written_ = {};
    total_ = 0;
    cancel_ = false;
    running_ = true;
    convert_.SetBlocked(true);
    folder_.ClearFolderResults();
    folder_.ShowWritten("", false);
    folder_.SetFolderRunning(true);
    folder_.SetFolderProgress(0, 0, source);
    worker_ = std::thread([&view, inbox, rules, options = std::move(options)] {
        std::ostringstream out, err;
        try {
            RunMigration(options, out, err, false);
        } catch (const std::exception& e) {
            err << "zvconvert-cli: " << e.what() << "\n";
        }
        std::lock_guard lock(inbox->Lock);
        inbox->Finished = true;
        inbox->Summary = out.str();
        inbox->Errors = err.str();
        inbox->Wake(view, inbox);
    });
}

void FolderController::Cancel() {
    if (!running_ || cancel_)
        return;
    // Stays set until the next Start: Drain reads it to keep the cancelling text in place and to
    // hold back the final error prompt.
    cancel_ = true;
    folder_.SetFolderProgress(results_.size(), total_, msg::FolderCancelling);
}

void FolderController::Join() {
    if (worker_.joinable())
        worker_.join();
}

void FolderController::FormClose() {
    Cancel();
    Join();
    // Done here because the last Drain may never run; with Owner cleared, one that is still posted
    // does nothing.
    running_ = false;
    inbox_->Owner = nullptr;
}

void FolderController::Drain() {
    std::vector<PairResult> done;
    std::string current, summary, errors;
    bool finished = false;
    {
        std::lock_guard lock(inbox_->Lock);
        done.swap(inbox_->Done);
        if (inbox_->Total)
            total_ = *inbox_->Total;
        current = inbox_->Current;
        finished = inbox_->Finished;
        summary = inbox_->Summary;
        errors = inbox_->Errors;
        if (inbox_->Finished)
            written_ = inbox_->Written;
        inbox_->Posted = false;
    }
    for (PairResult& result : done) {
        folder_.AddFolderResult(RowOf(result));
        results_.push_back(std::move(result));
    }
    if (!finished) {
        if (!cancel_)
            folder_.SetFolderProgress(results_.size(), total_,
                                      std::to_string(results_.size()) + "/" +
                                          std::to_string(total_) + " " + NativeSeparators(current));
        return;
    }
    Join();
    running_ = false;
    folder_.SetFolderRunning(false);
    folder_.SetFolderProgress(results_.size(), total_, NativeSeparators(SummaryLine(summary)));
    folder_.ShowWritten(WrittenText(written_), !written_.Pages.empty());
    convert_.SetBlocked(false);
    // A folder that does not exist, or one that held no pair: the run's own
    // words, which no result row carries.
    if (const std::string messages = Messages(errors);
        !messages.empty() && results_.empty() && !cancel_)
        prompts_.Error(messages);
}

void FolderController::btnOpenPageClick() {
    if (!running_ && !written_.Pages.empty())
        folder_.OpenDocument(written_.Pages.front());
}

void FolderController::lvFolderDblClick(std::size_t row) {
    if (row >= results_.size())
        return;
    const PairResult& result = results_[row];
    // The path boxes name the pair shown, so that Convert takes it and not
    // the pair shown before; its ancestor was searched.
    view_.SetFieldText(Field::Source, NativeSeparators(result.SourceUnit));
    view_.SetFieldText(Field::Dest, NativeSeparators(result.DestUnit));
    view_.SetFieldText(Field::Ancestor, "");
    convert_.ShowPair(LoadPairTexts(result, inPlace_, source_), result.Findings, result.SourceUnit);
}

} // namespace zv
