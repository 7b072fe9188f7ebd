// The screen overlay: a picture shown in place of the composite on the screen picture
// only, ended by anything that changes the page.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"

#include <functional>

using namespace surfacetest;
using plat::Point;

namespace {

// Pixel word of the colour Square fills with, so counting it on the screen measures exactly the
// square drawn on the overlay.
const uint32_t kModel = plat::ColorToPixel32(0x1E8CFF);
// The screen mark is expected to show in this colour; counting it tells whether the mark is still
// drawn above the overlay.
const uint32_t kGreen = plat::ColorToPixel32(0x00A000);

// Shows a drawing on the overlay through ScreenOverlayShow and checks the screen picture, the
// layers and the list. Each test counts calls of the end callback in the ends field.
class ScreenOverlayTest : public SurfaceTest {
protected:
    // Counts pixels of the screen picture equal to word; the composite is checked separately, so a
    // count here says what only the screen shows.
    int32_t OnScreen(uint32_t word) { return CountWhere(img->Picture(), word, true); }
    // Whole screen bytes, compared to prove nothing else on the screen moved.
    std::vector<uint8_t> Screen() { return BitmapBytes(img->Picture()); }
    // A filled square on the overlay, shown.
    void Square(plat::Bitmap& overlay, const plat::Rect& r) {
        // Fills r on the overlay and then shows it; the fill alone does not reach the screen,
        // which is why ScreenOverlayShow follows.
        plat::Canvas& canvas = overlay.GetCanvas();
        canvas.brush = {0x1E8CFF, plat::BrushStyle::Solid};
        canvas.FillRect(r);
        img->ScreenOverlayShow(r);
    }
    // Calls of the end callback passed to ScreenOverlayBegin; reset before each case that expects
    // exactly one.
    int32_t ends = 0;
};

TEST_F(ScreenOverlayTest, ShowsOnTheScreenOnlyAndEndsWithTheScreenAsBefore) {
    Stroke({{20, 20}, {180, 130}}); // ink beneath
    // Snapshots before the overlay begins, so the overlay can be shown to leave the layers and the
    // list as they were.
    const LayerBytes before = Layers();
    const std::vector<uint8_t> screen = Screen();
    const std::vector<TPenE> elements = Elements();
    // The mark is added before the overlay, so screenWithMark is the screen the overlay must give
    // back when it ends.
    img->ScreenMarkAdd({{100, 100}, true, 1});
    const std::vector<uint8_t> screenWithMark = Screen();

    plat::Bitmap* overlay = img->ScreenOverlayBegin([this] { ++ends; });
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(img->ScreenOverlayOn());
    EXPECT_EQ(BitmapBytes(*overlay), BitmapBytes(img->Composite())); // starts as the page
    EXPECT_EQ(Screen(), screenWithMark);                             // nothing shown yet

    Square(*overlay, {30, 40, 60, 70});
    // The rect {30, 40, 60, 70} yields 30 × 30 = 900 pixels, the right and bottom edges excluded.
    EXPECT_EQ(OnScreen(kModel), 30 * 30);
    EXPECT_GT(OnScreen(kGreen), 20); // the mark stays on top
    EXPECT_EQ(Layers(), before);
    // The square exists only on the screen; the composite never gets it.
    EXPECT_EQ(CountWhere(img->Composite(), kModel, true), 0);
    EXPECT_EQ(Elements().size(), elements.size());

    img->ScreenOverlayEnd();
    EXPECT_FALSE(img->ScreenOverlayOn());
    EXPECT_EQ(Screen(), screenWithMark);
    // The callback is for an end forced by a page change, not for the owner's own
    // ScreenOverlayEnd.
    EXPECT_EQ(ends, 0);      // the owner ended it: no call back
    img->ScreenOverlayEnd(); // again: nothing
    EXPECT_EQ(Screen(), screenWithMark);
    // With the mark cleared and everything redrawn, the screen is byte for byte the one taken
    // before the mark.
    img->ScreenMarksClear();
    img->BitmapDispAll();
    EXPECT_EQ(Screen(), screen);
}

TEST_F(ScreenOverlayTest, ARedrawAtAnotherScaleShowsIt) {
    plat::Bitmap* overlay = img->ScreenOverlayBegin([this] { ++ends; });
    ASSERT_NE(overlay, nullptr);
    Square(*overlay, {0, 0, 100, 150}); // the left half of the page
    // Doubling the picture size scales the page by 2 in each direction, so the 100 × 150 square
    // should cover about 4 × 15000 = 60000 screen pixels; the bounds allow 10% either way for edge
    // pixels of the scaling.
    img->SetPictureSize(2 * kPageW, 2 * kPageH);
    img->BitmapFit();
    EXPECT_TRUE(img->ScreenOverlayOn());
    EXPECT_EQ(ends, 0);
    const int32_t shown = OnScreen(kModel);
    EXPECT_GT(shown, 4 * 100 * 150 * 9 / 10);
    EXPECT_LT(shown, 4 * 100 * 150 * 11 / 10);
}

TEST_F(ScreenOverlayTest, ChangesToThePageEndItFirst) {
    // Ink and discs on the page first, so replay and clearing have something to redraw.
    UseStrokeOrderPen();
    Stroke({{20, 30}, {120, 30}});
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a stroke",
         [this] {
             Stroke({{40, 100}, {160, 100}});
         }},
        {"layers cleared", [this] { img->ClearLayers(); }},
        {"replay",
         [this] {
             img->ClearLayers();
             img->PenListPlay(false);
         }},
        {"a page loaded",
         [this] {
             plat::Bitmap page;
             page.SetSize(kPageW, kPageH);
             page.GetCanvas().brush = {0xFFFFFF, plat::BrushStyle::Solid};
             page.GetCanvas().FillRect({0, 0, kPageW, kPageH});
             img->BitmapLoad(page, true);
             img->BitmapDisp();
         }},
        {"erase all", [this] { img->BitmapErase(false); }},
    };
    // Each change must end the overlay before it draws, clear the square from the screen and call
    // back exactly once.
    for (const Case& c : cases) {
        ends = 0;
        plat::Bitmap* overlay = img->ScreenOverlayBegin([this] { ++ends; });
        ASSERT_NE(overlay, nullptr) << c.name;
        Square(*overlay, {10, 60, 190, 90});
        ASSERT_GT(OnScreen(kModel), 0) << c.name;
        c.change();
        EXPECT_FALSE(img->ScreenOverlayOn()) << c.name;
        EXPECT_EQ(OnScreen(kModel), 0) << c.name; // no stale model left on the screen
        EXPECT_EQ(ends, 1) << c.name;
    }
}

// With a page of zero size ScreenOverlayBegin gives no bitmap and leaves the overlay off.
TEST_F(ScreenOverlayTest, APageOfNoSizeHasNone) {
    img->BitmapSet(0, 0);
    EXPECT_EQ(img->ScreenOverlayBegin([this] { ++ends; }), nullptr);
    EXPECT_FALSE(img->ScreenOverlayOn());
}

} // namespace
