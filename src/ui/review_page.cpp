#include "ui/review_page.h"

#include "app/window_layout.h"
#include "app/window_texts.h"
#include "ui/win1252.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zv {

namespace {

enum Column { FileColumn, LineColumn, TextColumn };

} // namespace

QTreeWidget* MakeReviewList() {
    auto* list = new QTreeWidget;
    list->setObjectName("lvReview");
    list->setColumnCount(3);
    list->setHeaderLabels({ui_text::ReviewFile, ui_text::ReviewLine, ui_text::ReviewText});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(FileColumn, layout::ReviewFileWidth);
    list->setColumnWidth(LineColumn, layout::ReviewLineWidth);
    return list;
}

void FillReviewList(QTreeWidget& list, const std::vector<ReviewRow>& rows) {
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ReviewRow& r : rows) {
        auto* item = new QTreeWidgetItem;
        item->setText(FileColumn, DecodeMessage(r.FileName));
        item->setText(LineColumn, QString::fromStdString(r.Line));
        item->setText(TextColumn, DecodeMessage(r.Text));
        item->setToolTip(FileColumn, DecodeMessage(r.Path));
        items.append(item);
    }
    list.addTopLevelItems(items);
}

} // namespace zv
