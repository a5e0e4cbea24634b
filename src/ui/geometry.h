#pragma once

#include <QWidget>

#include <type_traits>
#include <utility>

namespace zv {

// The toolkit's integer rectangle, as widgets give their geometry.
using Rect = std::remove_cvref_t<decltype(std::declval<const QWidget&>().geometry())>;

} // namespace zv
