#pragma once

#include <QIcon>

namespace zv {

// A 16 by 16 open folder, with a greyed form for the disabled state.
QIcon OpenFolderIcon();

} // namespace zv
