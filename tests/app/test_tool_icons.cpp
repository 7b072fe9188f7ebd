// Tool icons: the painters' pixels, the command texts, and the image list they paint into.

#include "platform/raster/Canvas.h"
#include "platform/ui/ImageList.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "app/ToolIcons.h"
#include "app/ToolPictures.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

using plat::Color;
using plat::TImageList;

using PixelSet = std::set<std::pair<int, int>>;

// Each test gets fresh lists: main_ and base_ have 18x18 slots and dialog_ has 38x18 slots. The
// fixture loads them, a test paints into main_ or dialog_, and the result is compared pixel by
// pixel with the pre-drawn pictures in base_ or dialog_.
class ToolIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This runs before every test body, so the base_ pictures and the fixed main_ and dialog_
        // pictures exist before any painter copies from them or any test compares against them.
        ToolPicturesLoad(main_, base_, dialog_);
    }

    // This reads colour only. Whether the pixel shows is asked separately through Opaque, because
    // a transparent pixel can still hold a colour.
    static Color At(const TImageList& list, int slot, int x, int y) {
        return list.Picture(slot).PixelColor(x, y);
    }

    // Slot of list equals base slot of baseList in every pixel and in its mask, except at
    // the pixels of skip.
    static void ExpectSameAs(const TImageList& list, int slot, const TImageList& baseList,
                             int baseSlot, const PixelSet& skip = {}) {
        // The loop walks the size of list and indexes baseList with the same coordinates. Both
        // lists must therefore share a slot size: main_ and base_ are both 18x18, and dialog_ is
        // only compared with itself. ASSERT stops at the first mismatch, so one broken slot gives
        // one message.
        for (int y = 0; y < list.Height(); ++y)
            for (int x = 0; x < list.Width(); ++x) {
                // skip holds (x, y) pairs, the pixels the painter is expected to recolour; every
                // other pixel must match the base slot.
                if (skip.count({x, y})) continue;
                ASSERT_EQ(At(list, slot, x, y), At(baseList, baseSlot, x, y))
                    << "pixel " << x << "," << y;
                ASSERT_EQ(list.Opaque(slot, x, y), baseList.Opaque(baseSlot, x, y))
                    << "mask " << x << "," << y;
            }
    }

    // The slot numbers used below (3, 19, 25, 44 and the named constants) index into this list, so
    // they must stay below kMainListCount.
    TImageList main_{18, 18, kMainListCount};
    TImageList base_{18, 18, kBaseListCount};
    TImageList dialog_{38, 18, kDialogListCount};
};

// The pixels a one-pixel line from (x1, y1) to (x2, y2) covers for the horizontal and
// 45-degree lines the painters use (end point excluded).
PixelSet LinePixels(int x1, int y1, int x2, int y2) {
    PixelSet pixels;
    // steps is the larger of the two distances, which equals the pixel count for horizontal and
    // 45-degree lines. For example, (2, 14) to (0, 16) gives steps 2, dx -1 and dy +1, so the
    // pixels are (2, 14) and (1, 15), and (0, 16) is left out.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    // This is the sign of the difference: -1, 0 or 1.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    for (int i = 0; i < steps; ++i) pixels.insert({x1 + i * dx, y1 + i * dy});
    return pixels;
}

// The pixels are the tip (2, 14) and (1, 15) plus row 16 from x 2 to 16, which makes 17 pixels.
// Pixel (17, 16) is excluded as the end point.
PixelSet PenPixels() {
    PixelSet p = LinePixels(2, 14, 0, 16);
    p.merge(LinePixels(2, 16, 17, 16));
    return p;
}

