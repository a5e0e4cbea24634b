#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv {

struct MigrateOptions {
    enum class Output { OutFolder, InPlace, DryRun };

    std::vector<std::string> Paths;
    Output Mode = Output::DryRun;
    std::string OutDir;             // with OutFolder
    bool Backup = true;             // with InPlace: keep X.~pas and X.~dfm
    bool Diff = false;              // with DryRun
    std::optional<bool> FormAsText; // --text / --binary; unset keeps the source's format
    bool DropUnknown = false;       // --drop-unknown: remove what Zorvane 3 does not publish
    unsigned Jobs = 1;
    bool Quiet = false;
    bool Preserve = false; // --preserve: keep band handlers, fonts and links

    std::string ReportFile;
};

} // namespace zv
