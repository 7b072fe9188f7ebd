/*
 * Wraps TImage as a child control placed in the parent's pixel coordinates. Its geometry accessors
 * forward to QWidget, and its three pointer handlers go to optional callbacks; an unset callback
 * drops the event. The box starts hidden until its owner shows it.
 */
#include "platform/ui/PaintBox.h"

namespace plat {

TPaintBox::TPaintBox(QWidget* parent) : TImage(parent) {
    hide();
}

int32_t TPaintBox::Left() const {
    return x();
}

int32_t TPaintBox::Top() const {
    return y();
}

int32_t TPaintBox::Width() const {
    return width();
}

int32_t TPaintBox::Height() const {
    return height();
}

void TPaintBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    setGeometry(left, top, width, height);
    // The picture follows the new size, so it covers the whole box.
    SetPictureSize(width, height);
}

void TPaintBox::SetPosition(int32_t left, int32_t top) {
    move(left, top);
}

bool TPaintBox::Visible() const {
    return !isHidden();
}

void TPaintBox::SetVisible(bool visible) {
    setVisible(visible);
}

void TPaintBox::SetParentControl(QWidget* parent) {
    if (parentWidget() == parent) return;
    // setParent hides the widget, so the shown state is restored afterwards and Visible() stays as
    // it was.
    const bool shown = !isHidden();
    setParent(parent); // hides the widget
    if (shown) show();
}

void TPaintBox::BringToFront() {
    raise();
}

void TPaintBox::MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) {
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TPaintBox::MouseMove(ShiftState shift, int32_t x, int32_t y) {
    if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TPaintBox::MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) {
    if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

} // namespace plat
