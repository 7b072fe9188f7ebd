#pragma once
// A compact copy of a bitmap's pixels: each row kept as runs of equal pixels. Ink layers
// hold large areas of one value, so their copy is a small fraction of their size; it is
// written back into a bitmap of the same size and format, pixel for pixel (the bytes
// after each row's last pixel are left as they are).
//
// Rgb32 and Indexed8 only; Take of another format keeps nothing.

#include "platform/raster/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class PixelRuns {
public:
    // Keeps the pixels of view.
    void Take(const BitmapView& view);
    // Whether what is kept came from a view of this size and format.
    bool Fits(const BitmapView& view) const;
    // Writes the kept pixels into view (which must fit).
    void Give(const BitmapView& view) const;
    bool Empty() const { return lengths_.empty(); }
    void Clear();
    // Memory held, in bytes.
    size_t Bytes() const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    PixelFormat format_ = PixelFormat::Rgb32;
    std::vector<uint32_t> values_;  // one per run
    std::vector<uint32_t> lengths_; // pixels per run; runs never cross a row's end
};

// The plain form: the pixels of view, one by one, into a flat vector, and back.
std::vector<uint32_t> PixelsReference(const BitmapView& view);

} // namespace plat
