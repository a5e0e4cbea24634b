/*
 * Gathers the application's icon from PNG resources, one file for each listed size.
 */
#include "ui/app_icon.h"

namespace zv {

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/%1/zvconvert.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace zv
