/*
 * Implements a radio button on QAbstractButton, with size and look taken from the current style.
 * Measuring and painting fill the same style option, so the two agree on caption and state.
 */
#include "ui/choice_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zv {

ChoiceButton::ChoiceButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    // Qt unticks the other auto-exclusive buttons of the same parent, so separate groups of
    // choices need separate parents.
    setAutoExclusive(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ChoiceButton::InitStyleOption(QStyleOptionButton& option) const {
    option.initFrom(this);
    option.text = text();
    option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (isDown())
        option.state |= QStyle::State_Sunken;
}

QSize ChoiceButton::sizeHint() const {
    QStyleOptionButton option;
    InitStyleOption(option);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    // The style adds room for the indicator to the bare caption size.
    return style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, this);
}

void ChoiceButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    InitStyleOption(option);
    painter.drawControl(QStyle::CE_RadioButton, option);
}

bool ChoiceButton::hitButton(const QPoint& pos) const {
    // The caption is part of the button, as the style lays it out.
    return rect().contains(pos);
}

} // namespace zv
