#pragma once

#include "state/window.h"

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <optional>

namespace zv {

class ComponentTree;
class PanelStatusBar;

// What the window shows while a run holds the thread. Nothing but the status
// bar is painted then, so the panes, the tree and the page switch only take
// note of what to show; the window applies it when the run ends or, on a
// hidden page, when the page is shown. Status paints are throttled so that
// long runs are not spent painting.
class DeferredDisplay {
  public:
    explicit DeferredDisplay(PanelStatusBar& statusBar) : statusBar_(statusBar) {}

    bool Running() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

    void SetText(Pane pane, QString text) { text_[Index(pane)] = std::move(text); }
    bool HasText(Pane pane) const { return text_[Index(pane)].has_value(); }
    void DropText(Pane pane) { text_[Index(pane)].reset(); }
    // The text waiting for the pane, if any; it waits no longer.
    std::optional<QString> TakeText(Pane pane);

    void SetTree(const ComponentTree* tree) { tree_ = tree; }
    const ComponentTree* TakeTree();

    void RequestConversionPage() { conversionPage_ = true; }
    bool TakeConversionPageRequest();

    // Paints the status bar at once; a paint that follows the last one within
    // a few milliseconds waits instead for the next one or for the event loop.
    void PaintStatus(bool force);
    bool StatusPending() const { return statusPending_; }

  private:
    static std::size_t Index(Pane pane) { return static_cast<std::size_t>(pane); }

    PanelStatusBar& statusBar_;
    bool running_ = false;
    std::array<std::optional<QString>, 5> text_;
    const ComponentTree* tree_ = nullptr;
    bool conversionPage_ = false;
    QElapsedTimer statusClock_;
    bool statusPending_ = false;
};

} // namespace zv
