/*
 * Works out where controls and the pane boundary go when the window's width changes, from plain
 * numbers and without touching a control.
 */
#include "app/window_geometry.h"

#include <algorithm>

namespace zv::layout {

int Growth(int clientWidth, int firstWidth) {
    return std::max(clientWidth - firstWidth, 0);
}

Place Followed(Place at, Follow how, int growth) {
    switch (how) {
    case Follow::Widens:
        at.Width += growth;
        break;
    case Follow::Moves:
        at.X += growth;
        break;
    case Follow::Stays:
        break;
    }
    return at;
}

int PaneSplit::LeftWidth(int clientWidth) const {
    const long long width = std::max(clientWidth, first_);
    const long long at = std::max(at_, first_);
    // Adding half the divisor rounds to the nearest pixel: 250 of 640 at width 800 is 312.5 and
    // gives 313. The products are long long so they cannot overflow an int.
    return static_cast<int>((left_ * width * 2 + at) / (at * 2));
}

void PaneSplit::Moved(int left, int clientWidth) {
    left_ = std::max(left, 1);
    at_ = std::max(clientWidth, 1);
}

} // namespace zv::layout
