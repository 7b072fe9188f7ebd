// A bitmap kept as runs of equal pixels and written back, against its pixels read one by
// one.

#include "platform/raster/PixelRuns.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using plat::Bitmap;
using plat::PixelFormat;

// Rows of long and short runs, single pixels and runs that end at the row's end, of
// values biased to 0x00 and 0xFF, at odd widths (1 included) in both formats; written
// back over noise, and the bytes after each row's pixels left alone.
TEST(PixelRunsTest, WritesBackEveryPixelAndNothingElse) {
    std::mt19937 rng(77);
    for (int32_t round = 0; round < 300; ++round) {
        const PixelFormat format = round % 2 ? PixelFormat::Rgb32 : PixelFormat::Indexed8;
        const int32_t w = 1 + static_cast<int32_t>(rng() % 70);
        const int32_t h = 1 + static_cast<int32_t>(rng() % 20);
        Bitmap source(format);
        source.SetSize(w, h);
        const plat::BitmapView in = source.View();
        for (int32_t y = 0; y < h; ++y) {
            int32_t x = 0;
            while (x < w) {
                const uint32_t pick = rng() % 4;
                const uint32_t v = pick == 0 ? 0u : pick == 1 ? 0xFFFFFFFFu : rng();
                const int32_t len = rng() % 3 == 0 ? 1 + static_cast<int32_t>(rng() % 40) : 1;
                for (int32_t i = 0; i < len && x < w; ++i, ++x) {
                    if (format == PixelFormat::Rgb32)
                        in.Row32(y)[x] = v & 0xFFFFFF;
                    else
                        in.Row(y)[x] = static_cast<uint8_t>(v);
                }
            }
        }
        plat::PixelRuns runs;
        runs.Take(in);

        Bitmap target(format);
        target.SetSize(w, h);
        const plat::BitmapView out = target.View();
        for (int32_t y = 0; y < h; ++y)
            for (int32_t i = 0; i < out.stride; ++i) out.Row(y)[i] = static_cast<uint8_t>(rng());
        std::vector<std::vector<uint8_t>> padding;
        const int32_t used = format == PixelFormat::Rgb32 ? 4 * w : w;
        for (int32_t y = 0; y < h; ++y)
            padding.emplace_back(out.Row(y) + used, out.Row(y) + out.stride);

        ASSERT_TRUE(runs.Fits(out));
        runs.Give(out);
        ASSERT_EQ(plat::PixelsReference(out), plat::PixelsReference(in))
            << "round " << round << ": " << w << "x" << h;
        for (int32_t y = 0; y < h; ++y)
            EXPECT_EQ(std::vector<uint8_t>(out.Row(y) + used, out.Row(y) + out.stride),
                      padding[static_cast<size_t>(y)]);
    }
}

TEST(PixelRunsTest, FitsOnlyTheSizeAndFormatItCameFrom) {
    Bitmap a(PixelFormat::Indexed8);
    a.SetSize(10, 5);
    plat::PixelRuns runs;
    EXPECT_FALSE(runs.Fits(a.View()));
    runs.Take(a.View());
    EXPECT_TRUE(runs.Fits(a.View()));
    Bitmap wider(PixelFormat::Indexed8);
    wider.SetSize(11, 5);
    Bitmap colour(PixelFormat::Rgb32);
    colour.SetSize(10, 5);
    EXPECT_FALSE(runs.Fits(wider.View()));
    EXPECT_FALSE(runs.Fits(colour.View()));
    runs.Clear();
    EXPECT_FALSE(runs.Fits(a.View()));
}

} // namespace
