// Practice guides: the squares of one-, two- and three-character words, their pixels, and
// the whiteboard's field of squares.

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Color.h"
#include "settings/PlatformHelpers.h"
#include "settings/PracticeGuides.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PracticeGuides, OneSquarePerCharacterCentredOnTheLine) {
    struct Case {
        const char* name;
        int32_t left;
        std::vector<int32_t> edges;
        int32_t top, lineHeight;
        std::vector<TGuideSquare> expected;
    } cases[] = {
        {"one character", 100, {400}, 50, 360, {{100, 80, 300}}},
        {"two characters", 40, {340, 640}, 10, 400, {{40, 60, 300}, {340, 60, 300}}},
        {"three characters of different widths",
         0,
         {200, 380, 600},
         0,
         200,
         {{0, 0, 200}, {200, 10, 180}, {380, -10, 220}}},
        {"a column without width (second half of a surrogate pair) gets none",
         10,
         {110, 110},
         0,
         100,
         {{10, 0, 100}}},
        {"no characters", 10, {}, 0, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuideSquares(c.left, c.edges, c.top, c.lineHeight), c.expected) << c.name;
}

uint32_t Px(const plat::Bitmap& b, int32_t x, int32_t y) {
    return reinterpret_cast<const uint32_t*>(b.ScanLine(y))[x] & 0xFFFFFF;
}

TEST(PracticeGuides, OutlineSolidCrossDottedInsideEmpty) {
    plat::Bitmap page;
    page.SetSize(120, 120);
    plat::Canvas& canvas = page.GetCanvas();
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, 120, 120});
    GuidesPaint(canvas, {{10, 10, 100}});
    const uint32_t guide = plat::ColorToPixel32(kGuideColor) & 0xFFFFFF;
    // Every pixel of the outline's middle row and column is guide colour.
    for (int32_t i = 12; i < 108; ++i) {
        EXPECT_EQ(Px(page, 10, i), guide) << i;
        EXPECT_EQ(Px(page, i, 10), guide) << i;
    }
    // The cross through (60, 60) has gaps: some of its pixels are guide, some white.
    int32_t on = 0, off = 0;
    for (int32_t y = 14; y < 106; ++y) (Px(page, 60, y) == guide ? on : off)++;
    EXPECT_GT(on, 20);
    EXPECT_GT(off, 10);
    EXPECT_EQ(Px(page, 35, 35), 0xFFFFFFu); // inside a quarter: nothing
}

TEST(PracticeGuides, UnderTextOnlyWhitePixelsTakeTheGuides) {
    plat::Bitmap page;
    page.SetSize(120, 120);
    plat::Canvas& canvas = page.GetCanvas();
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, 120, 120});
    canvas.brush = {0xC0C0C0, plat::BrushStyle::Solid}; // a grey "glyph" over the left edge
    canvas.FillRect({0, 30, 40, 60});
    canvas.brush = {0xFAFAFA, plat::BrushStyle::Solid}; // a near-white glyph edge
    canvas.FillRect({0, 60, 40, 62});
    GuidesPaintUnder(page, {{10, 10, 100}});
    const uint32_t guide = plat::ColorToPixel32(kGuideColor) & 0xFFFFFF;
    EXPECT_EQ(Px(page, 10, 20), guide);
    EXPECT_EQ(Px(page, 10, 40), 0xC0C0C0u);
    EXPECT_EQ(Px(page, 10, 61), 0xFAFAFAu);
    EXPECT_EQ(Px(page, 109, 40), guide);
}

TEST(PracticeGuides, TheWhiteboardShowsSquaresOfTheGridSpacingOnlyWhenSwitchedOn) {
    SettingsDefaultsSet();
    WBBrushColor = 0xFFFFFF;
    WBHorizontalLine = WBVerticalLine = false;
    WBHWidth = 50;
    const uint32_t guide = plat::ColorToPixel32(kGuideColor) & 0xFFFFFF;
    for (const bool on : {false, true}) {
        PracticeGuides = on;
        plat::Bitmap board;
        board.SetSize(200, 120);
        BoardPaint(board, 200, 120);
        // Square edges every 50 pixels, a centre cross at 25 (somewhere along it).
        EXPECT_EQ(Px(board, 50, 10) == guide, on);
        EXPECT_EQ(Px(board, 10, 100) == guide, on);
        bool cross = false;
        for (int32_t y = 2; y < 48; ++y) cross = cross || Px(board, 75, y) == guide;
        EXPECT_EQ(cross, on);
    }
    SettingsDefaultsSet();
}

} // namespace
