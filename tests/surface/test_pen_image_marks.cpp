// Verdict marks: on the screen picture only, kept through refreshes, gone with the layers.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"
#include "surface/Compose.h"

#include <algorithm>
#include <cmath>

using namespace surfacetest;
using plat::Point;

namespace {

const uint32_t kGreen = plat::ColorToPixel32(0x00A000);
const uint32_t kRed = plat::ColorToPixel32(0x0000E0);

class ScreenMarkTest : public SurfaceTest {
protected:
    int32_t OnScreen(uint32_t word) { return CountWhere(img->Picture(), word, true); }

    // A page of w x h in one colour at scale 1.
    void MakePage(int32_t w, int32_t h, plat::Color color) {
        img = std::make_unique<TPenImage>();
        img->InkContextSet(InkContextCurrent());
        img->SetPictureSize(w, h);
        img->isFixed = true;
        plat::Bitmap page;
        page.SetSize(w, h);
        plat::Canvas& canvas = page.GetCanvas();
        canvas.brush = {color, plat::BrushStyle::Solid};
        canvas.FillRect({0, 0, w, h});
        img->BitmapLoad(page, true);
        img->PenList = &list;
        img->BitmapDisp();
    }
    // A wide page of one dark grey, so that the reasons fit and their halo shows.
    void MakeWideDark() { MakePage(480, 160, 0x404040); }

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
    // Without a path: up and to the right of the start point, clear of its disc.
    const plat::Rect r = img->ScreenMarkRect(img->ScreenMarks().front());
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
        {QString(), 60}, // no reason: the expected stroke, "2画目"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        MakeWideDark();
        img->ScreenMarkAdd({{40, 110}, false, 2, c.reason});
        const plat::Rect r = img->ScreenMarkRect(img->ScreenMarks().back());
        // The cross fills the left of the box, about as wide as a circle's (2 * (17 + 7)).
        const plat::Rect cross = Extent({r.left, r.top, r.left + 44, r.bottom}, kRed);
        const plat::Rect text = Extent({r.left + 44, r.top, r.right, r.bottom}, kRed);
        ASSERT_LE(cross.top, cross.bottom);
        ASSERT_LE(text.top, text.bottom);
        // The text stands beside the cross, at least as tall as it, and is the reason.
        EXPECT_GE(text.bottom - text.top, cross.bottom - cross.top);
        EXPECT_LT(text.top, (cross.top + cross.bottom) / 2);
        EXPECT_GT(text.bottom, (cross.top + cross.bottom) / 2);
        EXPECT_GE(text.right - text.left, c.minWidth);
        // Its halo: white on the dark page around the text, and nowhere outside the box.
        const plat::Rect halo = Extent({r.left + 44, r.top, r.right, r.bottom}, kWhite);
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
    img->ScreenMarkAdd({{60, 80}, false, 3, QStringLiteral("3画目の番")});
    img->ScreenMarkAdd({{60, 80}, false, 4, QStringLiteral("向きが逆")});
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
    EXPECT_GT(marks[1].offset.x, marks[0].offset.x);
    EXPECT_GT(marks[2].offset.x, marks[1].offset.x);
}

// A circle is as large and as bold as a cross: the same square, lines of the same width.
TEST_F(ScreenMarkTest, CircleAndCrossAreAsLargeAndAsBold) {
    MakeWideDark();
    img->ScreenMarkAdd({{40, 110}, true, 2});
    img->ScreenMarkAdd({{240, 110}, false, 2, QStringLiteral("向きが逆")});
    const plat::Rect circleBox = img->ScreenMarkRect(img->ScreenMarks()[0]);
    const plat::Rect crossBox = img->ScreenMarkRect(img->ScreenMarks()[1]);
    const plat::Rect circle = Extent(circleBox, kGreen);
    const plat::Rect cross =
        Extent({crossBox.left, crossBox.top, crossBox.left + 44, crossBox.bottom}, kRed);
    ASSERT_LE(circle.top, circle.bottom);
    ASSERT_LE(cross.top, cross.bottom);
    EXPECT_GE(circle.right - circle.left, 36);
    EXPECT_NEAR(circle.right - circle.left, cross.right - cross.left, 3);
    EXPECT_NEAR(circle.bottom - circle.top, cross.bottom - cross.top, 3);
    // The circle's line, across its middle row from the left: at least six pixels.
    const int32_t row = (circle.top + circle.bottom) / 2;
    int32_t line = 0;
    for (int32_t x = circle.left; x < (circle.left + circle.right) / 2; ++x)
        line += img->Picture().Row32(row)[x] == kGreen;
    EXPECT_GE(line, 6);
}

// Each mark stands beside its own stroke a way along it: off every stroke's ink and disc,
// nearer its own stroke than any other, away from the start point where the strokes of a
// corner of 口 begin side by side, clear of the other marks and inside the picture (a
// stroke along the page's right edge too).
TEST_F(ScreenMarkTest, MarksStandBesideTheirStrokesOffTheInk) {
    MakePage(480, 320, 0xFFFFFF);
    UseStrokeOrderPen();
    struct Case {
        std::vector<Point> path;
        bool right;
        QString reason;
    };
    const std::vector<Case> cases = {
        {{{100, 80}, {100, 160}, {100, 240}}, true, {}}, // 口's left side
        {{{100, 80}, {200, 80}, {300, 80}, {300, 240}}, false, QStringLiteral("2画目の番")},
        {{{100, 240}, {200, 240}, {300, 240}}, true, {}},                         // its bottom
        {{{466, 40}, {466, 160}, {466, 300}}, false, QStringLiteral("向きが逆")}, // the edge
    };
    for (const Case& c : cases) {
        img->MouseDown(plat::MouseButton::Left, 0, c.path.front().x, c.path.front().y);
        for (size_t i = 1; i < c.path.size(); ++i) {
            // Points every 4 pixels, as a hand gives them.
            const Point a = c.path[i - 1], b = c.path[i];
            const int32_t n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 4;
            for (int32_t k = 1; k <= n; ++k)
                img->MouseMove(0, a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n);
        }
        img->MouseUp(plat::MouseButton::Left, 0, c.path.back().x, c.path.back().y);
    }
    for (const Case& c : cases) img->ScreenMarkAdd({c.path.front(), c.right, 1, c.reason, c.path});
    // Distance from a rectangle to a polyline, sampled every pixel.
    const auto distance = [](const plat::Rect& r, const std::vector<Point>& path) {
        double best = 1e9;
        for (size_t i = 1; i < path.size(); ++i) {
            const Point a = path[i - 1], b = path[i];
            const int32_t n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            for (int32_t k = 0; k <= n; ++k) {
                const double x = a.x + (b.x - a.x) * static_cast<double>(k) / n;
                const double y = a.y + (b.y - a.y) * static_cast<double>(k) / n;
                const double dx = std::max({r.left - x, 0.0, x - (r.right - 1)});
                const double dy = std::max({r.top - y, 0.0, y - (r.bottom - 1)});
                best = std::min(best, std::hypot(dx, dy));
            }
        }
        return best;
    };
    const std::vector<TScreenMark>& marks = img->ScreenMarks();
    ASSERT_EQ(marks.size(), cases.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        const plat::Rect r = img->ScreenMarkRect(marks[i]);
        SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(r.left) + "," +
                     std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
                     std::to_string(r.bottom));
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 480 && r.bottom <= 320);
        int32_t ink = 0;
        for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, 320); ++y)
            for (int32_t x = std::max(r.left, 0); x < std::min(r.right, 480); ++x)
                ink += (img->PBitmap.Row32(y)[x] & 0xFFFFFF) != surface::kNoInk;
        EXPECT_EQ(ink, 0);
        // The circle or the cross itself (a cross's reason beside it, on the side away from
        // the stroke): a square of 2 * (17 + 7).
        const int32_t mid = (r.top + r.bottom) / 2;
        const plat::Rect symbol = marks[i].labelLeft
                                      ? plat::Rect{r.right - 48, mid - 24, r.right, mid + 24}
                                      : plat::Rect{r.left, mid - 24, r.left + 48, mid + 24};
        const double own = distance(symbol, cases[i].path);
        EXPECT_LT(own, 30);
        for (size_t j = 0; j < cases.size(); ++j) {
            if (j != i) {
                EXPECT_LT(own, distance(symbol, cases[j].path)) << j;
            }
        }
        // Not at the start: the mark lies beside a point a way along the stroke.
        const Point start = cases[i].path.front();
        const double cx = (symbol.left + symbol.right) / 2.0,
                     cy = (symbol.top + symbol.bottom) / 2.0;
        EXPECT_GT(std::hypot(cx - start.x, cy - start.y), 40);
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const plat::Rect o = img->ScreenMarkRect(marks[j]);
            EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom &&
                         o.top < r.bottom)
                << j;
        }
    }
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
