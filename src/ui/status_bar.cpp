/*
 * Paints a fixed-height bar of three panels and keeps a size grip in its bottom right corner.
 * PanelRect alone holds the layout: painting, resizing and the owner's callback take their
 * rectangles from it. The middle panel is left to OnDrawPanel, called during a paint and again
 * after a resize, so a text set for it is stored but not painted here.
 */
#include "ui/status_bar.h"

#include <QEvent>
#include <QPainter>
#include <QSizeGrip>
#include <qdrawutil.h>

#include <algorithm>

namespace zv {

namespace {

constexpr std::array<int, PanelStatusBar::PanelCount - 1> Widths = {300, 200};
// Gap between panels and above them.
constexpr int Gap = 2;
constexpr int OwnerDrawnPanel = 1;

} // namespace

PanelStatusBar::PanelStatusBar(QWidget* parent) : QWidget(parent), grip_(new QSizeGrip(this)) {
    setObjectName("StatusBar");
    setFixedHeight(19);
    grip_->resize(grip_->sizeHint().boundedTo(QSize(16, 16)));
}

void PanelStatusBar::SetPanelText(int panel, const QString& text) {
    // at() throws std::out_of_range for a bad panel number; a negative one becomes huge in the
    // cast and throws too.
    texts_.at(static_cast<std::size_t>(panel)) = text;
}

QString PanelStatusBar::PanelText(int panel) const {
    return texts_.at(static_cast<std::size_t>(panel));
}

Rect PanelStatusBar::PanelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += Widths[static_cast<std::size_t>(i)];
    // In a bar 600 wide, panel 0 starts at 0, panel 1 at 302 and panel 2 at 502, with widths 300,
    // 198 and 98.
    int right = panel < PanelCount - 1 ? left + Widths[static_cast<std::size_t>(panel)] : width();
    if (panel > 0)
        left += Gap;
    return Rect(left, Gap, std::max(right - left, 0), height() - Gap);
}

void PanelStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < PanelCount; ++i) {
        Rect r = PanelRect(i);
        if (i == OwnerDrawnPanel) {
            if (OnDrawPanel)
                OnDrawPanel(i, r);
            continue;
        }
        if (i == 0)
            qDrawShadePanel(&p, r, palette(), true, 1);
        if (!texts_[static_cast<std::size_t>(i)].isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.setClipRect(r.adjusted(1, 1, -1, -1));
            p.drawText(r.adjusted(3, 0, -2, 0),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       texts_[static_cast<std::size_t>(i)]);
            // Lifts the clip again, or the next panel would be drawn inside this one's rectangle.
            p.setClipping(false);
        }
    }
}

bool PanelStatusBar::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() != QEvent::Resize)
        return handled;
    // No layout manages the grip, so it is moved to the corner by hand after each resize.
    grip_->move(width() - grip_->width(), height() - grip_->height());
    if (OnDrawPanel)
        OnDrawPanel(OwnerDrawnPanel, PanelRect(OwnerDrawnPanel));
    return handled;
}

} // namespace zv
