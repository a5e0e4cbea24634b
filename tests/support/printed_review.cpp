/*
 * Prints the findings whose message contains a given text, one per line, with the file's folder
 * removed so that expected texts hold anywhere.
 */
#include "support/printed_review.h"

#include "base/paths.h"

namespace zv::test {

std::string PrintedReview(const ReviewList& review, std::string_view filter) {
    std::string out;
    for (Finding f : review.Findings()) {
        // An empty filter is found in every message and keeps them all.
        if (f.Message.find(filter) == std::string::npos)
            continue;
        f.File = ExtractFileName(f.File);
        out += FormatFinding(f) + "\n";
    }
    return out;
}

} // namespace zv::test
