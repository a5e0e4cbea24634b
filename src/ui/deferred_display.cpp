#include "ui/deferred_display.h"

#include "ui/status_bar.h"

#include <utility>

namespace zv {

namespace {

// Status texts replaced sooner than this after a paint are not painted.
constexpr qint64 StatusPaintInterval = 15;

} // namespace

std::optional<QString> DeferredDisplay::TakeText(Pane pane) {
    return std::exchange(text_[Index(pane)], std::nullopt);
}

const ComponentTree* DeferredDisplay::TakeTree() {
    return std::exchange(tree_, nullptr);
}

bool DeferredDisplay::TakeConversionPageRequest() {
    return std::exchange(conversionPage_, false);
}

void DeferredDisplay::PaintStatus(bool force) {
    if (force || !statusClock_.isValid() || statusClock_.elapsed() >= StatusPaintInterval) {
        statusBar_.repaint();
        statusClock_.start();
        statusPending_ = false;
    } else {
        // Painted by the next paint, or as soon as the event loop runs.
        statusPending_ = true;
        statusBar_.update();
    }
}

} // namespace zv
