#pragma once
// A paint box: a small image control that lies above its siblings, placed and shown by
// its owner, with its pointer handlers bound to callbacks. The owner paints its picture.

#include "platform/raster/Geometry.h"
#include "platform/ui/ImageControl.h"

#include <functional>

namespace plat {

using TMouseButtonEvent = std::function<void(MouseButton, ShiftState, int32_t, int32_t)>;
using TMouseMoveEvent = std::function<void(ShiftState, int32_t, int32_t)>;

class TPaintBox : public TImage {
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    TMouseButtonEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseButtonEvent OnMouseUp;

    // Position in the parent's coordinates and size; SetBounds also sizes the picture.
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    void SetPosition(int32_t left, int32_t top);

    // The box's own visibility (not whether its parent is on screen).
    bool Visible() const;
    void SetVisible(bool visible);
    void SetParentControl(QWidget* parent);
    void BringToFront();

protected:
    void MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
    void MouseMove(ShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
};

} // namespace plat
