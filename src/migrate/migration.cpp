#include "migrate/migration.h"

#include "base/commit_journal.h"
#include "base/control_escape.h"
#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/os_file.h"
#include "base/output_file.h"
#include "base/run_lock.h"
#include "base/utf8_path.h"
#include "inherit/ancestor_index.h"
#include "migrate/ancestor_users.h"
#include "migrate/backup_folder.h"
#include "migrate/earlier_run_check.h"
#include "migrate/html_report.h"
#include "migrate/migrate_report.h"
#include "migrate/out_folder_check.h"
#include "migrate/pair_classification.h"
#include "migrate/pair_conversion.h"
#include "migrate/pair_discovery.h"
#include "migrate/report_file.h"
#include "migrate/review_summary.h"
#include "migrate/spill_file.h"
#include "rules/rules_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace zv {

namespace {

constexpr const char* ReportName = "report.json";
constexpr const char* BesideTreeReportName = "zvconvert-report.json";

// Pairs a worker stages before it makes them durable and commits them: enough
// for the disk to take many files at once, few enough that a kill or an
// interrupt finds little work unfinished. Staged files stay open until then,
// up to four a pair, so all workers together keep at most about 256 open.
std::size_t PairsPerCommit(unsigned jobs) {
    return std::clamp<std::size_t>(256 / (4 * std::size_t{jobs}), 1, 32);
}

// A batch is committed early once its results hold this much: real reports
// carry hundreds of findings each, and a full batch of them would cost more
// memory than the pair under way.
constexpr std::size_t HeldPerCommit = 1 << 20;

// About what a staged pair's result holds until its batch is committed.
std::size_t ResultBytes(const PairResult& result) {
    std::size_t bytes = sizeof result + result.Message.size() + result.Diff.size();
    for (const Finding& finding : result.Findings)
        bytes += sizeof finding + finding.File.size() + finding.Component.size() +
                 finding.Class.size() + finding.Message.size();
    for (const std::string& text : result.SourceTexts)
        bytes += sizeof text + text.size();
    return bytes;
}

// The first bytes of a file; empty when it cannot be read.
std::string ReadFileHead(const std::string& path, std::size_t size) {
    std::string head(size, '\0');
    os::File file = os::File::OpenRead(path);
    const long long n = file.Valid() ? file.Read(head.data(), size) : 0;
    head.resize(static_cast<std::size_t>(std::max(n, 0LL)));
    return head;
}

std::string StringsJson(const std::vector<std::string>& texts) {
    return nlohmann::json(texts).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes the results as the workers finish them and hands them on strictly in
// the pairs' order, each once, then drops them: what is printed and written
// does not depend on the number of threads, and memory does not grow with
// the number of pairs.
class OrderedOutput {
  public:
    OrderedOutput(const MigrateOptions& options, ReportFile& report,
                  std::vector<std::unique_ptr<ReportFile>>& pages, std::size_t total,
                  std::ostream& out, std::ostream& err, bool progressInPlace)
        : options_(options), report_(report), pages_(pages), total_(total), out_(out), err_(err),
          progressInPlace_(progressInPlace && !options.Quiet) {
        // Each pair is serialised when it is done and written on, so the
        // report is never held in memory as a whole.
        if (report_.Wanted())
            report_.Append("{\n\"version\": " + std::to_string(ReportVersion) +
                           ",\n\"pairs\": [\n");
    }

    void Finished(std::size_t index, PairResult result) noexcept {
        try {
            Take(index, Prepare(std::move(result)));
        } catch (...) {
            // Printing failed (memory, a stream's exception): the pair's
            // files are already whole, and the run goes on.
        }
    }

    // Pairs never started (an interrupted run) leave gaps: what came after
    // them is handed on now.
    void Flush() {
        std::lock_guard lock(mutex_);
        for (auto& [index, result] : pending_)
            Retire(result);
        pending_.clear();
    }

    void Finish(const std::vector<std::string>& walkFailures, std::size_t notStarted,
                BackupFolders* backups) {
        if (progressInPlace_ && done_ > 0) {
            WriteControlSequence(err_, "\r\x1b[K");
            err_ << std::flush;
        }
        // The rules file's own findings: what it names that Zorvane 3 lacks,
        // and the rules that applied nowhere.
        std::vector<Finding> ruleFindings;
        if (options_.Rules) {
            ruleFindings = RuleTargetWarnings(*options_.Rules);
            for (Finding& f : StaleRules(*options_.Rules, hits_))
                ruleFindings.push_back(std::move(f));
        }
        if (!options_.Quiet) {
            review_.CopyTo(out_);
            out_ << kinds_.Text(MostWarningsListed);
            for (Finding f : ruleFindings) {
                f.File = Shown(f.File);
                out_ << FormatFinding(f) << "\n";
            }
        }
        out_ << Shown(summary_.Text()) << kinds_.RemedyText();
        if (notStarted > 0)
            out_ << NotStartedText(notStarted) << "\n";
        out_ << std::flush;
        // A run that wrote no pair leaves the reports of an earlier one where
        // they are, rather than replace them with its own.
        WrittenReports where;
        const bool wroteNothing =
            options_.Mode != MigrateOptions::Output::DryRun && summary_.Converted == 0;
        auto kept = [&](const ReportFile& file) {
            return wroteNothing && os::Status(file.Path()).Exists;
        };
        if (report_.Wanted() && kept(report_)) {
            where.KeptEarlier = true;
            where.Report = report_.Path();
            for (const auto& page : pages_)
                if (os::Status(page->Path()).Exists)
                    where.Pages.push_back(page->Path());
            Written(where, backups);
            return;
        }
        // The report and its pages are written out together, then flushed.
        std::vector<ReportFile*> written;
        if (report_.Wanted()) {
            report_.Complete(
                "\n],\n\"walk_failures\": " + StringsJson(walkFailures) +
                (options_.Rules ? ",\n\"rules\": " + RulesJson(*options_.Rules, hits_, ruleFindings)
                                : std::string()) +
                ",\n\"summary\": " + SummaryJson(summary_, kinds_, notStarted) + "\n}\n");
            written.push_back(&report_);
        }
        if (!pages_.empty()) {
            const std::string head = html_.Head(
                summary_, kinds_, walkFailures, notStarted,
                options_.Rules ? HtmlReport::RulesSection(*options_.Rules, hits_, ruleFindings)
                               : std::string());
            for (const auto& page : pages_) {
                page->Fill(head, html_.Body(), HtmlReport::Tail());
                written.push_back(page.get());
            }
        }
        if (!written.empty())
            ReportFile::PlaceTogether(written);
        for (const ReportFile* file : written)
            (file == &report_ ? where.Report : where.Pages.emplace_back()) = file->Path();
        Written(where, backups);
    }

    bool AnyFailed() const { return summary_.Failed > 0; }

  private:
    // The last lines: where the report, its pages and the backups are.
    void Written(WrittenReports& where, BackupFolders* backups) {
        if (backups)
            where.Backups = backups->Made();
        if (!where.Report.empty())
            out_ << Shown(FormatMessage(where.KeptEarlier ? msg::KeptReport : msg::WrittenReport,
                                        where.KeptEarlier
                                            ? FormatMessage(msg::WrittenReport, where.Report)
                                            : where.Report))
                 << "\n";
        for (const std::string& page : where.Pages)
            out_ << Shown(FormatMessage(msg::WrittenPage, page)) << "\n";
        for (const std::string& folder : where.Backups)
            out_ << Shown(FormatMessage(msg::WrittenBackups, folder)) << "\n";
        out_ << std::flush;
        if (options_.ReportsWritten)
            options_.ReportsWritten(where);
    }

    std::string Shown(std::string line) const {
        return options_.ShowPaths ? options_.ShowPaths(line) : line;
    }

    // A result with what only depends on it made ready on the worker's
    // thread, so that the workers wait on each other only to hand it on.
    struct Prepared {
        PairResult Result;
        std::vector<const FindingKind*> Kinds;
        std::string ReviewLines;
        std::string Json;
        std::optional<HtmlReport::Entry> Page;
    };

    Prepared Prepare(PairResult r) const {
        Prepared p;
        p.Kinds = KindsOf(r.Findings);
        // The review list is printed only without --quiet. Its lines are
        // written as FormatFinding writes them, each file shown once.
        const std::string* file = nullptr;
        std::string shown;
        for (const Finding& f : r.Findings)
            if (!options_.Quiet && (options_.Notes || f.Level == Finding::Severity::Warning)) {
                if (!file || *file != f.File) {
                    file = &f.File;
                    shown = Shown(f.File);
                }
                p.ReviewLines += shown;
                p.ReviewLines += '(';
                p.ReviewLines += std::to_string(f.Line);
                p.ReviewLines +=
                    f.Level == Finding::Severity::Warning ? "): Warning: " : "): Note: ";
                p.ReviewLines += f.Message;
                p.ReviewLines += '\n';
            }
        if (report_.Wanted())
            p.Json = PairJson(r, p.Kinds);
        if (!pages_.empty())
            p.Page = HtmlReport::Prepare(r, p.Kinds);
        p.Result = std::move(r);
        return p;
    }

    void Take(std::size_t index, Prepared result) {
        std::lock_guard lock(mutex_);
        ++done_;
        if (progressInPlace_) {
            err_ << "\r[" << done_ << "/" << total_ << "] " << Shown(result.Result.Relative);
            WriteControlSequence(err_, "\x1b[K");
            err_ << std::flush;
        }
        pending_.emplace(index, std::move(result));
        for (auto it = pending_.begin(); it != pending_.end() && it->first == next_;
             it = pending_.erase(it), ++next_)
            Retire(it->second);
    }

    void Retire(Prepared& p) {
        const PairResult& r = p.Result;
        summary_.Add(r);
        AddHits(hits_, r.RuleHits);
        if (options_.PairDone)
            options_.PairDone(r);
        std::string line;
        if (r.State == PairResult::Status::Failed)
            line = "failed " + r.Relative + ": " + r.Message;
        else if (!options_.Quiet && !progressInPlace_)
            line = StatusName(r.State) + (" " + r.Relative) +
                   (r.Message.empty() ? "" : " (" + r.Message + ")");
        if (!line.empty()) {
            if (progressInPlace_)
                WriteControlSequence(err_, "\r\x1b[K");
            err_ << Shown(line) << "\n" << std::flush;
        }
        if (!r.Diff.empty())
            out_ << r.Diff << std::flush;
        kinds_.Add(r.Relative, r.Findings, p.Kinds);
        if (!p.ReviewLines.empty())
            review_.Append(p.ReviewLines);
        if (p.Page)
            html_.Add(std::move(*p.Page), retired_);
        if (report_.Wanted()) {
            if (retired_++ > 0)
                report_.Append(",\n");
            report_.Append(p.Json);
        }
    }

    const MigrateOptions& options_;
    ReportFile& report_;
    std::vector<std::unique_ptr<ReportFile>>& pages_;
    HtmlReport html_;
    std::size_t retired_ = 0;
    std::mutex mutex_;
    std::size_t total_;
    // Results finished ahead of an earlier pair, until that one is done.
    std::map<std::size_t, Prepared> pending_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    std::ostream& out_;
    std::ostream& err_;
    bool progressInPlace_;
    MigrationSummary summary_;
    ReviewSummary kinds_;
    RuleHits hits_;
    SpillFile review_;
};

// The folders a run writes under: the searched folders (a file's own folder)
// in place, the output folder otherwise; none for a dry run.
std::vector<std::string> WrittenRoots(const MigrateOptions& options) {
    std::vector<std::string> roots;
    if (options.Mode == MigrateOptions::Output::OutFolder) {
        std::error_code ec;
        std::filesystem::create_directories(Utf8Path(options.OutDir), ec);
        roots.push_back(options.OutDir);
    } else if (options.Mode == MigrateOptions::Output::InPlace) {
        for (const std::string& path : options.Paths) {
            std::error_code ec;
            const auto p = Utf8Path(path);
            if (std::filesystem::is_directory(p, ec))
                roots.push_back(path);
            else if (std::filesystem::exists(p, ec))
                roots.push_back(PathUtf8(p.parent_path().empty() ? "." : p.parent_path()));
        }
    }
    return roots;
}

// Runs work on each of up to jobs threads, no more than tasks, and waits for
// them; with one, on this thread. A thread the system cannot start is done
// without: those started share the work, or this thread does it all.
template <typename Work> void RunOnThreads(unsigned jobs, std::size_t tasks, const Work& work) {
    if (jobs <= 1 || tasks <= 1) {
        work();
        return;
    }
    std::vector<std::jthread> threads;
    for (unsigned j = 0; j < jobs && j < tasks; ++j) {
        try {
            threads.emplace_back(work);
        } catch (const std::exception&) {
            break;
        }
    }
    if (threads.empty())
        work();
}

// Runs work(i) for every i below count on up to jobs threads; the first
// failure is thrown again once all are done. With more than one job, the
// calling thread only waits: a new thread starts on its maker's core, and a
// maker that works on keeps it there, where a maker that sleeps lets the
// threads spread over the cores.
template <typename Work> void ForEachOnThreads(std::size_t count, unsigned jobs, Work work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto run = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    RunOnThreads(jobs, count, run);
    if (failure)
        std::rethrow_exception(failure);
}

// Every form of the trees, for descendants: a form converted by an earlier
// run is read from its original in the backups, since descendants are
// always converted against the original; without one, it cannot serve. The
// forms are read on the run's threads and added in the pairs' order; only
// those that turn out to be ancestors are parsed.
// The classes scanned go into known, by the pairs' positions, for each pair
// to classify its form without scanning it again.
FormIndex IndexForms(const Discovery& found, unsigned jobs, bool keepUnits, bool inPlace,
                     std::vector<KnownClasses>& known) {
    known.assign(found.Pairs.size(), {});
    std::vector<std::size_t> pairs;
    for (std::size_t i = 0; i < found.Pairs.size(); ++i)
        if (found.Pairs[i].Skip.empty())
            pairs.push_back(i);
    std::vector<std::optional<UnparsedForm>> forms(pairs.size());
    ForEachOnThreads(pairs.size(), jobs, [&](std::size_t i) {
        const FormPair& pair = found.Pairs[pairs[i]];
        // Kept units are what preserving reads an ancestor's handlers from,
        // as they were before this run replaced any of them.
        FormSource source{pair.DfmPath(), {}, {}, keepUnits};
        std::string bytes;
        try {
            bytes = ReadFileBytes(pair.DfmPath());
        } catch (const Error&) {
            return;
        }
        const FormClasses classes = ScanFormClasses(bytes);
        known[pairs[i]] = KnownClasses::Of(bytes, classes);
        if (classes.Zorvane3Report && !classes.Zorvane1Report && !classes.Zorvane1Parts) {
            source.ReadFrom = BackupFolders::FindOriginal(pair.DfmPath(), pair.Root);
            if (source.ReadFrom.empty())
                source.Unavailable = FormatMessage(msg::AncestorOriginalMissing, pair.DfmPath());
        }
        forms[i] = source.ReadFrom.empty() ? FormIndex::ReadUnparsed(source, std::move(bytes))
                                           : FormIndex::ReadUnparsed(source);
        // Ancestors are known only once every unit is read; the few there
        // are get read again below, before any pair is converted.
        if (forms[i])
            forms[i]->Drop();
    });
    FormIndex index;
    index.SetSourcesReplaced(inPlace);
    for (std::optional<UnparsedForm>& form : forms)
        if (form)
            index.Add(std::move(*form));
    const std::vector<std::size_t> readAgain = index.KeepAncestorCandidates();
    ForEachOnThreads(readAgain.size(), jobs, [&](std::size_t i) { index.ReadAgain(readAgain[i]); });
    return index;
}

// Where a run keeps its report when --report names no file: in the output
// folder, in the run's backup folder, or else beside the tree; a dry run
// writes none.
std::string DefaultReport(const MigrateOptions& options, std::optional<BackupFolders>& backups) {
    if (options.Mode == MigrateOptions::Output::OutFolder) {
        std::error_code ec;
        std::filesystem::create_directories(Utf8Path(options.OutDir), ec);
        return PathUtf8(Utf8Path(options.OutDir) / ReportName);
    }
    if (options.Mode != MigrateOptions::Output::InPlace)
        return {};
    // The folder the first PATH's pairs are kept under, as discovery names
    // it; a PATH that does not exist gets no folder made for it.
    std::error_code ec;
    const auto first = std::find_if(options.Paths.begin(), options.Paths.end(), [&](const auto& p) {
        return std::filesystem::exists(Utf8Path(p), ec);
    });
    if (first == options.Paths.end())
        return {};
    std::string root = *first;
    if (!std::filesystem::is_directory(Utf8Path(root), ec))
        root = PathUtf8(Utf8Path(root).parent_path());
    if (!root.empty() && root.back() != '/')
        root += '/';
    if (backups)
        return backups->Folder(root) + ReportName;
    return root + BesideTreeReportName;
}

// The page for people beside a JSON report: X.json gives X.html. A report
// written into a device or FIFO has no folder of its own to keep one in.
std::string BesidePage(const std::string& report) {
    if (report.empty())
        return {};
    try {
        if (ResolveOutput(report).WriteInto)
            return {};
    } catch (const Error&) {
        // A folder: the report itself says why it cannot be made.
    }
    const std::size_t dot = report.rfind('.');
    const std::size_t slash = report.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        report.substr(dot) == ".json")
        return report.substr(0, dot) + ".html";
    return report + ".html";
}

} // namespace

