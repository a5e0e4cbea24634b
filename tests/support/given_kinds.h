#pragma once

#include "state/review.h"

#include <string>
#include <vector>

namespace zv::test {

// The findings that do not carry the kind of the template that made them,
// one line each: those made with no kind, or with one their text does not
// show. Empty when every finding says its kind.
std::string WithoutTheirKind(const std::vector<Finding>& findings);
std::string WithoutTheirKind(const ReviewList& review);

} // namespace zv::test
