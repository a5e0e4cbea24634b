#pragma once

#include <QProxyStyle>

namespace zv {

// The tree pane's look: dotted connecting lines and boxed plus and minus
// expand buttons, whatever the desktop style draws by default.
class BranchLineStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace zv
