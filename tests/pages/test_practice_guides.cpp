// Practice guides: the squares of one-, two- and three-character words, their pixels, and
// the whiteboard's field of squares.

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Color.h"
#include "pages/Whiteboard.h"
#include "platform/system/PlatformHelpers.h"
#include "pages/PracticeGuides.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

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

TEST(PracticeGuides, TheWhiteboardShowsSquaresOnlyWhenSwitchedOn) {
    SettingsDefaultsSet();
    WBBrushColor = 0xFFFFFF;
    WBHorizontalLine = WBVerticalLine = false;
    WBHWidth = 50;
    const uint32_t guide = plat::ColorToPixel32(kGuideColor) & 0xFFFFFF;
    for (const bool on : {false, true}) {
        PracticeGuides = on;
        plat::Bitmap board;
        board.SetSize(240, 240);
        BoardPaint(board, 240, 240);
        // Without a ruled line the squares keep the rows' rhythm: edges every 100 pixels
        // (two rows of 50), a centre cross at 50 (somewhere along it).
        EXPECT_EQ(Px(board, 100, 10) == guide, on);
        EXPECT_EQ(Px(board, 10, 100) == guide, on);
        bool cross = false;
        for (int32_t y = 2; y < 98; ++y) cross = cross || Px(board, 50, y) == guide;
        EXPECT_EQ(cross, on);
        EXPECT_NE(Px(board, 25, 10), guide); // nothing at the quarter
    }
    SettingsDefaultsSet();
}

// The side follows the ruled lines: twice their spacing (or a multiple of it) so that the
// outlines and the crosses fall on lines, never closer than the lines, never small.
TEST(PracticeGuides, WhiteboardSquaresMatchTheRuledLines) {
    struct Case {
        const char* name;
        int32_t h, v; // spacings down and across; 0: no lines
        int32_t side;
    } cases[] = {
        {"rows of 50 (the default)", 50, 0, 100},
        {"rows and columns of 50", 50, 50, 100},
        {"columns of 50 only", 0, 50, 100},
        {"columns of half the rows' spacing", 50, 25, 100},
        {"spacings sharing a small multiple", 60, 40, 240},
        {"unrelated spacings follow the rows", 50, 60, 200},
        {"rows of 20: two rows per half square", 20, 0, 80},
        {"rows of 30: small squares grow to whole rows", 30, 0, 120},
        {"rows of 1", 1, 0, 80},
        {"wide rows", 300, 256, 600},
        {"no lines at all", 0, 0, kGuideFieldMinSide},
        {"negative spacings are no lines", -5, -7, kGuideFieldMinSide},
        {"enormous spacing stays in range", 2147483647, 0, 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t side = GuideFieldSide(c.h, c.v);
        EXPECT_EQ(side, c.side);
        EXPECT_GE(side, kGuideFieldMinSide);
        if (c.h > 0 && c.h < (1 << 19)) {
            EXPECT_EQ(side % (2 * c.h), 0); // every guide line down the board on a ruled line
            EXPECT_GE(side / 2, c.h);
        }
        if (c.v > 0) {
            EXPECT_GE(side / 2, c.v);
        }
    }
}

// Rows where a column of the board changes from board colour to a line (ruled or guide):
// the start of every line crossing it.
std::vector<int32_t> LineStarts(const plat::Bitmap& b, int32_t x, uint32_t boardColour) {
    std::vector<int32_t> starts;
    bool inLine = false;
    for (int32_t y = 0; y < b.Height(); ++y) {
        const bool line = Px(b, x, y) != boardColour;
        if (line && !inLine) starts.push_back(y);
        inLine = line;
    }
    return starts;
}

// With the guides on, a column of the board between square edges and crosses is crossed by
// no more lines than the ruled ones: every guide line lies on a ruled line.
TEST(PracticeGuides, GuidesOnTheWhiteboardAreNoDenserThanItsGrid) {
    struct Case {
        bool horizontal, vertical;
        int32_t h, v;
    } cases[] = {
        {true, false, 50, 50}, {true, true, 50, 25}, {true, false, 20, 50}, {true, true, 40, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.v);
        SettingsDefaultsSet();
        WBBrushColor = 0xFFFFFF;
        WBPenColor = 0xBBBBBB;
        WBHorizontalLine = c.horizontal;
        WBVerticalLine = c.vertical;
        WBHWidth = c.h;
        WBVWidth = c.v;
        plat::Bitmap board(plat::PixelFormat::Rgb32);
        board.SetSize(480, 480);
        PracticeGuides = false;
        BoardPaint(board, 480, 480);
        // A column right of the first square's left edge, off every vertical line.
        const int32_t x = 7;
        const std::vector<int32_t> ruled = LineStarts(board, x, 0xFFFFFF);
        ASSERT_FALSE(ruled.empty());
        PracticeGuides = true;
        BoardPaint(board, 480, 480);
        const std::vector<int32_t> guided = LineStarts(board, x, 0xFFFFFF);
        // Apart from the board's own top and bottom rows (the outer edges of the squares
        // there), every line crossing the column is a ruled one, the guides' pen widening
        // it: the bottom edge of a square and the top edge of the next lie at its sides.
        ASSERT_FALSE(guided.empty());
        EXPECT_EQ(guided.front(), 0);
        size_t inner = 0;
        for (const int32_t g : guided) {
            if (g == 0 || g >= 480 - 2) continue;
            ++inner;
            const bool onRuled = std::any_of(ruled.begin(), ruled.end(),
                                             [g](int32_t r) { return std::abs(g - r) <= 2; });
            EXPECT_TRUE(onRuled) << "a guide line at row " << g;
        }
        EXPECT_EQ(inner, ruled.size());
    }
    SettingsDefaultsSet();
}

} // namespace