PixelSet MarkerPixels() {
    PixelSet p;
    // The three short diagonals make the wider tip: (3,13) (2,14) (1,15), then (3,14) (2,15), then
    // (4,14) (3,15). Rows 15 and 16 end at 18, so they run through x 17, the last column.
    for (auto [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{
             {3, 13, 0, 16}, {3, 14, 1, 16}, {4, 14, 2, 16}, {5, 15, 18, 15}, {4, 16, 18, 16}})
        p.merge(LinePixels(x1, y1, x2, y2));
    return p;
}

// ---- Colour balls --------------------------------------------------------------------

struct BallCase {
    // This is the value passed to ColorIconPaint; the high byte may carry DOTTED_FLAG.
    int32_t color;
    // This is the base_ slot whose picture, mask included, the painter must copy unchanged.
    int baseSlot;
};

TEST_F(ToolIconsTest, StandardColoursUseTheirPreDrawnBall) {
    // Rainbow, FUDE_COLOR and dotted rainbow all map to slot 4. The 0x10 in the high byte must not
    // change which ball is chosen.
    const BallCase cases[] = {
        {RAINBOW, 4},   {FUDE_COLOR, 4}, {RAINBOW | DOTTED_FLAG, 4},
        {0xFFFF00, 5},  {0xFF0000, 6},   {0x10FF0000, 6}, // blue, dotted
        {0x000000, 7},  {0xFF00FF, 8},   {0x00FF00, 9},
        {0x0000FF, 10}, {0x00FFFF, 11},  {0xFFFFFF, 12},
    };
    for (const BallCase& c : cases) {
        SCOPED_TRACE(c.color);
        // Every case paints slot 3 again. The full pixel-and-mask comparison means no leftover
        // from the previous case can pass.
        ColorIconPaint(c.color, 3, main_, base_);
        ExpectSameAs(main_, 3, base_, c.baseSlot);
    }
}

TEST_F(ToolIconsTest, OtherColourGetsAShadedBall) {
    // The small components make each rounding step visible. For example, the green 15 gives 14.25,
    // 13.5, 12.75 and 12 under the four factors.
    const Color c = plat::Rgb(5, 15, 10);
    ColorIconPaint(static_cast<int32_t>(c), 25, main_, base_);
    struct Case {
        int x, y;
        Color expected;
    };
    // Factors 0.95, 0.9, 0.85, 0.8 of (5, 15, 10), rounded with halves to even.
    const Case cases[] = {
        {7, 7, c},                     // ellipse inside
        {1, 7, c},                     // line (1, 6)-(1, 10)
        {3, 12, c},                    // line (3, 3)-(3, 13)
        {1, 5, plat::Rgb(5, 14, 10)},  // 0.95: 4.75, 14.25, 9.5
        {12, 12, plat::Rgb(4, 14, 9)}, // 0.9: 4.5, 13.5, 9
        {1, 10, plat::Rgb(4, 14, 9)},  // 0.9
        {7, 14, plat::Rgb(4, 13, 8)},  // 0.85: 4.25, 12.75, 8.5
        {14, 9, plat::Rgb(4, 12, 8)},  // 0.8
        {6, 14, plat::Rgb(4, 12, 8)},  // 0.8
    };
    // Each sampled pixel must be both the expected colour and opaque.
    for (const Case& k : cases) {
        EXPECT_EQ(At(main_, 25, k.x, k.y), k.expected) << k.x << "," << k.y;
        EXPECT_TRUE(main_.Opaque(25, k.x, k.y)) << k.x << "," << k.y;
    }
    // Nothing of the cyan ball underneath shows: every visible pixel is the colour or a
    // shade of it.
    const std::set<Color> allowed{c, plat::Rgb(5, 14, 10), plat::Rgb(4, 14, 9), plat::Rgb(4, 13, 8),
                                  plat::Rgb(4, 12, 8)};
    // This scans the whole slot. Any opaque pixel whose colour is not in the allowed set fails,
    // which covers remnants of the ball underneath.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            if (main_.Opaque(25, x, y)) {
                EXPECT_TRUE(allowed.count(At(main_, 25, x, y))) << x << "," << y;
            }
    // The corners lie outside the ball and stay transparent.
    EXPECT_FALSE(main_.Opaque(25, 0, 0));
    EXPECT_FALSE(main_.Opaque(25, 17, 17));
}

