#pragma once

#include "app/window_layout.h"

namespace zv::layout {

// How a control of a bar follows the window's width: the path and search
// boxes widen by what the window has grown, the controls right of them move
// by as much, the others stay.
enum class Follow { Stays, Widens, Moves };

// What the client area has grown over its first width; never less than 0,
// so a window narrower than at first keeps the first layout.
int Growth(int clientWidth, int firstWidth);

Place Followed(Place at, Follow how, int growth);

// The boundary between a page's two panes. The left pane keeps its share of
// the window's width: the layout's width at the first size and below, the
// same share of a wider window, and after the user moves the boundary, the
// share it was given.
class PaneSplit {
  public:
    explicit PaneSplit(int firstWidth = OuterWidth) : first_(firstWidth), at_(firstWidth) {}
    // The left pane's width for a client area of this width.
    int LeftWidth(int clientWidth) const;
    // The user put the boundary at left while the client area was this wide.
    void Moved(int left, int clientWidth);

  private:
    int first_;
    int left_ = LeftPaneWidth;
    int at_;
};

} // namespace zv::layout
