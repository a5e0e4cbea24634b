/*
 * Draws the branch cells of a tree view by hand and leaves other primitives to the base style. A
 * cell gets its dotted lines first and then, for a row with children, a box that covers their
 * crossing.
 */
#include "ui/branch_style.h"

#include "ui/geometry.h"

#include <QPainter>
#include <QStyleOption>

namespace zv {

namespace {

void DottedH(QPainter& p, int x1, int x2, int y) {
    for (int x = x1; x <= x2; x += 2)
        p.drawPoint(x, y);
}

// The first dot moves down so that y is odd or even as x is: x = 11, y1 = 20 starts at 21.
void DottedV(QPainter& p, int x, int y1, int y2) {
    // Keep the dots of adjacent rows in step.
    for (int y = y1 + ((y1 & 1) ^ (x & 1)); y <= y2; y += 2)
        p.drawPoint(x, y);
}

} // namespace

void BranchLineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_IndicatorBranch) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const Rect r = option->rect;
    const int mx = r.left() + r.width() / 2;
    const int my = r.top() + r.height() / 2;
    painter->save();
    painter->setPen(option->palette.color(QPalette::Dark));
    // The row's own cell: without a later sibling the vertical line stops at the middle. Cells
    // further left only pass a line through.
    if (option->state & State_Item) {
        DottedH(*painter, mx, r.right(), my);
        DottedV(*painter, mx, r.top(), (option->state & State_Sibling) ? r.bottom() : my);
    } else if (option->state & State_Sibling) {
        DottedV(*painter, mx, r.top(), r.bottom());
    }
    if (option->state & State_Children) {
        const Rect box(mx - 4, my - 4, 8, 8);
        painter->fillRect(box, option->palette.color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(option->palette.color(QPalette::Text));
        painter->drawLine(mx - 2, my, mx + 2, my);
        if (!(option->state & State_Open))
            painter->drawLine(mx, my - 2, mx, my + 2);
    }
    painter->restore();
}

} // namespace zv