// kOlive is the colour ReplaceMasked treats as transparent in the image list test. Here the
// ellipse and line pixels drawn in it come out transparent, while the shaded pixels (1, 5) and (6,
// 14), whose colours differ from it, stay opaque.
TEST_F(ToolIconsTest, OliveBallIsTransparentInsideWithItsShadedEdge) {
    ColorIconPaint(static_cast<int32_t>(kOlive), 25, main_, base_);
    EXPECT_FALSE(main_.Opaque(25, 7, 7));
    EXPECT_FALSE(main_.Opaque(25, 1, 7));
    EXPECT_TRUE(main_.Opaque(25, 1, 5));
    EXPECT_TRUE(main_.Opaque(25, 6, 14));
}

// ---- Pen and highlighter -------------------------------------------------------------

struct StrokeCase {
    const char* name;
    bool marker;
    // This returns the pixels the painter recolours; they are excluded from the base comparison.
    PixelSet (*pixels)();
    // This is the reference picture for an ordinary colour.
    int baseSlot;
    // This is the picture copied whole for RAINBOW and FUDE_COLOR.
    int rainbowSlot;
};

// The table drives the pen and highlighter through the same checks.
const StrokeCase kStrokeCases[] = {
    {"pen", false, PenPixels, kBasePen, kBasePenRainbow},
    {"highlighter", true, MarkerPixels, kBaseMarker, kBaseMarkerRainbow},
};

// This dispatches on marker, so each test body stays free of branches.
void StrokePaint(const StrokeCase& s, int32_t color, int slot, TImageList& list,
                 const TImageList& base) {
    if (s.marker)
        MarkerIconPaint(color, slot, list, base);
    else
        PenIconPaint(color, slot, list, base);
}

TEST_F(ToolIconsTest, PenAndHighlighterRecolourExactlyTipAndStroke) {
    for (const StrokeCase& s : kStrokeCases) {
        SCOPED_TRACE(s.name);
        // The stroke pixels must come out as 0x123456 whether or not the 0x10 high byte is set, so
        // the painter strips the flag before drawing.
        for (const int32_t color : {0x123456, 0x10123456}) { // the dotted flag is no colour
            StrokePaint(s, color, 19, main_, base_);
            const PixelSet painted = s.pixels();
            for (auto [x, y] : painted) {
                EXPECT_EQ(At(main_, 19, x, y), 0x123456u) << x << "," << y;
                EXPECT_TRUE(main_.Opaque(19, x, y)) << x << "," << y;
            }
            // Every pixel outside the stroke, and the whole mask, must equal the base picture.
            // This proves the painter touches nothing else.
            ExpectSameAs(main_, 19, base_, s.baseSlot, painted);
        }
    }
}

TEST_F(ToolIconsTest, RainbowPenAndHighlighterAreTheirBasePictures) {
    for (const StrokeCase& s : kStrokeCases) {
        // No recolouring happens here; the rainbow base picture is copied whole for both values.
        for (const int32_t color : {RAINBOW, FUDE_COLOR}) {
            SCOPED_TRACE(s.name);
            StrokePaint(s, color, 26, main_, base_);
            ExpectSameAs(main_, 26, base_, s.rainbowSlot);
        }
    }
}

TEST_F(ToolIconsTest, OlivePenAndHighlighterHaveAnInvisibleStroke) {
    for (const StrokeCase& s : kStrokeCases) {
        SCOPED_TRACE(s.name);
        StrokePaint(s, static_cast<int32_t>(kOlive), 18, main_, base_);
        // Painting in kOlive leaves the stroke pixels see-through rather than coloured.
        for (auto [x, y] : s.pixels()) EXPECT_FALSE(main_.Opaque(18, x, y)) << x << "," << y;
    }
}

TEST_F(ToolIconsTest, BasePicturesCarryTheirTipAndStrokeWhereThePaintersDraw) {
    // Painting the base colour itself changes nothing: the drawn tip and stroke sit where
    // the painters recolour.
    for (const StrokeCase& s : kStrokeCases) {
        SCOPED_TRACE(s.name);
        // 0xFFFF00 is taken as the base pictures' own stroke colour. If the pixel lists drifted
        // from where the base pictures are drawn, the full comparison here would fail.
        StrokePaint(s, 0xFFFF00, 19, main_, base_);
        ExpectSameAs(main_, 19, base_, s.baseSlot);
    }
}

