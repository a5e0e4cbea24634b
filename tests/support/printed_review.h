#pragma once

#include "state/review.h"

#include <string>
#include <string_view>

namespace zv::test {

// The review list as the command line prints it, each path cut to its file
// name; with a filter, only the findings whose text holds it.
std::string PrintedReview(const ReviewList& review, std::string_view filter = {});

} // namespace zv::test
