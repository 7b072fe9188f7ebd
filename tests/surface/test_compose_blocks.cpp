// Composition skips runs without ink in blocks: a single inked pixel anywhere in a block,
// with the box starting at even and odd columns, must still be composed.

#include "surface/Compose.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The page is 40 by 3 pixels. The widest case, start 7 plus offset 15, inks column 22, so every
// inked pixel stays inside the page and the box.
constexpr int32_t kW = 40, kH = 3;

struct Layers {
    // Both copies start from the same composite fill. A pixel that neither composer touches
    // therefore compares equal, and only real differences in what they write fail the test.
    std::vector<uint32_t> background = std::vector<uint32_t>(kW * kH, 0x00FFFFFF);
    std::vector<uint32_t> colour = std::vector<uint32_t>(kW * kH, surface::kNoInk);
    std::vector<uint32_t> composite = std::vector<uint32_t>(kW * kH, 0xDEADBEEF);
    // Coverage has 2W+2 by 2H+2 samples, which is 82 by 8 here.
    std::vector<uint8_t> coverage = std::vector<uint8_t>((2 * kW + 2) * (2 * kH + 2), 0);

    surface::ComposeLayers Views() {
        auto view = [](std::vector<uint32_t>& v) {
            return plat::BitmapView{reinterpret_cast<uint8_t*>(v.data()), kW, kH, kW * 4,
                                    plat::PixelFormat::Rgb32, nullptr};
        };
        // The coverage view uses one byte per sample, so its stride equals its width of 2 * kW +
        // 2. The colour views use four bytes per pixel.
        return {view(background), view(colour),
                plat::BitmapView{coverage.data(), 2 * kW + 2, 2 * kH + 2, 2 * kW + 2,
                                 plat::PixelFormat::Indexed8, nullptr},
                view(composite)};
    }
    // Blackens one colour pixel and sets its 3 by 3 block of coverage samples to full. For x = 5
    // and y = 1, that is coverage columns 10 to 12 on rows 2 to 4.
    void Ink(int32_t x, int32_t y) {
        colour[y * kW + x] = 0x00000000;
        for (int32_t cy = 2 * y; cy <= 2 * y + 2; ++cy)
            for (int32_t cx = 2 * x; cx <= 2 * x + 2; ++cx) coverage[cy * (2 * kW + 2) + cx] = 255;
    }
};

} // namespace

TEST(ComposeBlocks, OneInkedPixelAtEveryPlaceOfABlock) {
    // Start 0 puts the box on an even column, and starts 1, 3, 5 and 7 put it on odd columns.
    for (const int32_t start : {0, 1, 3, 5, 7}) {
        for (int32_t offset = 0; offset < 16; ++offset) {
            const int32_t x = start + offset; // positions 0..7 of the first two blocks
            Layers fast;
            fast.Ink(x, 1);
            // The copy is taken after inking, so both composers get identical inputs and identical
            // composite fill.
            Layers ref = fast;
            const surface::PixelBox box{start, 0, kW - 1, kH - 1};
            surface::ComposeBox(fast.Views(), box, false);
            surface::ComposeBoxReference(ref.Views(), box, false);
            EXPECT_EQ(fast.composite, ref.composite) << "box from " << start << ", ink at " << x;
            // Index kW + x is row 1 at column x. The inked pixel must no longer show the white
            // background.
            EXPECT_NE(fast.composite[kW + x], 0x00FFFFFFu)
                << "box from " << start << ", ink at " << x << " not composed";
        }
    }
}