// ---- Width bars ----------------------------------------------------------------------

struct WidthCase {
    int32_t width;
    // Example: width 4 gives bar rows 6 to 9, shadow rows 10 and 11, and an opaque mask over rows
    // 6 to 11.
    int top, bottom; // bar rows top..bottom-1, shadow rows bottom and bottom+1
};

TEST_F(ToolIconsTest, WidthBarRowsShadowAndMask) {
    // Widths 16 and 32 both give rows 0 to 15. The bar stops at 16 rows, which leaves the two
    // shadow rows inside the 18-pixel slot.
    const WidthCase cases[] = {{1, 7, 8},  {2, 7, 9},   {4, 6, 10},
                               {8, 4, 12}, {16, 0, 16}, {32, 0, 16}};
    const Color c = 0x3366CC;
    for (const WidthCase& w : cases) {
        SCOPED_TRACE(w.width);
        WidthIconPaint(static_cast<int32_t>(c), w.width, 44, main_);
        for (int y = 0; y < 18; ++y) {
            // The mask is opaque from top through bottom + 1 across all 18 columns; every other
            // row is transparent.
            const bool opaque = y >= w.top && y <= w.bottom + 1;
            for (int x = 0; x < 18; ++x) ASSERT_EQ(main_.Opaque(44, x, y), opaque) << x << "," << y;
        }
        for (int y = w.top; y < w.bottom; ++y)
            for (int x = 0; x < 18; ++x) ASSERT_EQ(At(main_, 44, x, y), c) << x << "," << y;
        // The shadow rows share one grey per row from column 2 on. Columns 0 and 1 hold their own
        // fixed greys, checked below.
        for (int x = 2; x < 18; ++x) {
            EXPECT_EQ(At(main_, 44, x, w.bottom), 0x5A5A5Au);
            EXPECT_EQ(At(main_, 44, x, w.bottom + 1), 0xA5A5A5u);
        }
        EXPECT_EQ(At(main_, 44, 0, w.bottom), 0xB5B5B5u);
        EXPECT_EQ(At(main_, 44, 1, w.bottom), 0x737373u);
        EXPECT_EQ(At(main_, 44, 0, w.bottom + 1), 0xC6C6C6u);
        EXPECT_EQ(At(main_, 44, 1, w.bottom + 1), 0xB5B5B5u);
    }
}

TEST_F(ToolIconsTest, RainbowWidthBarHasDiagonalStripes) {
    const Color stripes[] = {0xFF00FF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000};
    for (const int32_t color : {RAINBOW, FUDE_COLOR}) {
        WidthIconPaint(color, 8, 20, main_);
        for (int k = 0; k < 8; ++k)
            for (int x = 0; x < 18; ++x) {
                // The stripe index grows by one every three steps along x + k, so each row is
                // shifted one pixel from the row above. In the top row, x 0 gives floor(-1/3) =
                // -1, clamped to 0, and x 1 to 3 give 0; x 4 gives 1, so the first run is four
                // pixels long. j % 6 cycles through the six colours.
                const int j = std::max(0, static_cast<int>(std::floor((x + k - 1) / 3.0)));
                ASSERT_EQ(At(main_, 20, x, 4 + k), stripes[j % 6]) << x << "," << k;
            }
    }
    // The first run of the top row is four pixels long.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(main_, 20, x, 4), 0xFF00FFu);
    EXPECT_EQ(At(main_, 20, 4, 4), 0x0000FFu);
}

// ---- Swatches ------------------------------------------------------------------------

TEST_F(ToolIconsTest, SwatchIsTheColourInATransparentFrame) {
    // The swatch leaves a one-pixel transparent border and fills the 36x16 inside with the colour.
    SwatchPaint(0x00FF00, 2, dialog_);
    for (int x = 0; x < 38; ++x) {
        EXPECT_FALSE(dialog_.Opaque(2, x, 0));
        EXPECT_FALSE(dialog_.Opaque(2, x, 17));
    }
    for (int y = 0; y < 18; ++y) {
        EXPECT_FALSE(dialog_.Opaque(2, 0, y));
        EXPECT_FALSE(dialog_.Opaque(2, 37, y));
    }
    for (int y = 1; y < 17; ++y)
        for (int x = 1; x < 37; ++x) {
            ASSERT_TRUE(dialog_.Opaque(2, x, y));
            ASSERT_EQ(At(dialog_, 2, x, y), 0x00FF00u);
        }
}

