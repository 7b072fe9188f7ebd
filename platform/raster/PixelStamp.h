#pragma once
// What a drawing writes, kept as runs of written pixels with their values, to be written
// again anywhere: for drawings repeated many times at the same size (a stroke-order
// disc with its number, painted again whenever later ink crosses it).
//
// Capture draws into two scratch bitmaps of one format and palette over two different
// backgrounds (all bits clear, all bits set). A pixel equal in both was written with a
// value that does not depend on what lay beneath; a pixel equal to each background was
// not written. Any other pixel (a blend with what lay beneath), or a pixel written on the
// scratch's border (the drawing may reach beyond it), refuses the capture: the drawing
// then has to be done itself. A stamp written at an offset gives exactly the pixels the
// drawing moved by that offset writes (drawings that are the same under translation).

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plat {

class PixelStamp {
public:
    // Draws with draw into scratch bitmaps of width x height in format (with palette for
    // Indexed8); empty when the capture is refused (see above).
    static std::optional<PixelStamp> Capture(PixelFormat format, const Palette* palette,
                                             int32_t width, int32_t height,
                                             const std::function<void(Bitmap&)>& draw);
    // Writes the kept pixels with the scratch's (0, 0) at (left, top), clipped to view
    // (which must have the format of the capture).
    void Draw(const BitmapView& view, int32_t left, int32_t top) const;
    size_t Bytes() const;

private:
    struct Run {
        int32_t y, x0, x1;
        uint32_t first; // index of its first value
    };
    PixelFormat format_ = PixelFormat::Rgb32;
    std::vector<Run> runs_;
    std::vector<uint32_t> values32_;
    std::vector<uint8_t> values8_;
};

} // namespace plat
