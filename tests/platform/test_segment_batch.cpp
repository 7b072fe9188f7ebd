// Segments held back and written as one union against the same segments drawn one by one
// through the canvas.

#include "RasterTestUtil.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/SegmentBatch.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using plat::Bitmap;
using plat::Pen;
using plat::PenMode;
using plat::PenStyle;
using plat::PixelFormat;
using plat::Point;

struct Stroke {
    Pen pen;
    Point a, b;
};

// Random runs of segments as strokes make them: a walk of short steps with one pen for a
// while (widths 0 to 70, now and then a dot or a step far outside), then another pen. Pen
// values are biased to 0x00 and 0xFF, and a few pens are Clear, XOR or repeat an earlier
// value in another mode.
std::vector<Stroke> RandomStrokes(std::mt19937& rng, int32_t w, int32_t h) {
    auto biased = [&]() -> uint32_t {
        const uint32_t r = rng() % 4;
        return r == 0 ? 0x00u : r == 1 ? 0xFFu : rng() & 0xFFu;
    };
    std::vector<Stroke> out;
    Point p{static_cast<int32_t>(rng() % (w + 1)), static_cast<int32_t>(rng() % (h + 1))};
    const int32_t runs = 1 + static_cast<int32_t>(rng() % 12);
    for (int32_t r = 0; r < runs; ++r) {
        Pen pen;
        pen.color = biased() | biased() << 8 | biased() << 16;
        if (rng() % 3 == 0) pen.color = plat::PaletteIndex(static_cast<int32_t>(biased()));
        pen.width = static_cast<int32_t>(rng() % 71);
        const uint32_t mode = rng() % 10;
        pen.mode = mode < 4   ? PenMode::Copy
                   : mode < 7 ? PenMode::Merge
                   : mode < 9 ? PenMode::Mask
                              : PenMode::Xor;
        pen.style = rng() % 12 == 0 ? PenStyle::Clear : PenStyle::Solid;
        const int32_t steps = 1 + static_cast<int32_t>(rng() % 40);
        for (int32_t i = 0; i < steps; ++i) {
            Point q = p;
            const uint32_t kind = rng() % 20;
            if (kind == 0) {
                // a dot
            } else if (kind == 1) {
                q = {static_cast<int32_t>(rng() % (3 * w + 1)) - w,
                     static_cast<int32_t>(rng() % (3 * h + 1)) - h};
            } else {
                q.x += static_cast<int32_t>(rng() % 25) - 12;
                q.y += static_cast<int32_t>(rng() % 25) - 12;
            }
            // Now and then the width changes within a run, as pen pressure does.
            if (rng() % 8 == 0) pen.width = static_cast<int32_t>(rng() % 71);
            out.push_back({pen, p, q});
            p = q;
        }
    }
    return out;
}

void FillRandom(Bitmap& bmp, std::mt19937& rng) {
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        uint8_t* row = bmp.ScanLine(y);
        for (int32_t i = 0; i < bmp.Stride(); ++i) {
            const uint32_t r = rng() % 4;
            row[i] = r == 0 ? 0x00 : r == 1 ? 0xFF : static_cast<uint8_t>(rng());
        }
    }
}

} // namespace

TEST(SegmentBatch, UnionEqualsSegmentsDrawnOneByOne) {
    std::mt19937 rng(16016);
    struct Size {
        int32_t w, h;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {13, 7}, {31, 17}, {64, 33}, {97, 61}};
    for (PixelFormat format : {PixelFormat::Rgb32, PixelFormat::Indexed8, PixelFormat::Mono1}) {
        for (const Size& size : sizes) {
            for (int round = 0; round < 12; ++round) {
                Bitmap one(format), batched(format);
                one.SetSize(size.w, size.h);
                batched.SetSize(size.w, size.h);
                FillRandom(one, rng);
                for (int32_t y = 0; y < size.h; ++y)
                    std::memcpy(batched.ScanLine(y), one.ScanLine(y),
                                static_cast<size_t>(one.Stride()));
                const std::vector<Stroke> strokes = RandomStrokes(rng, size.w, size.h);
                plat::Canvas& canvas = one.GetCanvas();
                {
                    plat::SegmentBatch batch(batched);
                    for (const Stroke& s : strokes) {
                        canvas.pen = s.pen;
                        canvas.MoveTo(s.a.x, s.a.y);
                        canvas.LineTo(s.b.x, s.b.y);
                        batch.LineTo(s.pen, s.a, s.b);
                    }
                } // the batch's end writes what it holds
                for (int32_t y = 0; y < size.h; ++y) {
                    // Whole rows, padding bytes too.
                    ASSERT_EQ(std::memcmp(one.ScanLine(y), batched.ScanLine(y),
                                          static_cast<size_t>(one.Stride())),
                              0)
                        << "format " << static_cast<int>(format) << " size " << size.w << "x"
                        << size.h << " round " << round << " row " << y << ", " << strokes.size()
                        << " segments, first width " << strokes[0].pen.width;
                }
            }
        }
    }
}

