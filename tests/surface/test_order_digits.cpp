// The digits in a stroke-order disc are the stroke's number: the inside of the disc is
// compared with the number's text drawn alone on the disc's fill, for numbers of one and
// two digits.

#include "SurfaceFixture.h"
#include "platform/Rnd.h"

#include <QString>
#include <cmath>

using namespace surfacetest;

namespace {

class OrderDigitsTest : public SurfaceTest {};

TEST_F(OrderDigitsTest, DiscShowsTheCounter) {
    constexpr plat::Color kFill = 0xEEEEEE;
    constexpr int32_t cx = 100, cy = 75;
    for (const int32_t n : {1, 7, 12}) {
        Make();
        PenCounter = n;
        img->DrawOrderNumber(cx, cy, kFill, 0x000000);

        // The number drawn alone with the layer's font, centred where the disc is.
        const QString text = QString::number(n);
        plat::Bitmap reference;
        reference.SetSize(img->PBitmap.Width(), img->PBitmap.Height());
        plat::Canvas& canvas = reference.GetCanvas();
        canvas.pen = {kFill, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
        canvas.brush = {kFill, plat::BrushStyle::Solid};
        canvas.Rectangle(0, 0, reference.Width(), reference.Height());
        canvas.font = img->PBitmap.GetCanvas().font;
        canvas.font.color = 0x000000;
        const plat::Size e = canvas.TextExtent(text);
        canvas.TextOut(cx - e.cx / 2, cy - e.cy / 2, text);

        // Inside the ring, every pixel is the reference's; the digits are there at all.
        const int32_t inner = plat::Rnd(std::hypot(e.cx, e.cy) / 2) + 2 - 4;
        int32_t differing = 0, dark = 0;
        for (int32_t y = cy - inner; y <= cy + inner; ++y)
            for (int32_t x = cx - inner; x <= cx + inner; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > inner * inner) continue;
                differing += Px(img->PBitmap, x, y) != Px(reference, x, y);
                dark += Px(reference, x, y) == 0;
            }
        EXPECT_EQ(differing, 0) << "disc of " << n;
        EXPECT_GT(dark, 10) << "disc of " << n;
    }
}

} // namespace
