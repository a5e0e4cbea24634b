#pragma once

#include "app/window_view.h"

#include <vector>

class QTreeWidget;

namespace zv {

// The list of the Review page: one row per finding, with its file, line and
// text; the whole path shows as the file's tool tip.
QTreeWidget* MakeReviewList();
void FillReviewList(QTreeWidget& list, const std::vector<ReviewRow>& rows);

} // namespace zv
