#include "ui/review_page.h"

#include "app/window_layout.h"
#include "app/window_texts.h"
#include "ui/win1252.h"

#include <QHeaderView>
#include <QStyle>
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
    list->header()->setSectionsClickable(true);
    return list;
}

void FillReviewList(QTreeWidget& list, const std::vector<ReviewRow>& rows) {
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    // Warnings stand out by an icon and their colour; notes keep the list's
    // own colour, so that they still read as text to act on, not as disabled.
    const QIcon warning = list.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon note = list.style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QBrush warningColour(QColor(160, 0, 0));
    for (const ReviewRow& r : rows) {
        auto* item = new QTreeWidgetItem;
        item->setText(FileColumn, DecodeMessage(r.FileName));
        item->setText(LineColumn, QString::fromStdString(r.Line));
        item->setText(TextColumn, DecodeMessage(r.Text));
        item->setIcon(FileColumn, r.Warning ? warning : note);
        item->setToolTip(FileColumn, DecodeMessage(r.Path));
        // The whole finding on hover, however narrow the column.
        item->setToolTip(LineColumn, item->text(TextColumn));
        item->setToolTip(TextColumn, item->text(TextColumn));
        if (r.Warning)
            for (int c : {FileColumn, LineColumn, TextColumn})
                item->setForeground(c, warningColour);
        items.append(item);
    }
    list.addTopLevelItems(items);
}

} // namespace zv
