#pragma once

#include <QAbstractButton>

class QStyleOptionButton;

namespace zv {

// One of several choices that exclude each other among the buttons of the
// same parent, drawn by the style with its round choice indicator.
class ChoiceButton : public QAbstractButton {
  public:
    explicit ChoiceButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    void InitStyleOption(QStyleOptionButton& option) const;
};

} // namespace zv
