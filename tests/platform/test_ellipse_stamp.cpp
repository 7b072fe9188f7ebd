// An ellipse written from its kept spans against the same ellipse drawn by the canvas.

#include "platform/raster/Canvas.h"
#include "platform/raster/EllipseStamp.h"
#include "platform/raster/Pixels.h"
#include "support/BitmapBytes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using plat::Bitmap;
using plat::PixelFormat;

// Random boxes of sizes 1..80 and pens of width 0..6 at random places (many across the
// edges and some far outside) on bitmaps of odd sizes, over a noisy background, in both
// pixel formats the surface uses; values biased to 0x00 and 0xFF.
TEST(EllipseStampTest, DrawsWhatTheCanvasDraws) {
    std::mt19937 rng(2024);
    auto biased = [&]() -> uint32_t {
        const uint32_t r = rng() % 4;
        return r == 0 ? 0x000000u : r == 1 ? 0xFFFFFFu : rng() & 0xFFFFFFu;
    };
    for (int32_t round = 0; round < 400; ++round) {
        const PixelFormat format = round % 2 ? PixelFormat::Rgb32 : PixelFormat::Indexed8;
        const int32_t w = 1 + static_cast<int32_t>(rng() % 97);
        const int32_t h = 1 + static_cast<int32_t>(rng() % 61);
        Bitmap reference(format);
        reference.SetSize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t i = 0; i < reference.Stride(); ++i)
                reference.ScanLine(y)[i] = static_cast<uint8_t>(rng());
        Bitmap stamped(format);
        stamped.SetSize(w, h);
        std::memcpy(stamped.ScanLine(0), reference.ScanLine(0),
                    static_cast<size_t>(reference.Stride()) * h);

        const int32_t bw = 1 + static_cast<int32_t>(rng() % 80);
        const int32_t bh = rng() % 3 == 0 ? bw : 1 + static_cast<int32_t>(rng() % 80);
        const int32_t penWidth = static_cast<int32_t>(rng() % 7);
        const bool far = rng() % 20 == 0;
        const int32_t left = far ? -100000 : static_cast<int32_t>(rng() % (w + bw)) - bw;
        const int32_t top = static_cast<int32_t>(rng() % (h + bh)) - bh;
        const uint32_t penColor = biased();
        const uint32_t brushColor = biased();

        plat::Canvas& canvas = reference.GetCanvas();
        canvas.pen = {penColor, penWidth,
                      penWidth == 0 ? plat::PenStyle::Clear : plat::PenStyle::Solid,
                      plat::PenMode::Copy};
        canvas.brush = {brushColor, plat::BrushStyle::Solid};
        canvas.Ellipse(left, top, left + bw, top + bh);

        const plat::EllipseStamp stamp(bw, bh, penWidth == 0 ? 0 : std::max(penWidth, 1));
        stamp.Draw(stamped.View(), left, top, plat::PixelValueFor(stamped.View(), penColor),
                   plat::PixelValueFor(stamped.View(), brushColor), plat::SpanOp::Copy);

        ASSERT_TRUE(BitmapBytes(reference) == BitmapBytes(stamped))
            << "round " << round << ": bitmap " << w << "x" << h << ", box " << bw << "x" << bh
            << " at (" << left << ", " << top << "), pen width " << penWidth;
    }
}

} // namespace
