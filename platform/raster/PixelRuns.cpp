/*
 * Run-length encodes Rgb32 and Indexed8 bitmaps row by row and writes them back. Take finds where
 * each run of one value ends with RunEnd8 or RunEnd32 and appends one value and one length per run
 * to two parallel vectors. Give walks those vectors in the same row order, so it needs the width,
 * height and format recorded by Take, which Fits checks. PixelsReference gives the same pixels
 * unencoded, in row-major order.
 */
#include "platform/raster/PixelRuns.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Pixels from x on that equal v, up to the row's end. Eight bytes are compared at a time.
int32_t RunEnd8(const uint8_t* row, int32_t x, int32_t width, uint8_t v) {
    // Multiplying by 0x0101010101010101 copies v into all eight bytes, so one 64-bit compare
    // checks eight pixels; memcpy reads the word without needing alignment.
    uint64_t pattern = 0x0101010101010101ull * v;
    while (x + 8 <= width) {
        uint64_t word;
        std::memcpy(&word, row + x, 8);
        if (word != pattern) break;
        x += 8;
    }
    while (x < width && row[x] == v) ++x;
    return x;
}

int32_t RunEnd32(const uint32_t* row, int32_t x, int32_t width, uint32_t v) {
    // Both halves hold v, so one compare checks two pixels whatever the byte order.
    const uint64_t pattern = (uint64_t{v} << 32) | v;
    while (x + 2 <= width) {
        uint64_t word;
        std::memcpy(&word, row + x, 8);
        if (word != pattern) break;
        x += 2;
    }
    while (x < width && row[x] == v) ++x;
    return x;
}

} // namespace

void PixelRuns::Clear() {
    values_.clear();
    lengths_.clear();
    values_.shrink_to_fit();
    lengths_.shrink_to_fit();
    width_ = height_ = 0;
}

void PixelRuns::Take(const BitmapView& view) {
    values_.clear();
    lengths_.clear();
    width_ = view.width;
    height_ = view.height;
    format_ = view.format;
    if (!view.data || (format_ != PixelFormat::Rgb32 && format_ != PixelFormat::Indexed8)) {
        width_ = height_ = 0;
        return;
    }
    for (int32_t y = 0; y < height_; ++y) {
        int32_t x = 0;
        while (x < width_) {
            uint32_t v;
            int32_t end;
            // Pixel x opens the run, so the search starts at x + 1; for example, a row 5 5 5 7
            // gives the runs (5, 3) and (7, 1).
            if (format_ == PixelFormat::Rgb32) {
                v = view.Row32(y)[x];
                end = RunEnd32(view.Row32(y), x + 1, width_, v);
            } else {
                v = view.Row(y)[x];
                end = RunEnd8(view.Row(y), x + 1, width_, static_cast<uint8_t>(v));
            }
            values_.push_back(v);
            lengths_.push_back(static_cast<uint32_t>(end - x));
            x = end;
        }
    }
    // Releases spare capacity so that Bytes reports only what is held.
    values_.shrink_to_fit();
    lengths_.shrink_to_fit();
}

bool PixelRuns::Fits(const BitmapView& view) const {
    return view.data && view.width == width_ && view.height == height_ && view.format == format_ &&
           !lengths_.empty();
}

void PixelRuns::Give(const BitmapView& view) const {
    if (!Fits(view)) return;
    // One run index serves all rows, because the rows follow each other in the vectors; since no
    // run crosses a row's end, x lands exactly on width.
    size_t run = 0;
    for (int32_t y = 0; y < height_; ++y) {
        int32_t x = 0;
        if (format_ == PixelFormat::Rgb32) {
            uint32_t* row = view.Row32(y);
            while (x < width_) {
                std::fill_n(row + x, lengths_[run], values_[run]);
                x += static_cast<int32_t>(lengths_[run++]);
            }
        } else {
            uint8_t* row = view.Row(y);
            while (x < width_) {
                std::memset(row + x, static_cast<int>(values_[run]), lengths_[run]);
                x += static_cast<int32_t>(lengths_[run++]);
            }
        }
    }
}

size_t PixelRuns::Bytes() const {
    return (values_.capacity() + lengths_.capacity()) * sizeof(uint32_t);
}

std::vector<uint32_t> PixelsReference(const BitmapView& view) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < view.height; ++y)
        for (int32_t x = 0; x < view.width; ++x)
            out.push_back(view.format == PixelFormat::Rgb32 ? view.Row32(y)[x] : view.Row(y)[x]);
    return out;
}

} // namespace plat
