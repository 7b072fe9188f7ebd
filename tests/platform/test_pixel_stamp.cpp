// A drawing kept as a stamp and written at an offset, against the same drawing moved by
// that offset, over noise; and the drawings a stamp cannot keep.

#include "platform/raster/Canvas.h"
#include "platform/raster/PixelStamp.h"
#include "support/BitmapBytes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using plat::Bitmap;
using plat::PixelFormat;

// A disc with a number, as the stroke-order discs are drawn: an ellipse with a solid pen
// and brush, then text over a filled box, at (dx, dy).
void Disc(Bitmap& b, int32_t dx, int32_t dy, int32_t r, plat::Color line, plat::Color fill,
          int32_t number) {
    // The ellipse's box is centred on (dx + 20, dy + 20). With the largest radius used below, 17,
    // it spans 3 to 37, and with the pen of width 3 it stays inside the 40 by 40 capture.
    plat::Canvas& c = b.GetCanvas();
    c.pen = {line, 3, plat::PenStyle::Solid, plat::PenMode::Copy};
    c.brush = {fill, plat::BrushStyle::Solid};
    c.Ellipse(dx + 20 - r, dy + 20 - r, dx + 20 + r, dy + 20 + r);
    c.font.height = 12;
    c.font.color = line;
    c.font.quality = plat::FontQuality::Antialiased;
    c.TextOut(dx + 14, dy + 14, QString::number(number));
}

TEST(PixelStampTest, WritesWhatTheDrawingWritesMoved) {
    // A fixed seed, so a failing round repeats with the same sizes, colours and offsets.
    std::mt19937 rng(99);
    for (int32_t round = 0; round < 120; ++round) {
        const PixelFormat format = round % 2 ? PixelFormat::Rgb32 : PixelFormat::Indexed8;
        const int32_t r = 6 + static_cast<int32_t>(rng() % 12);
        // Half the rounds use black lines and a light grey fill, the rest random colours, as
        // 24-bit values.
        const plat::Color line = rng() % 2 ? 0x000000 : rng() & 0xFFFFFF;
        const plat::Color fill = rng() % 2 ? 0xEEEEEE : rng() & 0xFFFFFF;
        const int32_t number = static_cast<int32_t>(rng() % 1000);
        // Only the indexed format uses a palette; the grey one serves both the capture and the
        // targets.
        const plat::Palette* palette =
            format == PixelFormat::Indexed8 ? &plat::GreyPalette() : nullptr;
        // The capture draws the disc at the origin of a 40 by 40 bitmap. An empty result means the
        // drawing cannot be kept as a stamp.
        const auto stamp = plat::PixelStamp::Capture(
            format, palette, 40, 40, [&](Bitmap& b) { Disc(b, 0, 0, r, line, fill, number); });
        ASSERT_TRUE(stamp.has_value()) << "round " << round;

        const int32_t w = 1 + static_cast<int32_t>(rng() % 71);
        const int32_t h = 1 + static_cast<int32_t>(rng() % 53);
        Bitmap direct(format), stamped(format);
        for (Bitmap* b : {&direct, &stamped}) {
            b->SetSize(w, h);
            if (palette) b->SetPalette(*palette);
        }
        // Both targets get the same noise. The stamp must therefore write exactly the pixels the
        // drawing writes, and leave the rest as the noise was.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t i = 0; i < direct.Stride(); ++i)
                direct.ScanLine(y)[i] = stamped.ScanLine(y)[i] = static_cast<uint8_t>(rng());
        // dx lies in [-40, w - 1]. For w = 10, rng() % 50 - 40 gives -40 to 9. The disc may lie
        // wholly off the left or top, be clipped at any edge, or lie fully inside.
        const int32_t dx = static_cast<int32_t>(rng() % (w + 40)) - 40;
        const int32_t dy = static_cast<int32_t>(rng() % (h + 40)) - 40;
        Disc(direct, dx, dy, r, line, fill, number);
        stamp->Draw(stamped.View(), dx, dy);
        // Compares whole bitmaps, padding bytes included, and names the round's parameters on
        // failure.
        ASSERT_TRUE(BitmapBytes(direct) == BitmapBytes(stamped))
            << "round " << round << ": " << w << "x" << h << " at (" << dx << ", " << dy
            << "), radius " << r << ", number " << number;
    }
}

TEST(PixelStampTest, RefusesBlendsAndDrawingsThatReachTheBorder) {
    // Antialiased text with no box beneath blends with what lies there.
    const auto blend =
        plat::PixelStamp::Capture(PixelFormat::Rgb32, nullptr, 60, 40, [](Bitmap& b) {
            plat::Canvas& c = b.GetCanvas();
            // A clear brush puts no box under the text, so its antialiased edges mix with the
            // background. A stamp cannot hold that.
            c.brush.style = plat::BrushStyle::Clear;
            c.font.height = 20;
            c.font.color = 0x0000FF;
            c.font.quality = plat::FontQuality::Antialiased;
            c.TextOut(5, 5, QStringLiteral("8a"));
        });
    EXPECT_FALSE(blend.has_value());
    const auto border = plat::PixelStamp::Capture(
        PixelFormat::Indexed8, &plat::GreyPalette(), 20, 20, [](Bitmap& b) {
            plat::Canvas& c = b.GetCanvas();
            c.brush = {plat::PaletteIndex(9), plat::BrushStyle::Solid};
            // The rectangle runs from 10 to 30 in a 20 by 20 capture and is cut off at the border.
            // What lies beyond is unknown, so the capture is refused, while the rectangle from 5
            // to 15 below it is kept.
            c.FillRect({10, 10, 30, 30});
        });
    EXPECT_FALSE(border.has_value());
    const auto inside = plat::PixelStamp::Capture(
        PixelFormat::Indexed8, &plat::GreyPalette(), 20, 20, [](Bitmap& b) {
            plat::Canvas& c = b.GetCanvas();
            c.brush = {plat::PaletteIndex(9), plat::BrushStyle::Solid};
            c.FillRect({5, 5, 15, 15});
        });
    EXPECT_TRUE(inside.has_value());
}

} // namespace
