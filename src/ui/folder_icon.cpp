#include "ui/folder_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace zv {

namespace {

// The open folder: a back wall with a tab, a sheet of paper, and the front
// flap tilted open.
void DrawFolder(QPainter& p, QColor outline, QColor back, QColor front, QColor paper) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(outline);

    p.setBrush(back);
    p.drawPolygon(QPolygon({{1, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 13}, {1, 13}}));

    p.setBrush(paper);
    p.drawRect(3, 6, 8, 5);

    p.setBrush(front);
    p.drawPolygon(QPolygon({{1, 13}, {4, 7}, {15, 7}, {12, 13}}));
}

QPixmap Render(bool enabled) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (enabled) {
        DrawFolder(p, QColor(0x80, 0x60, 0x00), QColor(0xE0, 0xB0, 0x30), QColor(0xFF, 0xD8, 0x50),
                   Qt::white);
    } else {
        // Greyed: a light shadow one pixel down and right under a grey outline.
        p.translate(1, 1);
        DrawFolder(p, Qt::white, Qt::transparent, Qt::transparent, Qt::transparent);
        p.translate(-1, -1);
        DrawFolder(p, QColor(0x80, 0x80, 0x80), Qt::transparent, Qt::transparent, Qt::transparent);
    }
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon OpenFolderIcon() {
    QIcon icon;
    icon.addPixmap(Render(true), QIcon::Normal);
    icon.addPixmap(Render(false), QIcon::Disabled);
    return icon;
}

} // namespace zv
