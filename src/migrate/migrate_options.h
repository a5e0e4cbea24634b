#pragma once

#include "migrate/pair_result.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct MigrateOptions {
    enum class Output { OutFolder, InPlace, DryRun };

    std::vector<std::string> Paths;
    Output Mode = Output::DryRun;
    std::string OutDir;             // with OutFolder
    bool Backup = true;             // with InPlace: copy originals to zvconvert-backup
    bool Diff = false;              // with DryRun
    std::optional<bool> FormAsText; // --text / --binary; unset keeps the source's format
    bool DropUnknown = false;       // --drop-unknown: remove what Zorvane 3 does not publish
    unsigned Jobs = 1;
    bool Quiet = false;
    bool Preserve = false; // --preserve: keep band handlers, fonts and links

    std::string ReportFile;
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
    // Called once the pairs are found, with their number, before any starts.
    std::function<void(std::size_t)> PairsFound;
    // Called with a pair's relative name as a worker takes it up, on that
    // worker's thread; calls from several workers may overlap.
    std::function<void(const std::string&)> PairStarted;
};

} // namespace zv
