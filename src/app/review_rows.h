#pragma once

#include "app/window_view.h"
#include "state/review.h"

#include <vector>

namespace zv {

// The Review page's rows: one per finding, with its file name, line and text.
std::vector<ReviewRow> ReviewRows(const std::vector<Finding>& findings);

} // namespace zv
