/*
 * Converts COLORREF values to Qt colours and paints two fixed 33x33 colour squares. The button
 * draws a bevelled frame whose light and dark edges swap while it is pressed, and a dotted
 * highlight rectangle while it has focus. The shape fills its outline colour behind an inset fill.
 * Both setters store the value and call update(), so the new colour shows on the next paint.
 */
#include "platform/ui/ColorControls.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace plat {

// The lowest byte is red, the next green and the third blue; the top byte is ignored. Example:
// 0x0000FF gives (255, 0, 0).
QColor ColorRefToQColor(uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColorButton::TColorButton(uint32_t color, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    setFixedSize(33, 33);
    setFocusPolicy(Qt::StrongFocus);
}

void TColorButton::SetColor(uint32_t color) {
    color_ = color;
    update();
}

void TColorButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // A raised frame that sinks while pressed, around the colour.
    p.setPen(isDown() ? QColor(0x40, 0x40, 0x40) : QColor(0xFF, 0xFF, 0xFF));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(isDown() ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x40, 0x40, 0x40));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.fillRect(r.adjusted(3, 3, -2, -2), ColorRefToQColor(color_));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
}

TColorShape::TColorShape(QWidget* parent) : QWidget(parent) {
    setFixedSize(33, 33);
}

void TColorShape::SetColors(uint32_t fill, uint32_t outline) {
    fill_ = fill;
    outline_ = outline;
    update();
}

void TColorShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The outline covers everything, and the fill inset by 2 leaves a 2-pixel border. A 33x33
    // shape gets a 29x29 fill.
    p.fillRect(rect(), ColorRefToQColor(outline_));
    p.fillRect(rect().adjusted(2, 2, -2, -2), ColorRefToQColor(fill_));
}

} // namespace plat