TEST_F(ToolIconsTest, RainbowSwatchIsTheDialogsRainbowPicture) {
    for (const int32_t color : {RAINBOW, FUDE_COLOR}) {
        SwatchPaint(color, 0, dialog_);
        // The slot is compared with the pre-drawn rainbow slot of the same list, so slot 0 must be
        // overwritten entirely, mask included.
        ExpectSameAs(dialog_, 0, dialog_, kDialogSlotRainbow);
    }
    // The pre-drawn swatch is opaque inside its frame.
    EXPECT_TRUE(dialog_.Opaque(kDialogSlotRainbow, 10, 9));
    // These checks keep the comparison above from passing against a blank picture: the inside is
    // opaque and the frame is not.
    EXPECT_FALSE(dialog_.Opaque(kDialogSlotRainbow, 17, 0));
}

// ---- Command texts and the icon sets -------------------------------------------------

TEST(ToolIconTexts, CaptionsAndTags) {
    // The global tables are reset first so the texts come from the defaults. Colour captions use
    // the index itself as accelerator, while width captions use index + 1; for example, index 3
    // gives width 8 and "&4".
    PenModelDefaultsSet();
    EXPECT_EQ(ColorActionText(0), (TActionText{"Rainbow(&0)", RAINBOW}));
    EXPECT_EQ(ColorActionText(1), (TActionText{"Cyan(&1)", 0xFFFF00}));
    EXPECT_EQ(ColorActionText(8), (TActionText{"White(&8)", 0xFFFFFF}));
    EXPECT_EQ(WidthActionText(0), (TActionText{"Width 1(&1)", 1}));
    EXPECT_EQ(WidthActionText(3), (TActionText{"Width 8(&4)", 8}));
    // This changes the globals that ColorActionSet and WidthActionText read, so the captions and
    // tags follow the current tables.
    PenColors[2] = TPenColorE{0x123456, "Navy"};
    PenWidths[4] = 24;
    EXPECT_EQ(ColorActionSet(2), (TActionText{"Navy(&2)", 0x123456}));
    EXPECT_EQ(WidthActionText(4), (TActionText{"Width 24(&5)", 24}));
    // The defaults are restored so later tests see the standard tables. EXPECT does not abort, so
    // this line always runs.
    PenModelDefaultsSet();
}

TEST_F(ToolIconsTest, ColorActionPaintPaintsTheMenuColourIntoTheSlot) {
    PenColors[2] = TPenColorE{0x123456, "Navy"};
    // One call both returns the menu text and paints the ball into slot 2 of main_.
    const TActionText text = ColorActionPaint(2, 2, main_, base_);
    EXPECT_EQ(text, (TActionText{"Navy(&2)", 0x123456}));
    EXPECT_EQ(At(main_, 2, 7, 7), 0x123456u);
    PenModelDefaultsSet();
}

