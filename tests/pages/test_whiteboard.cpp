// The whiteboard's empty page: the board colour and the grid lines.

#include "pages/Whiteboard.h"
#include "platform/raster/Bitmap.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Rows (or columns) that hold grid pixels.
std::set<int32_t> GridRows(const plat::Bitmap& bitmap, uint32_t grid) {
    // Only column 0 is sampled, so a row counts as a grid row when its leftmost pixel, with the
    // top byte masked off, equals the grid colour; a horizontal line that spans the whole width
    // always shows there.
    std::set<int32_t> rows;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        if ((bitmap.Row32(y)[0] & 0xFFFFFF) == grid) rows.insert(y);
    return rows;
}
std::set<int32_t> GridColumns(const plat::Bitmap& bitmap, uint32_t grid) {
    std::set<int32_t> columns;
    // Only row 0 is sampled, so vertical lines are found only while no horizontal line is drawn at
    // y = 0, which is the case when lines start one spacing in.
    for (int32_t x = 0; x < bitmap.Width(); ++x)
        if ((bitmap.Row32(0)[x] & 0xFFFFFF) == grid) columns.insert(x);
    return columns;
}

class BoardPaintTest : public testing::Test {
protected:
    void SetUp() override {
        // The board is white and the grid grey, so a masked pixel comparison tells them apart
        // unambiguously.
        WBBrushColor = 0xFFFFFF;
        WBPenColor = 0x808080;
        bitmap_.SetSize(1024, 768);
    }
    plat::Bitmap bitmap_{plat::PixelFormat::Rgb32};
};

TEST_F(BoardPaintTest, HorizontalLinesOneSpacingApart) {
    WBHorizontalLine = true;
    WBVerticalLine = false;
    WBHWidth = 50;
    BoardPaint(bitmap_, 1024, 768);
    std::set<int32_t> expected;
    // With spacing 50 and height 768 the lines fall at 50, 100, …, 750 (15 lines); there is none
    // at 0, and 800 would lie past the bottom.
    for (int32_t y = 50; y <= 750; y += 50) expected.insert(y);
    EXPECT_EQ(GridRows(bitmap_, 0x808080), expected);
    // Every line spans the whole width, the rest is board.
    for (int32_t x : {0, 511, 1023}) EXPECT_EQ(bitmap_.Row32(100)[x] & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(bitmap_.Row32(99)[1023] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(BoardPaintTest, VerticalLinesAndBothDirections) {
    WBHorizontalLine = true;
    WBVerticalLine = true;
    WBHWidth = 300;
    WBVWidth = 256;
    BoardPaint(bitmap_, 1024, 768);
    // Width 1024 with spacing 256 gives columns 256, 512 and 768, since 1024 is outside the
    // bitmap; height 768 with spacing 300 gives rows 300 and 600.
    EXPECT_EQ(GridColumns(bitmap_, 0x808080), (std::set<int32_t>{256, 512, 768}));
    EXPECT_EQ(GridRows(bitmap_, 0x808080), (std::set<int32_t>{300, 600}));
}

TEST_F(BoardPaintTest, NoGridOrASpacingBelowOneGivesAPlainBoard) {
    const std::tuple<bool, bool, int32_t> cases[] = {
        {false, false, 50}, {true, true, 0}, {true, true, -7}};
    for (const auto& [horizontal, vertical, spacing] : cases) {
        WBHorizontalLine = horizontal;
        WBVerticalLine = vertical;
        WBHWidth = WBVWidth = spacing;
        // The bitmap is sized down to nothing and back before each case, so each case is checked
        // on a freshly sized bitmap.
        bitmap_.SetSize(0, 0);
        bitmap_.SetSize(64, 48);
        BoardPaint(bitmap_, 64, 48);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                ASSERT_EQ(bitmap_.Row32(y)[x] & 0xFFFFFF, 0xFFFFFFu) << spacing << " " << x << "," << y;
    }
}

} // namespace
