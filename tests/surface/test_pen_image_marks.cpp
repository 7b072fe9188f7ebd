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

    // A wide page of one dark grey, so that the reasons fit and their halo shows.
    void MakeWideDark() {
        img = std::make_unique<TPenImage>();
        img->SetPictureSize(480, 160);
        img->isFixed = true;
        plat::Bitmap page;
        page.SetSize(480, 160);
        plat::Canvas& canvas = page.GetCanvas();
        canvas.brush = {0x404040, plat::BrushStyle::Solid};
        canvas.FillRect({0, 0, 480, 160});
        img->BitmapLoad(page, true);
        img->PenList = &list;
        img->BitmapDisp();
    }

    // The rows and columns in r where the screen has word; empty (top > bottom) for none.
    plat::Rect Extent(const plat::Rect& r, uint32_t word) {
        plat::Rect e{r.right, r.bottom, r.left - 1, r.top - 1};
        const plat::Bitmap& screen = img->Picture();
        for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, screen.Height()); ++y)
            for (int32_t x = std::max(r.left, 0); x < std::min(r.right, screen.Width()); ++x)
                if (screen.Row32(y)[x] == word) {
                    e.left = std::min(e.left, x);
                    e.top = std::min(e.top, y);
                    e.right = std::max(e.right, x);
                    e.bottom = std::max(e.bottom, y);
                }
        return e;
    }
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

TEST_F(ScreenMarkTest, ACrossShowsItsReasonBesideItTallWithAWhiteHalo) {
    struct Case {
        QString reason;
        int32_t minWidth; // of the red text: the reason's characters, or the number
    };
    const Case cases[] = {
        {QStringLiteral("2画目の番"), 100},
        {QStringLiteral("向きが逆"), 80},
        {QStringLiteral("多すぎる"), 80},
        {QStringLiteral("形が違う"), 80},
        {QString(), 8}, // no reason: the expected number, as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        MakeWideDark();
        const TScreenMark mark{{40, 110}, false, 2, 0, c.reason};
        img->ScreenMarkAdd(mark);
        const plat::Rect r = img->ScreenMarkRect(mark);
        // The cross fills the left of the box, up to its circle's width (2 * 12 + 3).
        const plat::Rect cross = Extent({r.left, r.top, r.left + 27, r.bottom}, kRed);
        const plat::Rect text = Extent({r.left + 27, r.top, r.right, r.bottom}, kRed);
        ASSERT_LE(cross.top, cross.bottom);
        ASSERT_LE(text.top, text.bottom);
        // The text stands beside the cross, at least as tall as it, and is the reason.
        EXPECT_GE(text.bottom - text.top, cross.bottom - cross.top);
        EXPECT_LT(text.top, (cross.top + cross.bottom) / 2);
        EXPECT_GT(text.bottom, (cross.top + cross.bottom) / 2);
        EXPECT_GE(text.right - text.left, c.minWidth);
        // Its halo: white on the dark page around the text, and nowhere outside the box.
        const plat::Rect halo = Extent({r.left + 27, r.top, r.right, r.bottom}, kWhite);
        EXPECT_LT(halo.left, text.left);
        EXPECT_GT(halo.right, text.right);
        EXPECT_LT(halo.top, text.top);
        EXPECT_GT(halo.bottom, text.bottom);
        const plat::Rect everywhere = Extent({0, 0, 480, 160}, kWhite);
        EXPECT_TRUE(everywhere.left >= r.left && everywhere.right < r.right &&
                    everywhere.top >= r.top && everywhere.bottom < r.bottom);
        // Still on the screen only.
        EXPECT_EQ(CountWhere(img->Composite(), kRed, true), 0);
        EXPECT_EQ(CountWhere(img->Composite(), kWhite, true), 0);
    }
}

TEST_F(ScreenMarkTest, MarksOfStrokesFromOnePointStandSideBySide) {
    MakeWideDark();
    img->ScreenMarkAdd({{60, 80}, false, 3, 0, QStringLiteral("3画目の番")});
    img->ScreenMarkAdd({{60, 80}, false, 4, 0, QStringLiteral("向きが逆")});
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