int RunMigration(const MigrateOptions& options, std::ostream& out, std::ostream& err,
                 bool progressInPlace) {
    auto shown = [&](const std::string& line) {
        return options.ShowPaths ? options.ShowPaths(line) : line;
    };
    if (options.Mode == MigrateOptions::Output::OutFolder) {
        const std::string refusal = RefuseOutFolder(options.OutDir, options.Paths);
        if (!refusal.empty()) {
            err << "zvconvert-cli: " << shown(refusal) << "\n";
            return MigrateBadUsage;
        }
    }
    // A report must not take the place of a file the run reads or writes.
    const std::string outDir =
        options.Mode == MigrateOptions::Output::OutFolder ? options.OutDir : std::string();
    std::string refusal;
    for (const std::string& page :
         {options.ReportFile, BesidePage(options.ReportFile), options.HtmlFile})
        if (!page.empty() && refusal.empty())
            refusal = RefuseReportFile(page, options.Paths, outDir);
    if (refusal.empty() && !options.HtmlFile.empty() && !options.ReportFile.empty() &&
        SameOutputFile(options.HtmlFile, options.ReportFile))
        refusal = FormatMessage(msg::ReportNamedTwice, options.HtmlFile);
    if (!refusal.empty()) {
        err << "zvconvert-cli: " << shown(refusal) << "\n";
        return MigrateBadUsage;
    }
    // The pairs an --out run writes are known before its folder is made, so
    // that two of them bound for one file are refused with nothing written.
    // Its sources are no folder it writes, so nothing there is to recover.
    std::vector<std::string> skip;
    if (options.Mode == MigrateOptions::Output::OutFolder)
        skip.push_back(options.OutDir);
    std::optional<Discovery> early;
    if (options.Mode == MigrateOptions::Output::OutFolder) {
        early = DiscoverPairs(options.Paths, skip, options.FollowLinks);
        if (const std::string shared = RefuseSharedDestinations(early->Pairs, options.OutDir);
            !shared.empty()) {
            err << "zvconvert-cli: " << shown(shared) << "\n";
            return MigrateBadUsage;
        }
    }
    std::optional<BackupFolders> backups;
    if (options.Mode == MigrateOptions::Output::InPlace && options.Backup)
        backups.emplace();
    std::optional<ReportFile> report;
    std::vector<std::unique_ptr<ReportFile>> pages;
    try {
        report.emplace(options.ReportFile);
        const std::string beside = BesidePage(options.ReportFile);
        if (!beside.empty())
            pages.push_back(std::make_unique<ReportFile>(beside));
        if (!options.HtmlFile.empty() && options.HtmlFile != beside)
            pages.push_back(std::make_unique<ReportFile>(options.HtmlFile));
    } catch (const Error& e) {
        err << "zvconvert-cli: " << shown(e.what()) << "\n";
        return MigrateBadUsage;
    }

    // One run at a time on a tree; then whatever a killed run left half done
    // is finished or rolled back before the pairs are looked for.
    const std::vector<std::string> roots = WrittenRoots(options);
    const RunLock lock(
        roots,
        [&](const std::string& folder) {
            err << "zvconvert-cli: " << shown(FormatMessage(msg::WaitingForRun, folder)) << "\n"
                << std::flush;
        },
        options.Cancel);
    if (!lock.Held())
        return MigrateInterrupted;
    std::vector<std::string> recovered;
    for (const std::string& root : roots)
        RecoverTree(root, recovered);
    for (const auto& message : recovered)
        err << "zvconvert-cli: " << shown(message) << "\n";
    if (options.ReportFile.empty()) {
        try {
            const std::string place = DefaultReport(options, backups);
            report.reset();
            report.emplace(place, true);
            if (backups)
                report->HideAs(*backups);
            if (const std::string page = BesidePage(place);
                !page.empty() && page != options.HtmlFile) {
                pages.push_back(std::make_unique<ReportFile>(page, true));
                if (backups)
                    pages.back()->HideAs(*backups);
            }
        } catch (const Error& e) {
            // The run goes on without the report it would have kept.
            err << "zvconvert-cli: " << shown(e.what()) << "\n";
        }
    }

    const Discovery found =
        early ? std::move(*early) : DiscoverPairs(options.Paths, skip, options.FollowLinks);
    for (const auto& message : found.Messages)
        err << "zvconvert-cli: " << shown(message) << "\n";
    // Most likely a wrong path: say where the run looked.
    if (found.Pairs.empty() && !found.Failed)
        err << "zvconvert-cli: " << shown(NoPairsFound(options.Paths)) << "\n";
    // A second run into the same folder would only fail pair by pair.
    if (HoldsEarlierRun(options, found)) {
        err << "zvconvert-cli: " << shown(FormatMessage(msg::EarlierRun, options.OutDir)) << "\n";
        return MigrateBadUsage;
    }
    if (options.PairsFound)
        options.PairsFound(found.Pairs.size());

    // Descendant forms: every form of the trees read once into an index the
    // workers share read-only, and ancestors taken before their descendants.
    std::vector<std::string> formPaths;
    for (const auto& pair : found.Pairs)
        formPaths.push_back(pair.DfmPath());
    // Only a tree with descendants pays for the index, which holds every
    // form: without one, memory stays flat however many pairs there are.
    const bool descendants = std::any_of(found.Pairs.begin(), found.Pairs.end(), [](const auto& p) {
        return p.Skip.empty() && OpensAsDescendant(ReadFileHead(p.DfmPath(), 64));
    });
    const unsigned jobs = std::max(1u, options.Jobs);
    std::vector<KnownClasses> known;
    const FormIndex index = descendants
                                ? IndexForms(found, jobs, options.Preserve,
                                             options.Mode == MigrateOptions::Output::InPlace, known)
                                : FormIndex();
    std::vector<std::size_t> order;
    try {
        if (descendants)
            order = AncestorsFirst(index, formPaths);
    } catch (const Error&) {
        // A cycle: each pair of it fails with the message on its own.
    }
    if (order.size() != formPaths.size()) {
        order.resize(formPaths.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
    }

    std::optional<AncestorUsers> users;
    if (descendants)
        users.emplace(index, formPaths);
    OrderedOutput output(options, *report, pages, found.Pairs.size(), out, err, progressInPlace);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> started{0};
    auto cancelled = [&] { return options.Cancel && options.Cancel->load(); };
    // Each worker stages a batch of pairs before it commits them, so that the
    // disk takes their flushes in one round; the pairs under way when the
    // run is interrupted are committed too.
    const std::size_t pairsPerCommit = PairsPerCommit(jobs);
    // What stopped a worker (no memory left to hold a pair): the run ends
    // with it once the others are done.
    std::exception_ptr stopped;
    std::mutex stoppedMutex;
    auto pairs = [&] {
        std::vector<StagedPair> batch;
        std::vector<std::size_t> indexes;
        std::size_t held = 0;
        auto commit = [&] {
            CommitPairs(batch, backups ? &*backups : nullptr);
            for (std::size_t k = 0; k < batch.size(); ++k)
                output.Finished(indexes[k], std::move(batch[k].Result));
            batch.clear();
            indexes.clear();
            held = 0;
        };
        for (std::size_t n; !cancelled() && (n = next++) < order.size();) {
            ++started;
            const std::size_t i = order[n];
            if (options.PairStarted)
                options.PairStarted(found.Pairs[i].Relative());
            batch.push_back(StagePair(found.Pairs[i], options, descendants ? &index : nullptr,
                                      backups ? &*backups : nullptr,
                                      known.empty() ? nullptr : &known[i]));
            if (users)
                users->Done(i);
            indexes.push_back(i);
            held += ResultBytes(batch.back().Result);
            if (batch.size() >= pairsPerCommit || held >= HeldPerCommit)
                commit();
        }
        commit();
    };
    auto work = [&]() noexcept {
        try {
            pairs();
        } catch (...) {
            const std::lock_guard lock(stoppedMutex);
            if (!stopped)
                stopped = std::current_exception();
        }
    };
    RunOnThreads(jobs, found.Pairs.size(), work);
    if (stopped)
        std::rethrow_exception(stopped);
    const std::size_t notStarted = order.size() - std::min(order.size(), started.load());
    output.Flush();
    try {
        output.Finish(found.Failures, notStarted, backups ? &*backups : nullptr);
    } catch (const Error& e) {
        err << "zvconvert-cli: " << shown(e.what()) << "\n";
        return MigrateSomeFailed;
    }
    if (notStarted > 0 || cancelled())
        return MigrateInterrupted;
    return found.Failed || found.Pairs.empty() || output.AnyFailed() ? MigrateSomeFailed
                                                                     : MigrateAllDone;
}

} // namespace zv
