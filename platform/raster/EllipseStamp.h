#pragma once
// An ellipse's spans worked out once and written again anywhere.
//
// The spans of ScanEllipse depend only on the box's size and the pen width, not on where
// the box lies, so a shape drawn many times at the same size (the stroke-order discs,
// painted again whenever later ink crosses them) keeps its spans relative to the box's
// corner and only moves and clips them. Draw writes exactly what Canvas::Ellipse writes
// with a solid pen and a solid brush in one pen mode, in the same order.

#include "platform/raster/Bitmap.h"
#include "platform/raster/Geometry.h"
#include "platform/raster/SpanSink.h"

#include <cstdint>
#include <vector>

namespace plat {

class EllipseStamp {
public:
    // The spans of an ellipse in a box of width x height with a pen of penWidth
    // (EffectiveWidth of the pen).
    EllipseStamp(int32_t width, int32_t height, int32_t penWidth);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t PenWidth() const { return penWidth_; }

    // The ellipse with its box's top-left corner at (left, top): the outline in penValue,
    // the inside in brushValue (stored pixel values, see PixelValueFor), clipped to view.
    void Draw(const BitmapView& view, int32_t left, int32_t top, uint32_t penValue,
              uint32_t brushValue, SpanOp op) const;

    // A span relative to the box's corner, for the outline or the inside.
    struct Span {
        int32_t y, x0, x1;
        bool outline;
    };

private:
    int32_t width_, height_, penWidth_;
    std::vector<Span> spans_; // relative to the box's corner, in the order scanned
};

} // namespace plat
