#pragma once

#include <QIcon>

namespace zv {

// The application's own icon, in every size that is drawn for it.
QIcon ApplicationIcon();

} // namespace zv
