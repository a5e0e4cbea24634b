#pragma once

#include "ui/geometry.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QSizeGrip;

namespace zv {

// A status bar of three panels: 0 text with a lowered bevel (300 wide),
// 1 drawn by its owner (200 wide), 2 without bevel taking the rest.
class PanelStatusBar : public QWidget {
  public:
    static constexpr int PanelCount = 3;

    explicit PanelStatusBar(QWidget* parent = nullptr);

    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    Rect PanelRect(int panel) const;

    // Asked to draw the owner-drawn panel, with its rectangle, whenever the
    // bar paints it or changes size.
    std::function<void(int panel, const Rect& rect)> OnDrawPanel;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    std::array<QString, PanelCount> texts_;
    QSizeGrip* grip_;
};

} // namespace zv
