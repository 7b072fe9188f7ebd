// Verdict marks: on the screen picture only, kept through refreshes, gone with the layers.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"

using namespace surfacetest;
using plat::Point;

namespace {

const uint32_t kGreen = plat::ColorToPixel32(0x00A000);
const uint32_t kRed = plat::ColorToPixel32(0x0000E0);

class ScreenMarkTest : public SurfaceTest {
protected:
    int32_t OnScreen(uint32_t word) { return CountWhere(img->Picture(), word, true); }
};

TEST_F(ScreenMarkTest, MarksAreOnTheScreenPictureOnly) {
    UseStrokeOrderPen();
    Stroke({{40, 60}, {80, 60}, {120, 60}});
    const LayerBytes before = Layers();
    img->ScreenMarkAdd({{40, 60}, true, 1});
    img->ScreenMarkAdd({{40, 110}, false, 3});
    EXPECT_GT(OnScreen(kGreen), 20);
    EXPECT_GT(OnScreen(kRed), 20);
    EXPECT_EQ(CountWhere(img->Composite(), kGreen, true), 0);
    EXPECT_EQ(CountWhere(img->Composite(), kRed, true), 0);
    EXPECT_EQ(Layers(), before);
    // Up and to the right of the start point, clear of its disc.
    const plat::Rect r = img->ScreenMarkRect({{40, 60}, true, 1});
    EXPECT_GT(r.left, 40 + 5);
    EXPECT_LT(r.bottom, 60);
}

TEST_F(ScreenMarkTest, MarksOfStrokesFromOnePointStandSideBySide) {
    img->ScreenMarkAdd({{60, 80}, false, 3});
    img->ScreenMarkAdd({{60, 80}, false, 4});
    img->ScreenMarkAdd({{62, 81}, true, 5});
    const std::vector<TScreenMark>& marks = img->ScreenMarks();
    ASSERT_EQ(marks.size(), 3u);
    for (size_t i = 0; i < marks.size(); ++i) {
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const plat::Rect a = img->ScreenMarkRect(marks[i]);
            const plat::Rect b = img->ScreenMarkRect(marks[j]);
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left) << i << " " << j;
        }
    }
    EXPECT_EQ(marks[0].shift, 0);
    EXPECT_GT(marks[2].shift, marks[1].shift);
}

TEST_F(ScreenMarkTest, RefreshesKeepMarksThatTheyCover) {
    UseStrokeOrderPen();
    img->ScreenMarkAdd({{40, 60}, true, 1});
    const int32_t green = OnScreen(kGreen);
    ASSERT_GT(green, 0);
    // A stroke through the mark's place composes and copies that box again.
    Stroke({{50, 38}, {90, 38}});
    EXPECT_EQ(img->ScreenMarks().size(), 1u);
    EXPECT_GT(OnScreen(kGreen), 0);
    img->BitmapDispAll();
    EXPECT_EQ(OnScreen(kGreen), green);
    img->BitmapToImage();
    EXPECT_GT(OnScreen(kGreen), 0);
}

TEST_F(ScreenMarkTest, ClearingTheLayersDropsTheMarks) {
    struct Case {
        const char* what;
        void (*step)(TPenImage&);
    };
    const Case cases[] = {
        {"erase all", [](TPenImage& s) { s.BitmapErase(false); }},
        {"undo",
         [](TPenImage& s) {
             s.BitmapErase(true);
             UdoUndo(*s.PenList);
             s.PenListPlay(false);
         }},
        {"redo",
         [](TPenImage& s) {
             s.BitmapErase(true);
             UdoRedo(*s.PenList);
             s.PenListPlay(false);
         }},
        {"page load", [](TPenImage& s) { s.BitmapInit(); }},
        {"replay",
         [](TPenImage& s) {
             s.ClearLayers();
             s.PenListPlay(true);
         }},
    };
    for (const Case& c : cases) {
        Make();
        UseStrokeOrderPen();
        Stroke({{40, 60}, {120, 60}});
        img->ScreenMarkAdd({{40, 60}, false, 2});
        ASSERT_GT(OnScreen(kRed), 0) << c.what;
        c.step(*img);
        img->BitmapDispAll();
        EXPECT_TRUE(img->ScreenMarks().empty()) << c.what;
        EXPECT_EQ(OnScreen(kRed), 0) << c.what;
    }
}

} // namespace