TEST(SegmentBatch, HeldSegmentsAreWrittenByFlushAndBeforeAnotherValue) {
    Bitmap bmp(PixelFormat::Indexed8);
    bmp.SetSize(40, 20);
    plat::SegmentBatch batch(bmp);
    const Pen grey{plat::PaletteIndex(100), 9, PenStyle::Solid, PenMode::Copy};
    batch.LineTo(grey, {5, 10}, {15, 10});
    EXPECT_EQ(plat::test::Value(bmp, 10, 10), 0u); // held back
    const Pen other{plat::PaletteIndex(7), 3, PenStyle::Solid, PenMode::Merge};
    batch.LineTo(other, {10, 10}, {30, 10});
    EXPECT_EQ(plat::test::Value(bmp, 6, 10), 100u); // the grey run was written first
    EXPECT_EQ(plat::test::Value(bmp, 20, 10), 0u);  // the OR run is held
    batch.Flush();
    EXPECT_EQ(plat::test::Value(bmp, 10, 10), 100u | 7u);
    EXPECT_EQ(plat::test::Value(bmp, 20, 10), 7u);
}

// Chains of wide segments, each starting where the last ended (whose end disc the batch
// then finds in the union already), through dots, width changes, edges and points far
// outside, where a segment is cut down before it is scanned.
TEST(SegmentBatch, ChainsThroughFarPointsEqualSegmentsDrawnOneByOne) {
    std::mt19937 rng(160162);
    const int32_t far[] = {1 << 20, (1 << 26) + 3, 1 << 27, 1 << 30};
    for (PixelFormat format : {PixelFormat::Rgb32, PixelFormat::Indexed8, PixelFormat::Mono1}) {
        for (int round = 0; round < 40; ++round) {
            const int32_t w = 1 + static_cast<int32_t>(rng() % 90);
            const int32_t h = 1 + static_cast<int32_t>(rng() % 70);
            Bitmap one(format), batched(format);
            one.SetSize(w, h);
            batched.SetSize(w, h);
            FillRandom(one, rng);
            for (int32_t y = 0; y < h; ++y)
                std::memcpy(batched.ScanLine(y), one.ScanLine(y),
                            static_cast<size_t>(one.Stride()));
            Pen pen;
            pen.color = rng() % 2 == 0 ? 0x000000 : 0xFFFFFF;
            pen.mode = rng() % 2 == 0 ? PenMode::Copy : PenMode::Merge;
            pen.width = 2 + static_cast<int32_t>(rng() % 39);
            plat::Canvas& canvas = one.GetCanvas();
            canvas.pen = pen;
            Point p{static_cast<int32_t>(rng() % (w + 1)), static_cast<int32_t>(rng() % (h + 1))};
            canvas.MoveTo(p.x, p.y);
            {
                plat::SegmentBatch batch(batched);
                for (int i = 0; i < 30; ++i) {
                    Point q = p;
                    const uint32_t kind = rng() % 12;
                    if (kind == 0) {
                        // a dot
                    } else if (kind == 1) {
                        const int32_t f = far[rng() % 4];
                        q = {rng() % 2 == 0 ? f : -f, static_cast<int32_t>(rng() % (h + 1))};
                        if (rng() % 2 == 0) std::swap(q.x, q.y);
                    } else if (kind == 2) {
                        pen.width = 2 + static_cast<int32_t>(rng() % 39);
                    } else {
                        q.x += static_cast<int32_t>(rng() % 31) - 15;
                        q.y += static_cast<int32_t>(rng() % 31) - 15;
                    }
                    canvas.pen = pen;
                    canvas.MoveTo(p.x, p.y);
                    canvas.LineTo(q.x, q.y);
                    batch.LineTo(pen, p, q);
                    p = q;
                }
            }
            for (int32_t y = 0; y < h; ++y)
                ASSERT_EQ(std::memcmp(one.ScanLine(y), batched.ScanLine(y),
                                      static_cast<size_t>(one.Stride())),
                          0)
                    << "format " << static_cast<int>(format) << " size " << w << "x" << h
                    << " round " << round << " row " << y;
        }
    }
}
