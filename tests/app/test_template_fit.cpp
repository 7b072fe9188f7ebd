// Where the template draws each character: the ink extent of its glyph in every template
// face installed, the stroke numbers of KanjiStrokeOrders left out, the centre lines'
// extent inset by half the stroke thickness.

#include "pages/CharColumns.h"
#include "app/TemplateFit.h"
#include "app/WordPages.h"
#include "platform/raster/Bitmap.h"
#include "platform/text/FontResolve.h"
#include "settings/Settings.h"
#include "strokes/StrokeOrderData.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const kFaces[] = {"Klee One", "IPAMincho", "KanjiStrokeOrders"};

// The template's grey at half coverage: darker pixels are the glyph's ink (as the mask's
// At() counts it).
constexpr uint32_t kInkLevel = (0xC0 + 0xFF) / 2;

bool Inked(const plat::Bitmap& page, int32_t x, int32_t y) {
    return (page.Row32(y)[x] & 0xFF) <= kInkLevel;
}

// The extent of the ink on the page (pixel edges); empty when there is none.
TBoxD PageInk(const plat::Bitmap& page) {
    int32_t left = page.Width(), top = page.Height(), right = -1, bottom = -1;
    for (int32_t y = 0; y < page.Height(); ++y)
        for (int32_t x = 0; x < page.Width(); ++x)
            if (Inked(page, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {left - 0.5, top - 0.5, right + 0.5, bottom + 0.5};
}

// The length of the first (or last) run of ink along row y.
int32_t RunInRow(const plat::Bitmap& page, int32_t y, bool fromLeft) {
    const int32_t w = page.Width();
    int32_t x = fromLeft ? 0 : w - 1;
    const int32_t step = fromLeft ? 1 : -1;
    while (x >= 0 && x < w && !Inked(page, x, y)) x += step;
    int32_t n = 0;
    for (; x >= 0 && x < w && Inked(page, x, y); x += step) ++n;
    return n;
}

// The same down (or up) column x.
int32_t RunInColumn(const plat::Bitmap& page, int32_t x, bool fromTop) {
    const int32_t h = page.Height();
    int32_t y = fromTop ? 0 : h - 1;
    const int32_t step = fromTop ? 1 : -1;
    while (y >= 0 && y < h && !Inked(page, x, y)) y += step;
    int32_t n = 0;
    for (; y >= 0 && y < h && Inked(page, x, y); y += step) ++n;
    return n;
}

class TemplateFitTest : public ::testing::Test {
protected:
    void SetUp() override { PracticeGuides = false; }
    // The template page of word in face (false when the face is not installed here).
    bool Render(const char* face, const QString& word, int32_t w = 900, int32_t h = 700) {
        if (!plat::IsFontInstalled(QString::fromUtf8(face))) return false;
        TextFont = QString::fromUtf8(face);
        return TemplateRender(page, w, h, word, &chars);
    }
    plat::Bitmap page{plat::PixelFormat::Rgb32};
    TCharTable chars; // the columns of the word rendered last
};

TEST_F(TemplateFitTest, TheInkIsTheGlyphsStrokesOnThePageWithoutStrokeNumbers) {
    int faces = 0;
    for (const char* face : kFaces) {
        for (const char* ch : {"山", "水", "必", "あ", "手"}) {
            const QString word = QString::fromUtf8(ch);
            if (!Render(face, word)) continue;
            SCOPED_TRACE(std::string(face) + " " + ch);
            const TGlyphInk ink =
                GlyphInkOf(chars.Row.family, chars.Row.cellHeight, chars.Row.chars[0]);
            const TBoxD onPage = PageInk(page);
            const double x = chars.ColumnLeft(0), y = chars.Row.top;
            const TBoxD box{x + ink.ink.left, y + ink.ink.top, x + ink.ink.right,
                            y + ink.ink.bottom};
            if (std::string(face) == "KanjiStrokeOrders") {
                // Every stroke carries its number outside the strokes: they are dropped, and
                // the ink kept lies inside the page's ink.
                EXPECT_GE(ink.dropped, 1);
                EXPECT_GE(box.left, onPage.left - 1);
                EXPECT_GE(box.top, onPage.top - 1);
                EXPECT_LE(box.right, onPage.right + 1);
                EXPECT_LE(box.bottom, onPage.bottom + 1);
                EXPECT_LT(box.Width() * box.Height(), onPage.Width() * onPage.Height());
            } else {
                EXPECT_EQ(ink.dropped, 0);
                EXPECT_NEAR(box.left, onPage.left, 1.5);
                EXPECT_NEAR(box.top, onPage.top, 1.5);
                EXPECT_NEAR(box.right, onPage.right, 1.5);
                EXPECT_NEAR(box.bottom, onPage.bottom, 1.5);
            }
            // The strokes are a few hundredths of the character thick.
            EXPECT_GT(ink.across, 0.01 * chars.Row.cellHeight);
            EXPECT_LT(ink.across, 0.15 * chars.Row.cellHeight);
            EXPECT_GT(ink.down, 0.01 * chars.Row.cellHeight);
            EXPECT_LT(ink.down, 0.15 * chars.Row.cellHeight);
            // The kept answer is the measured one.
            const TGlyphInk again =
                GlyphInkMeasure(chars.Row.family, chars.Row.cellHeight, chars.Row.chars[0]);
            EXPECT_EQ(again.centre.left, ink.centre.left);
            EXPECT_EQ(again.centre.bottom, ink.centre.bottom);
            EXPECT_EQ(again.dropped, ink.dropped);
        }
        ++faces;
    }
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

TEST_F(TemplateFitTest, TheCentreExtentIsTheInkInsetByHalfTheStrokeWidth) {
    // 口's sides are upright strokes and 三's bottom a flat one: the thickness measured
    // across and down is the width of the ink across them, in every face.
    int faces = 0;
    for (const char* face : kFaces) {
        if (!Render(face, QStringLiteral("口"))) continue;
        ++faces;
        SCOPED_TRACE(face);
        const TGlyphInk box = GlyphInkOf(chars.Row.family, chars.Row.cellHeight, U'口');
        const TBoxD c = CharInkExtent(chars, 0);
        ASSERT_FALSE(c.Empty());
        const auto row = static_cast<int32_t>(std::lround((c.top + c.bottom) / 2));
        EXPECT_NEAR(box.across, RunInRow(page, row, true), std::max(2.0, 0.35 * box.across));
        EXPECT_NEAR(box.across, RunInRow(page, row, false), std::max(2.0, 0.35 * box.across));
        EXPECT_NEAR(c.left - chars.ColumnLeft(0), box.ink.left + box.across / 2, 1e-9);
        EXPECT_NEAR(c.right - chars.ColumnLeft(0), box.ink.right - box.across / 2, 1e-9);

        ASSERT_TRUE(Render(face, QStringLiteral("三")));
        const TGlyphInk three = GlyphInkOf(chars.Row.family, chars.Row.cellHeight, U'三');
        const TBoxD d = CharInkExtent(chars, 0);
        const auto column = static_cast<int32_t>(std::lround((d.left + d.right) / 2));
        EXPECT_NEAR(three.down, RunInColumn(page, column, false), std::max(2.0, 0.35 * three.down));
        EXPECT_NEAR(d.top - chars.Row.top, three.ink.top + three.down / 2, 1e-9);
        EXPECT_NEAR(d.bottom - chars.Row.top, three.ink.bottom - three.down / 2, 1e-9);
    }
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

TEST_F(TemplateFitTest, ColumnsOfAWordHaveTheirOwnGlyphs) {
    ASSERT_TRUE(Render(kFaces[0], QStringLiteral("山川")) ||
                Render(kFaces[1], QStringLiteral("山川")));
    const TBoxD a = CharInkExtent(chars, 0);
    const TBoxD b = CharInkExtent(chars, 1);
    ASSERT_FALSE(a.Empty());
    ASSERT_FALSE(b.Empty());
    EXPECT_LE(a.right, chars.Columns[0].XRight);
    EXPECT_GE(b.left, chars.Columns[0].XRight);
    EXPECT_GE(a.top, chars.Row.top);
    EXPECT_LE(a.bottom, chars.Row.top + chars.Row.height);
    // No column, no extent and no fit; a page without a word neither.
    EXPECT_TRUE(CharInkExtent(chars, 2).Empty());
    EXPECT_FALSE(CharFitOf(chars, 2).Valid());
    chars.RowClear();
    chars.Columns.clear();
    EXPECT_TRUE(CharInkExtent(chars, 0).Empty());
}

TEST_F(TemplateFitTest, EachStrokeIsPlacedALittleFurtherOntoItsOwnInk) {
    StrokeOrderRefReset({INKWARDE_STROKE_DATA});
    ASSERT_NE(StrokeOrderRef(), nullptr);
    int faces = 0;
    for (const char* face : kFaces) {
        if (!Render(face, QStringLiteral("山川"))) continue;
        ++faces;
        SCOPED_TRACE(face);
        for (size_t column = 0; column < 2; ++column) {
            const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[column]);
            const TCharFit fit = CharFitOf(chars, column);
            ASSERT_TRUE(fit.Valid());
            const double size = fit.Size();
            for (size_t k = 0; k < ref.StrokeCount(); ++k) {
                // Within a few hundredths of the size of where the character's fit puts it.
                const TCharFit stroke = StrokeFitOf(ref, fit, k);
                for (const TRefPoint p : ref.Stroke(k)) {
                    EXPECT_NEAR(stroke.Map(p).x, fit.Map(p).x, 0.06 * size);
                    EXPECT_NEAR(stroke.Map(p).y, fit.Map(p).y, 0.06 * size);
                }
            }
            // A fit of no glyph, or a stroke the character does not have: the fit itself.
            const TCharFit other{fit.ox, fit.oy, fit.sx * 1.5, fit.sy};
            EXPECT_EQ(StrokeFitOf(ref, other, 0).sx, other.sx);
            EXPECT_EQ(StrokeFitOf(ref, other, 0).ox, other.ox);
            EXPECT_EQ(StrokeFitOf(ref, fit, ref.StrokeCount()).ox, fit.ox);
        }
        // The same glyph elsewhere on the page: its strokes move with it.
        const TRefChar yama = StrokeOrderRef()->Find(U'山');
        TCharFit moved = CharFitOf(chars, 0);
        const TCharFit here = StrokeFitOf(yama, moved, 1);
        moved.ox += 100;
        moved.oy -= 40;
        EXPECT_NEAR(StrokeFitOf(yama, moved, 1).ox, here.ox + 100, 1e-9);
        EXPECT_NEAR(StrokeFitOf(yama, moved, 1).oy, here.oy - 40, 1e-9);
    }
    StrokeOrderRefReset();
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

TEST_F(TemplateFitTest, AGlyphWithoutInkHasNoExtent) {
    ASSERT_TRUE(Render(kFaces[0], QStringLiteral("山　")) ||
                Render(kFaces[1], QStringLiteral("山　")));
    EXPECT_FALSE(CharInkExtent(chars, 0).Empty());
    EXPECT_TRUE(CharInkExtent(chars, 1).Empty()); // the ideographic space
    EXPECT_TRUE(GlyphInkOf(chars.Row.family, 0, U'山').ink.Empty());
}

} // namespace
