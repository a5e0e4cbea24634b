#include "migrate/migration.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/utf8_path.h"
#include "inherit/ancestor_index.h"
#include "migrate/migrate_report.h"
#include "migrate/pair_classification.h"
#include "migrate/pair_conversion.h"
#include "migrate/pair_discovery.h"
#include "migrate/spill_file.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace zv {

namespace {

// The first bytes of a file; empty when it cannot be read.
std::string ReadFileHead(const std::string& path, std::size_t size) {
    std::string head(size, '\0');
    std::ifstream in(Utf8Path(path), std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(size));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// Takes the results as the workers finish them and hands them on strictly in
// the pairs' order, each once, then drops them: what is printed and written
// does not depend on the number of threads, and memory does not grow with
// the number of pairs.
class OrderedOutput {
  public:
    OrderedOutput(const MigrateOptions& options, std::size_t total, std::ostream& out,
                  std::ostream& err, bool progressInPlace)
        : options_(options), total_(total), out_(out), err_(err),
          progressInPlace_(progressInPlace && !options.Quiet) {}

    void Finished(std::size_t index, PairResult result) {
        std::lock_guard lock(mutex_);
        ++done_;
        if (progressInPlace_)
            err_ << "\r[" << done_ << "/" << total_ << "] " << result.Relative << "\x1b[K"
                 << std::flush;
        pending_.emplace(index, std::move(result));
        for (auto it = pending_.begin(); it != pending_.end() && it->first == next_;
             it = pending_.erase(it), ++next_)
            Retire(it->second);
    }

    void Finish() {
        if (progressInPlace_ && done_ > 0)
            err_ << "\r\x1b[K" << std::flush;
        if (!options_.Quiet)
            review_.CopyTo(out_);
        out_ << summary_.Text() << std::flush;
        if (!options_.ReportFile.empty()) {
            // Each pair was serialised when it was done; only the frame is
            // added here, so the report is never held in memory as a whole.
            std::ofstream report(Utf8Path(options_.ReportFile), std::ios::binary);
            report << "{\n\"pairs\": [\n";
            report_.CopyTo(report);
            report << "\n],\n\"summary\": " << SummaryJson(summary_) << "\n}\n";
            if (!report.flush())
                throw Error(FormatMessage(msg::CannotCreateFile, options_.ReportFile));
        }
    }

    bool AnyFailed() const { return summary_.Failed > 0; }

  private:
    void Retire(const PairResult& r) {
        summary_.Add(r);
        std::string line;
        if (r.State == PairResult::Status::Failed)
            line = "failed " + r.Relative + ": " + r.Message;
        else if (!options_.Quiet && !progressInPlace_)
            line = StatusName(r.State) + (" " + r.Relative) +
                   (r.Message.empty() ? "" : " (" + r.Message + ")");
        if (!line.empty()) {
            if (progressInPlace_)
                err_ << "\r\x1b[K";
            err_ << line << "\n" << std::flush;
        }
        if (!r.Diff.empty())
            out_ << r.Diff << std::flush;
        for (const auto& f : r.Findings)
            review_.Append(FormatFinding(f) + "\n");
        if (!options_.ReportFile.empty())
            report_.Append((next_ > 0 ? ",\n" : "") + PairJson(r));
    }

    const MigrateOptions& options_;
    std::mutex mutex_;
    std::size_t total_;
    // Results finished ahead of an earlier pair, until that one is done.
    std::map<std::size_t, PairResult> pending_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    std::ostream& out_;
    std::ostream& err_;
    bool progressInPlace_;
    MigrationSummary summary_;
    SpillFile review_;
    SpillFile report_;
};

} // namespace

int RunMigration(const MigrateOptions& options, std::ostream& out, std::ostream& err,
                 bool progressInPlace) {
    std::vector<std::string> skip;
    if (options.Mode == MigrateOptions::Output::OutFolder)
        skip.push_back(options.OutDir);
    const Discovery found = DiscoverPairs(options.Paths, skip);
    for (const auto& message : found.Messages)
        err << "zvconvert-cli: " << message << "\n";

    // Descendant forms: every form of the trees read once into an index the
    // workers share read-only, and ancestors taken before their descendants.
    std::vector<std::string> formPaths;
    for (const auto& pair : found.Pairs)
        formPaths.push_back(pair.DfmPath());
    // Only a tree with descendants pays for the index, which holds every
    // form: without one, memory stays flat however many pairs there are.
    const bool descendants = std::any_of(formPaths.begin(), formPaths.end(), [](const auto& p) {
        return OpensAsDescendant(ReadFileHead(p, 64));
    });
    const FormIndex index = descendants ? FormIndex(formPaths) : FormIndex();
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

    OrderedOutput output(options, found.Pairs.size(), out, err, progressInPlace);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t n; (n = next++) < order.size();) {
            const std::size_t i = order[n];
            output.Finished(i,
                            ConvertPair(found.Pairs[i], options, descendants ? &index : nullptr));
        }
    };
    const unsigned jobs = std::max(1u, options.Jobs);
    if (jobs == 1) {
        work();
    } else {
        std::vector<std::jthread> workers;
        for (unsigned j = 0; j < jobs && j < found.Pairs.size(); ++j)
            workers.emplace_back(work);
    }
    output.Finish();
    return found.Failed || output.AnyFailed() ? MigrateSomeFailed : MigrateAllDone;
}

} // namespace zv
