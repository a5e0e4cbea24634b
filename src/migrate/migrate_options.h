#pragma once

#include "migrate/pair_result.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class RuleSet;
struct ConversionContext;

// What a run wrote besides the pairs, for the front ends to show.
struct WrittenReports {
    std::string Report;               // the JSON report; empty when none
    std::vector<std::string> Pages;   // its pages for people
    std::vector<std::string> Backups; // with --in-place: the run's backup folders
    // The run wrote no pair, so the reports an earlier run left at these
    // places were kept.
    bool KeptEarlier = false;
};

struct MigrateOptions {
    enum class Output { OutFolder, InPlace, DryRun };

    std::vector<std::string> Paths;
    Output Mode = Output::DryRun;
    std::string OutDir;             // with OutFolder
    bool Force = false;             // with OutFolder: replace existing destination files
    bool Backup = true;             // with InPlace: copy originals to zvconvert-backup
    bool Diff = false;              // with DryRun
    std::optional<bool> FormAsText; // --text / --binary; unset keeps the source's format
    bool DropUnknown = false;       // --drop-unknown: remove what Zorvane 3 does not publish
    unsigned Jobs = 1;
    bool Quiet = false;
    bool Notes = false;    // --notes: the review list shows notes too, not only warnings
    bool Preserve = false; // --preserve: keep band handlers, fonts and links
    // --rules: the project's rules file, as read; not owned, may be null.
    const RuleSet* Rules = nullptr;

    std::string ReportFile;
    // --html: the page for people at this path too (one is always kept
    // beside the JSON report).
    std::string HtmlFile;
    // Symbolic links are followed only where they lead to a place inside
    // the given paths, unless this is set.
    bool FollowLinks = false;
    // Set from any thread (or a signal handler) to stop taking new pairs;
    // pairs under way finish or roll back, and the summary and the report
    // are still written. Not owned; may be null.
    const std::atomic<bool>* Cancel = nullptr;
    // Called with each pair's result as it is retired, in the pairs' order,
    // on one of the run's threads, one call at a time.
    std::function<void(const PairResult&)> PairDone;
    // How the terminal shows what is printed, the front end's choice; unset,
    // it is printed as it is. ShowPaths takes a line the program writes that
    // names paths (never text from a form) and gives it the system's
    // separators; ShowFormText takes the form text of a diff (Windows-1252)
    // and gives it the terminal's encoding. The report keeps the paths as
    // they are.
    std::function<std::string(std::string_view)> ShowPaths;
    std::function<std::string(std::string_view)> ShowFormText;
    // Called once the pairs are found, with their number, before any starts.
    std::function<void(std::size_t)> PairsFound;
    // Called with a pair's relative name as a worker takes it up, on that
    // worker's thread; calls from several workers may overlap.
    std::function<void(const std::string&)> PairStarted;
    // Called with each converted pair's relative name and its conversion,
    // before the conversion is freed, on the worker's thread; calls from
    // several workers may overlap.
    std::function<void(const std::string&, const ConversionContext&)> PairConverted;
    // Called once at the end with where the reports and backups are.
    std::function<void(const WrittenReports&)> ReportsWritten;
};

} // namespace zv
