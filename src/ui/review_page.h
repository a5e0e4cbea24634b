#pragma once

#include "state/review.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

// The list of the Review page: one row per finding, with its file, line and
// text; each row keeps the finding's whole path and line for going there.
QTreeWidget* MakeReviewList();
void FillReviewList(QTreeWidget& list, const ReviewList& review);

// The path and line that a row stands for.
struct ReviewPlace {
    std::string File;
    int Line = 0;
};
ReviewPlace PlaceOf(const QTreeWidgetItem& row);

} // namespace zv
