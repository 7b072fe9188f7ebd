/*
 * Captures the pixels a drawing writes as runs per row and writes them again at an offset. Capture
 * runs the draw callback twice, on scratch bitmaps filled with all-clear and all-set pixel bytes,
 * and compares the two pixel by pixel. It stores each stretch of pixels equal in both as a Run
 * that points into values32_ or values8_, depending on the format. Draw copies those values back
 * with memcpy, clipped. The callback has to draw the same thing on both calls.
 */
#include "platform/raster/PixelStamp.h"

#include <algorithm>
#include <cstring>

namespace plat {

std::optional<PixelStamp> PixelStamp::Capture(PixelFormat format, const Palette* palette,
                                              int32_t width, int32_t height,
                                              const std::function<void(Bitmap&)>& draw) {
    if ((format != PixelFormat::Rgb32 && format != PixelFormat::Indexed8) || width <= 0 ||
        height <= 0)
        return std::nullopt;
    Bitmap low(format), high(format);
    for (Bitmap* b : {&low, &high}) {
        b->SetSize(width, height);
        if (palette) b->SetPalette(*palette);
    }
    const BitmapView lo = low.View(), hi = high.View();
    // Only the pixel bytes of each row are filled; the bytes after the last pixel are not touched.
    const int32_t bytes = format == PixelFormat::Rgb32 ? 4 * width : width;
    const uint32_t set = format == PixelFormat::Rgb32 ? 0xFFFFFFFFu : 0xFFu;
    for (int32_t y = 0; y < height; ++y) {
        std::memset(lo.Row(y), 0x00, static_cast<size_t>(bytes));
        std::memset(hi.Row(y), 0xFF, static_cast<size_t>(bytes));
    }
    draw(low);
    draw(high);

    PixelStamp stamp;
    stamp.format_ = format;
    auto at = [&](const BitmapView& v, int32_t x, int32_t y) -> uint32_t {
        return format == PixelFormat::Rgb32 ? v.Row32(y)[x] : v.Row(y)[x];
    };
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        while (x < width) {
            const uint32_t a = at(lo, x, y), b = at(hi, x, y);
            if (a == 0 && b == set) { // not written
                ++x;
                continue;
            }
            if (a != b) return std::nullopt; // depends on what lay beneath
            // A written pixel on the outer row or column means the drawing may continue past the
            // scratch, so the whole capture is refused.
            if (y == 0 || y == height - 1 || x == 0 || x == width - 1) return std::nullopt;
            // first is the index that the run's first value will take in the value vector of its
            // format.
            Run run{y, x, x,
                    static_cast<uint32_t>(format == PixelFormat::Rgb32 ? stamp.values32_.size()
                                                                       : stamp.values8_.size())};
            while (x < width) {
                const uint32_t p = at(lo, x, y), q = at(hi, x, y);
                // An unwritten pixel also stops the run, because 0 differs from set.
                if (p != q) break;
                if (x == width - 1) return std::nullopt;
                if (format == PixelFormat::Rgb32)
                    stamp.values32_.push_back(p);
                else
                    stamp.values8_.push_back(static_cast<uint8_t>(p));
                ++x;
            }
            run.x1 = x;
            stamp.runs_.push_back(run);
        }
    }
    return stamp;
}

void PixelStamp::Draw(const BitmapView& view, int32_t left, int32_t top) const {
    if (!view.data || view.format != format_) return;
    for (const Run& run : runs_) {
        const int64_t y = int64_t{run.y} + top;
        if (y < 0 || y >= view.height) continue;
        const int64_t x0 = std::max<int64_t>(int64_t{run.x0} + left, 0);
        const int64_t x1 = std::min<int64_t>(int64_t{run.x1} + left, view.width);
        if (x0 >= x1) continue;
        // skip counts the pixels cut off on the left: a run at x0 2 drawn with left -5 starts at
        // column -3, so it is written from column 0 with skip 3.
        const size_t skip = static_cast<size_t>(x0 - (int64_t{run.x0} + left));
        const size_t n = static_cast<size_t>(x1 - x0);
        if (format_ == PixelFormat::Rgb32)
            std::memcpy(view.Row32(int32_t(y)) + x0, values32_.data() + run.first + skip, 4 * n);
        else
            std::memcpy(view.Row(int32_t(y)) + x0, values8_.data() + run.first + skip, n);
    }
}

size_t PixelStamp::Bytes() const {
    return runs_.capacity() * sizeof(Run) + values32_.capacity() * 4 + values8_.capacity();
}

} // namespace plat