TEST_F(ToolIconsTest, ColorIconsSetPaintsTheCurrentColourPictures) {
    // The current pen is what the width button shows, independent of the colour passed to
    // ColorIconsSet.
    CrPen = TPenType{0x0000FF, 4, PEN_KIND_PEN};
    std::vector<std::pair<int32_t, TActionText>> texts;
    ColorIconsSet(0x123456, main_, base_,
                  [&](int32_t i, const TActionText& t) { texts.emplace_back(i, t); });
    EXPECT_EQ(At(main_, kSlotCurrentColor, 7, 7), 0x123456u);
    EXPECT_EQ(At(main_, kSlotPen, 5, 16), 0x123456u);
    EXPECT_EQ(At(main_, kSlotMarker, 5, 16), 0x123456u);
    ASSERT_EQ(texts.size(), 5u);
    const int rows[] = {7, 7, 6, 4, 0}; // the top rows of widths 1, 2, 4, 8, 16
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i].first, i);
        EXPECT_EQ(texts[i].second, WidthActionText(i));
        // Column 9 at each width's top row must already be the given colour.
        EXPECT_EQ(At(main_, kSlotWidth0 + i, 9, rows[i]), 0x123456u);
    }
    // The width button shows the current pen (red, width 4: rows 6..9), not the colour given.
    EXPECT_EQ(At(main_, kSlotCurrentWidth, 9, 6), 0x0000FFu);
    // Width 4 puts row 5 above the bar and row 11 on its second shadow row, so 5 is transparent
    // and 11 is opaque.
    EXPECT_FALSE(main_.Opaque(kSlotCurrentWidth, 9, 5));
    EXPECT_TRUE(main_.Opaque(kSlotCurrentWidth, 9, 11));
}

TEST_F(ToolIconsTest, PresetIconsFollowTheKindOfEachPreset) {
    PenPresets[0] = TPenType{0x123456, 4, PEN_KIND_PEN};
    PenPresets[1] = TPenType{0x123456, 4, PEN_KIND_HIGHLIGHTER};
    PenPresets[2] = TPenType{0x123456, 4, 2}; // any kind but 0 shows the pen
    const int32_t penCount = PenCount;
    // The original count is restored right after painting so later tests are unaffected.
    PenCount = 1; // all ten are painted whatever PenCount is
    PresetIconsSet(main_, base_);
    PenCount = penCount;
    // Presets 0, 1 and 2 land in slots 26, 27 and 28, so preset i paints slot 26 + i.
    for (auto [slot, marker] : {std::pair{26, false}, {27, true}, {28, false}}) {
        SCOPED_TRACE(slot);
        const PixelSet painted = marker ? MarkerPixels() : PenPixels();
        ExpectSameAs(main_, slot, base_, marker ? kBaseMarker : kBasePen, painted);
        EXPECT_EQ(At(main_, slot, 5, 16), 0x123456u);
    }
    // The default presets 3..9 are highlighters, e.g. preset 9 in light green.
    EXPECT_EQ(At(main_, 35, 10, 15), 0x99FF99u);
}

// ---- The image list ------------------------------------------------------------------

TEST(ImageList, ReplaceSignalsAndMasksByTheKeyColour) {
    TImageList list(18, 18, 4);
    std::vector<int32_t> changed;
    // Each replace emits Changed once with its slot index; the order of the two calls below is the
    // expected order.
    QObject::connect(&list, &TImageList::Changed, [&](int32_t i) { changed.push_back(i); });

    plat::Bitmap picture;
    picture.SetSize(18, 18);
    plat::Canvas& canvas = picture.GetCanvas();
    canvas.brush = plat::Brush{kOlive, plat::BrushStyle::Solid};
    // The key colour fills everything; the second rectangle covers x 4 to 7 and y 5 to 8, since
    // right and bottom are exclusive.
    canvas.FillRect(plat::Rect{0, 0, 18, 18});
    canvas.brush = plat::Brush{0x0000FF, plat::BrushStyle::Solid};
    canvas.FillRect(plat::Rect{4, 5, 8, 9});

    // Pixels in kOlive become transparent. Slot 3 gets an all-true mask instead, so even the key
    // colour shows there.
    list.ReplaceMasked(2, picture, kOlive);
    list.Replace(3, picture, std::vector<bool>(18 * 18, true));
    EXPECT_EQ(changed, (std::vector<int32_t>{2, 3}));

    EXPECT_TRUE(list.Opaque(2, 4, 5));
    EXPECT_TRUE(list.Opaque(2, 7, 8));
    // (8, 8) and (3, 5) lie just outside the rectangle, which checks both exclusive and inclusive
    // edges.
    EXPECT_FALSE(list.Opaque(2, 8, 8));
    EXPECT_FALSE(list.Opaque(2, 3, 5));
    EXPECT_EQ(list.Picture(2).PixelColor(5, 6), 0x0000FFu);
    EXPECT_TRUE(list.Opaque(3, 0, 0));
    EXPECT_FALSE(list.Opaque(1, 5, 6)); // untouched slots are empty
    // x 18 is one past the width, and Opaque reports it as transparent.
    EXPECT_FALSE(list.Opaque(2, 18, 0));
}

