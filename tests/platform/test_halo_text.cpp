// Text with a halo: bold glyphs inside a halo of the given width, sized as measured.

#include "platform/text/GlyphText.h"
#include "platform/text/HaloText.h"

#include <gtest/gtest.h>

namespace {

int32_t Count(const std::vector<uint8_t>& coverage) {
    int32_t n = 0;
    for (const uint8_t c : coverage) n += c >= 128 ? 1 : 0;
    return n;
}

TEST(HaloText, GlyphsAreBoldAndTallInsideTheirHalo) {
    struct Case {
        QString text;
        int32_t cell, halo;
    };
    const Case cases[] = {
        {QStringLiteral("2画目の番"), 34, 3},
        {QStringLiteral("向きが逆"), 51, 5},
        {QStringLiteral("多すぎる"), 20, 2},
        {QStringLiteral("12"), 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const plat::HaloTextMask mask = plat::RenderHaloText(QString(), c.cell, c.halo, c.text);
        const plat::Size measured = plat::MeasureHaloText(QString(), c.cell, c.halo, c.text);
        EXPECT_EQ(mask.width, measured.cx);
        EXPECT_EQ(mask.height, measured.cy);
        ASSERT_EQ(mask.ink.size(), size_t(mask.width) * size_t(mask.height));
        ASSERT_EQ(mask.halo.size(), mask.ink.size());
        EXPECT_GE(mask.height, c.cell / 2 + 2 * c.halo);

        // Bolder than the plain glyphs of the same cell.
        const plat::GlyphMask plain = plat::RenderTextMask(QString(), c.cell, c.text);
        EXPECT_GT(Count(mask.ink), Count(plain.coverage) * 5 / 4);

        // Every glyph pixel lies in the halo; the halo reaches its width beyond the glyphs
        // (a pixel of halo without ink next to the glyphs' leftmost column).
        int32_t top = mask.height, bottom = -1, left = mask.width;
        for (int32_t y = 0; y < mask.height; ++y)
            for (int32_t x = 0; x < mask.width; ++x) {
                if (mask.Ink(x, y) < 128) continue;
                EXPECT_GE(mask.Halo(x, y), mask.Ink(x, y)) << x << "," << y;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
        ASSERT_GE(bottom, top);
        // The glyphs fill most of the cell's height.
        EXPECT_GE(bottom - top + 1, c.cell * 3 / 5);
        if (c.halo >= 2) {
            bool haloLeft = false;
            for (int32_t y = top; y <= bottom; ++y)
                if (left - c.halo + 1 >= 0 && mask.Halo(left - c.halo + 1, y) >= 128)
                    haloLeft = true;
            EXPECT_TRUE(haloLeft);
        }
    }
}

TEST(HaloText, EmptyTextAndBadSizesGiveNoInk) {
    const plat::HaloTextMask empty = plat::RenderHaloText(QString(), 30, 3, QString());
    EXPECT_EQ(empty.width, 6);
    EXPECT_EQ(Count(empty.ink), 0);
    const plat::HaloTextMask tiny = plat::RenderHaloText(QString(), -5, -2, QStringLiteral("逆"));
    EXPECT_EQ(tiny.ink.size(), size_t(tiny.width) * size_t(tiny.height));
    EXPECT_EQ(plat::MeasureHaloText(QString(), -5, -2, QStringLiteral("逆")),
              (plat::Size{tiny.width, tiny.height}));
}

} // namespace
