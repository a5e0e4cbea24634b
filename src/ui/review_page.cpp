#include "ui/review_page.h"

#include "base/paths.h"
#include "ui/ui_texts.h"
#include "ui/win1252.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace zv {

namespace {

enum Column { FileColumn, LineColumn, TextColumn };
constexpr int PathRole = Qt::UserRole;
constexpr int LineRole = Qt::UserRole + 1;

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
    list->setColumnWidth(FileColumn, 160);
    list->setColumnWidth(LineColumn, 50);
    return list;
}

void FillReviewList(QTreeWidget& list, const ReviewList& review) {
    list.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(review.Findings().size()));
    for (const Finding& f : review.Findings()) {
        auto* row = new QTreeWidgetItem;
        row->setText(FileColumn, DecodeMessage(ExtractFileName(f.File)));
        row->setText(LineColumn, QString::number(f.Line));
        row->setText(TextColumn,
                     QString(f.Level == Finding::Severity::Warning ? "Warning: " : "Note: ") +
                         DecodeMessage(f.Message));
        row->setData(FileColumn, PathRole, QString::fromStdString(f.File));
        row->setData(FileColumn, LineRole, f.Line);
        row->setToolTip(FileColumn, DecodeMessage(f.File));
        rows.append(row);
    }
    list.addTopLevelItems(rows);
}

ReviewPlace PlaceOf(const QTreeWidgetItem& row) {
    return {row.data(FileColumn, PathRole).toString().toStdString(),
            row.data(FileColumn, LineRole).toInt()};
}

} // namespace zv