TEST(ImageList, IconHasTheExactPixelsAndADoubledForm) {
    TImageList list(18, 18, 2);
    plat::Bitmap picture;
    picture.SetSize(18, 18);
    picture.GetCanvas().brush = plat::Brush{kOlive, plat::BrushStyle::Solid};
    picture.GetCanvas().FillRect(plat::Rect{0, 0, 18, 18});
    picture.GetCanvas().brush = plat::Brush{0xFF0000, plat::BrushStyle::Solid};
    // The left nine columns are painted with 0xFF0000. Below, that reads back as Qt blue (0, 0,
    // 255), so the plat value keeps red in its low byte.
    picture.GetCanvas().FillRect(plat::Rect{0, 0, 9, 18});
    list.ReplaceMasked(0, picture, kOlive);

    const QIcon icon = list.Icon(0);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(18, 18)));
    // The icon carries the exact 18x18 form and a 36x36 form.
    EXPECT_TRUE(sizes.contains(QSize(36, 36)));
    const QImage exact =
        icon.pixmap(QSize(18, 18), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(exact.size(), QSize(18, 18));
    EXPECT_EQ(exact.pixel(3, 3), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(exact.pixel(12, 3)), 0);
    const QImage doubled =
        icon.pixmap(QSize(36, 36), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    // Doubled x 17 is source pixel 8 and x 18 is pixel 9. The hard edge between full and zero
    // alpha shows the doubling copies pixels without blending.
    EXPECT_EQ(doubled.pixel(17, 5), qRgba(0, 0, 255, 255)); // pixel 8 doubled
    EXPECT_EQ(qAlpha(doubled.pixel(18, 5)), 0);

    // A high-density drawing takes the doubled form's place until the next replace.
    QImage sharp(36, 36, QImage::Format_ARGB32);
    sharp.fill(qRgba(0, 255, 0, 255));
    // The 36x36 form is replaced by the given image.
    list.SetHighDensity(0, sharp);
    EXPECT_EQ(list.Icon(0).pixmap(QSize(36, 36), 1.0).toImage().pixel(30, 30),
              qRgba(0, 255, 0, 255));
    list.ReplaceMasked(0, picture, kOlive);
    // After a new ReplaceMasked the doubled form is rebuilt. (30, 30) maps to source pixel 15,
    // which is the transparent key colour.
    EXPECT_EQ(qAlpha(list.Icon(0).pixmap(QSize(36, 36), 1.0).toImage().pixel(30, 30)), 0);
}

TEST_F(ToolIconsTest, FixedPicturesAreDrawnAndUnusedSlotsEmpty) {
    const int fixed[] = {9, 10, 11, 12, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46, 47, 48, 49};
    for (const int slot : fixed) {
        int opaque = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) opaque += main_.Opaque(slot, x, y);
        // More than 20 opaque pixels counts as drawn; an empty or near-empty slot fails.
        EXPECT_GT(opaque, 20) << slot;
        EXPECT_FALSE(main_.Icon(slot).isNull());
    }
    // Slots 13 to 17 receive no picture at load and must stay fully transparent.
    for (int slot = 13; slot <= 17; ++slot)
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) ASSERT_FALSE(main_.Opaque(slot, x, y)) << slot;
    // The five shape pictures (freehand, line, rectangle, circle, ellipse) tell themselves
    // apart by their outline.
    for (int a = 45; a <= 49; ++a)
        for (int b = a + 1; b <= 49; ++b) {
            int differ = 0;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    differ += main_.Opaque(a, x, y) != main_.Opaque(b, x, y);
            // Each of the ten pairs among slots 45 to 49 must differ in more than 10 mask pixels.
            EXPECT_GT(differ, 10) << a << " and " << b;
        }
}

} // namespace
