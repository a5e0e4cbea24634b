#pragma once

#include "base/string_list.h"
#include "migrate/pair_result.h"

namespace zv {

// What the panes show of a pair a folder run converted: its source form (as
// form text) and unit, and what was written. After an in-place run the
// source is the original kept in the backups below root, the folder the run
// was given. A file that cannot be read shows nothing.
struct PairTexts {
    StringList SrcDfm;
    StringList SrcPas;
    StringList DestDfm;
    StringList DestPas;
};

PairTexts LoadPairTexts(const PairResult& result, bool inPlace, const std::string& root);

} // namespace zv
