// Stroke-order numbers: counting, stroke colours, the number discs and PenOrderAdd.

#include "SurfaceFixture.h"
#include "support/ModuleState.h"
#include "platform/Rnd.h"
#include "platform/raster/Color.h"
#include "platform/text/FontResolve.h"
#include "settings/Settings.h"

#include <QString>
#include <cmath>
#include <random>
#include <vector>

using namespace surfacetest;
using plat::Point;

namespace {

constexpr uint32_t kLightPixel = 0x00EEEEEE;

class StrokeOrderTest : public SurfaceTest {
protected:
    // Radius of the disc showing n, from the measured extent of its digits.
    int32_t DiscRadius(int32_t n) {
        const plat::Size e = img->PBitmap.GetCanvas().TextExtent(QString::number(n));
        return plat::Rnd(std::hypot(e.cx, e.cy) / 2) + 2;
    }

    // A pixel inside the disc centred on c but left of its digits.
    Point FillPixel(Point c, int32_t n) { return {c.x - DiscRadius(n) + 5, c.y}; }
};

TEST_F(StrokeOrderTest, StrokesAreNumberedAndColouredAndGetDiscs) {
    UseStrokeOrderPen();
    const int32_t rows[] = {30, 75, 120};
    const uint32_t colours[] = {0x0000FF, 0x0066FF, 0x00FFFF}; // red, orange, yellow
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t y = rows[i];
        Stroke({{40, y}, {80, y}, {120, y}, {160, y}});
        const int32_t n = i + 1;
        EXPECT_EQ(PenCounter, n);
        EXPECT_EQ(list.PenE(list.Count() - 1).x, PE_UP_ORDER);
        EXPECT_EQ(Px(img->PBitmap, 100, y), plat::ColorToPixel32(colours[i])) << n;

        // Start disc: light grey at the pen's opacity; end disc: opaque black.
        const Point start = FillPixel({40, y}, n);
        EXPECT_EQ(Px(img->PBitmap, start.x, start.y), kLightPixel) << n;
        EXPECT_EQ(Cov(img->ABitmap, 2 * start.x + 1, 2 * start.y + 1), MarkerPenAlpha) << n;
        EXPECT_EQ(Px(img->Composite(), start.x, start.y), 0x00F7F7F7u)
            << n; // (238*100+255*155)/256
        const Point end = FillPixel({160, y}, n);
        EXPECT_EQ(Px(img->PBitmap, end.x, end.y), 0u) << n;
        EXPECT_EQ(Cov(img->ABitmap, 2 * end.x + 1, 2 * end.y + 1), 255) << n;
        EXPECT_EQ(Px(img->Picture(), end.x, end.y), Px(img->Composite(), end.x, end.y)) << n;
    }
    EXPECT_EQ(CountKind(PE_UP_ORDER), 3);
    EXPECT_EQ(CountKind(PE_UP), 0);
}

// Classroom display: the strokes opaque in the strong colours, whatever opacity the
// highlighter has; the discs opaque, 1.5 times as large, their digits bolder.
TEST_F(StrokeOrderTest, ClassroomDisplayDrawsOpaqueStrongStrokesAndLargerBolderDiscs) {
    struct Look {
        uint32_t stroke;     // colour layer at the stroke's middle
        int32_t coverage;    // coverage there
        int32_t discAlpha;   // coverage of the start disc's light parts
        int32_t r;           // start disc radius
        int32_t digitPixels; // dark pixels inside the start disc
    };
    const auto draw = [&](bool classroom) {
        ClassroomDisplay = classroom;
        Make();
        UseStrokeOrderPen();
        PenCounter = 7; // the two-digit number 8, colour of stroke 1
        Stroke({{40, 75}, {100, 75}, {160, 75}});
        Look look{};
        look.stroke = Px(img->PBitmap, 100, 75);
        look.coverage = Cov(img->ABitmap, 201, 151);
        const TOrderDisc& disc = img->OrderDiscs.at(0);
        look.r = disc.r;
        const Point fill = {40 - disc.r + 5, 75};
        look.discAlpha = Cov(img->ABitmap, 2 * fill.x + 1, 2 * fill.y + 1);
        for (int32_t y = 75 - disc.r + 4; y <= 75 + disc.r - 4; ++y)
            for (int32_t x = 40 - disc.r + 4; x <= 40 + disc.r - 4; ++x)
                if ((x - 40) * (x - 40) + (y - 75) * (y - 75) < (disc.r - 4) * (disc.r - 4) &&
                    Px(img->PBitmap, x, y) == 0u)
                    ++look.digitPixels;
        return look;
    };
    const Look plain = draw(false);
    const Look classroom = draw(true);
    EXPECT_EQ(plain.stroke, plat::ColorToPixel32(RainbowColors[1]));
    EXPECT_EQ(plain.coverage, MarkerPenAlpha);
    EXPECT_EQ(plain.discAlpha, MarkerPenAlpha);
    EXPECT_EQ(classroom.stroke, plat::ColorToPixel32(ClassroomColors[1]));
    EXPECT_EQ(classroom.coverage, 255);
    EXPECT_EQ(classroom.discAlpha, 255);
    EXPECT_GE(classroom.r * 10, plain.r * 14);
    EXPECT_LE(classroom.r * 10, plain.r * 16);
    // Digits 1.5 times as tall have 2.25 times the ink; bolder, clearly more.
    EXPECT_GT(classroom.digitPixels * 10, plain.digitPixels * 30)
        << plain.digitPixels << " " << classroom.digitPixels;
    // Composed at full coverage: each channel * 255 / 256, nothing of the white page.
    const uint32_t ink = plat::ColorToPixel32(ClassroomColors[1]);
    uint32_t composed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        composed |= (((ink >> shift) & 0xFF) * 255 / 256) << shift;
    EXPECT_EQ(Px(img->Composite(), 100, 75) & 0xFFFFFF, composed);
}

TEST_F(StrokeOrderTest, WithoutEndNumberOnlyTheStartDiscIsDrawn) {
    EndNumber = false;
    InkApply();
    UseStrokeOrderPen();
    Stroke({{40, 75}, {160, 75}});
    const Point start = FillPixel({40, 75}, 1);
    const Point end = FillPixel({160, 75}, 1);
    EXPECT_EQ(Px(img->PBitmap, start.x, start.y), kLightPixel);
    EXPECT_EQ(Px(img->PBitmap, end.x, end.y), plat::ColorToPixel32(0x0000FF));
}

TEST_F(StrokeOrderTest, ASinglePointGetsBothDiscsTheEndDiscLast) {
    UseStrokeOrderPen();
    Stroke({{100, 75}});
    const Point fill = FillPixel({100, 75}, 1);
    EXPECT_EQ(Px(img->PBitmap, fill.x, fill.y), 0u);
    EXPECT_EQ(Cov(img->ABitmap, 2 * fill.x + 1, 2 * fill.y + 1), 255);
}

TEST_F(StrokeOrderTest, AfterNineHundredNinetyThreeComesZero) {
    UseStrokeOrderPen();
    PenCounter = 993;
    Stroke({{40, 75}, {160, 75}});
    EXPECT_EQ(PenCounter, 0);
    EXPECT_EQ(Px(img->PBitmap, 100, 75), plat::ColorToPixel32(RainbowColors[0]));
    Stroke({{40, 30}, {160, 30}});
    EXPECT_EQ(PenCounter, 1);
}

TEST_F(StrokeOrderTest, PenOrderAddSetsTheCounterAndRecordsIt) {
    struct Case {
        int32_t r;
        bool recorded;
    };
    const Case cases[] = {{5, true}, {0, true}, {-1, false}, {-7, false}};
    for (const Case& c : cases) {
        list.Clear();
        PenCounter = 42;
        img->PenOrderAdd(c.r);
        if (c.recorded) {
            EXPECT_EQ(PenCounter, c.r);
            ASSERT_EQ(list.Count(), 1);
            EXPECT_EQ(list.PenE(0).x, PE_RCOUNT);
            EXPECT_EQ(list.PenE(0).y, c.r);
            EXPECT_EQ(list.PenE(0).p, 0);
        } else {
            EXPECT_EQ(PenCounter, 42) << c.r;
            EXPECT_EQ(list.Count(), 0) << c.r;
        }
    }
}

TEST_F(StrokeOrderTest, CountedPressesNumberPerCharacter) {
    // What the main window hands over: the count already made on the character.
    UseStrokeOrderPen();
    int32_t counts[2] = {0, 0};
    img->SetOnPenDown([&](plat::MouseButton, plat::ShiftState, int32_t x, int32_t) {
        img->PenOrderAdd(counts[x < 100 ? 0 : 1]++);
    });
    std::vector<int32_t> numbers;
    for (const int32_t x : {40, 40, 150, 40, 150}) {
        Stroke({{x, 20}, {x, 60}});
        numbers.push_back(PenCounter);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 1, 3, 2}));
    EXPECT_EQ(CountKind(PE_RCOUNT), 6); // the pen command's and one per press
}

TEST_F(StrokeOrderTest, DiscSizeFollowsTheDigitsAndItsBoxIsComposed) {
    img->DPenSet(FUDE_PEN);
    for (const int32_t n : {1, 88, 888}) {
        PenCounter = n;
        const TComposeBox box = img->DrawOrderNumber(100, 75, 0xEEEEEE, 0x000000);
        const int32_t r = DiscRadius(n);
        EXPECT_EQ(img->xy0, (Point{100 - r, 75 - r})) << n;
        EXPECT_EQ(img->xy1, (Point{100 + r, 75 + r})) << n;
        EXPECT_EQ(box.x1, 100 - r);
        EXPECT_EQ(box.x2, 100 + r);
        EXPECT_EQ(box.w, FUDE_PEN.PenWidth / 2 + 3);
        // Composed, not yet shown: the screen still shows the white page.
        EXPECT_NE(Px(img->Composite(), 100 - r + 1, 75), kWhite) << n;
        EXPECT_EQ(Px(img->Picture(), 100 - r + 1, 75), kWhite) << n;
    }
    EXPECT_LT(DiscRadius(1), DiscRadius(888));
    img->ShowOrderNumber(100, 75, 0xEEEEEE, 0x000000);
    EXPECT_EQ(Px(img->Picture(), 100 - DiscRadius(888) + 1, 75),
              Px(img->Composite(), 100 - DiscRadius(888) + 1, 75));
}

} // namespace

// Ink drawn later across an end disc (opaque black with a white number): with the numbers
// on top the disc comes back above the ink, otherwise the ink covers it.
TEST_F(StrokeOrderTest, LaterInkAcrossADiscLeavesItOnTopOnlyWithNumbersOnTop) {
    struct Case {
        const char* name;
        bool onTop;
        bool smoothed;
        bool eraseFirst; // an eraser touched the disc before the ink came
        bool discShown;
    };
    const Case cases[] = {
        {"on top, pen", true, false, false, true},
        {"on top, smoothed pen", true, true, false, true},
        {"under, pen", false, false, false, false},
        {"on top, but erased first", true, false, true, false},
    };
    for (const Case& c : cases) {
        ModuleStateReset();
        NumbersOnTop = c.onTop;
        PenRevise = 0;
        Make();
        UseStrokeOrderPen();
        Stroke({{40, 75}, {120, 75}});
        const Point fill = FillPixel({120, 75}, 1);
        ASSERT_EQ(Px(img->PBitmap, fill.x, fill.y), 0u) << c.name;
        if (c.eraseFirst) {
            EraseDefault = 1;
            img->SetMMode(kModeEraser, false);
            img->PL_UP = PE_UP;
            Stroke({{130, 120}, {131, 120}}); // far off: the disc keeps its pixels
            Stroke({{135, 75}, {136, 75}});   // touches the disc's edge
        }
        PenRevise = c.smoothed ? 1 : 0;
        InkApply();
        UsePen({0x00FF00, 16, PEN_KIND_PEN});
        Stroke({{fill.x, 40}, {fill.x, 75}, {fill.x, 110}});
        const uint32_t green = plat::ColorToPixel32(0x00FF00);
        if (c.discShown) {
            EXPECT_EQ(Px(img->PBitmap, fill.x, fill.y), 0u) << c.name;
            EXPECT_EQ(Px(img->Composite(), fill.x, fill.y), 0u) << c.name;
            EXPECT_EQ(Cov(img->ABitmap, 2 * fill.x + 1, 2 * fill.y + 1), 255) << c.name;
            // The light digit is still there.
            bool light = false;
            for (int32_t x = 110; x <= 130; ++x)
                for (int32_t y = 65; y <= 85; ++y)
                    light = light || Px(img->PBitmap, x, y) == kLightPixel;
            EXPECT_TRUE(light) << c.name;
        } else {
            EXPECT_EQ(Px(img->PBitmap, fill.x, fill.y), green) << c.name;
        }
        // Ink away from the discs is untouched either way.
        EXPECT_EQ(Px(img->PBitmap, fill.x, 45), green) << c.name;
    }
}

TEST_F(StrokeOrderTest, ALaterDiscStaysAboveAnEarlierOneWhenInkTouchesOnlyTheEarlier) {
    UseStrokeOrderPen();
    Stroke({{40, 75}, {160, 75}});
    Stroke({{48, 75}, {160, 120}}); // start disc 2 overlaps start disc 1 on its right
    std::vector<uint32_t> before;
    for (int32_t x = 46; x <= 52; ++x) before.push_back(Px(img->PBitmap, x, 75));
    const int32_t r = DiscRadius(1);
    UsePen({0x00FF00, 4, PEN_KIND_PEN});
    Stroke({{40 - r - 3, 40}, {40 - r - 3, 110}}); // reaches the left edge of disc 1 only
    // The middle of disc 2 is as it was: disc 1 painted again did not cover it.
    for (int32_t x = 46; x <= 52; ++x) EXPECT_EQ(Px(img->PBitmap, x, 75), before[x - 46]) << x;
}

TEST_F(StrokeOrderTest, DigitsUseTheSansSerifFaceWhateverTheLocale) {
    UseStrokeOrderPen();
    Stroke({{40, 75}, {120, 75}});
    EXPECT_EQ(img->PBitmap.GetCanvas().font.family, plat::SansSerifFamily());
    EXPECT_FALSE(plat::SansSerifFamily().contains(QStringLiteral("Mincho"), Qt::CaseInsensitive));
}

namespace {

// Discs written from the pixels kept per look against discs painted through the canvases:
// numbers of one to three digits, both disc kinds, pens of both opacities, crossing ink
// with NumbersOnTop (discs painted again), discs cut by the page's edges; in both looks.
TEST_F(StrokeOrderTest, KeptDiscPixelsEqualDiscsPaintedEveryTime) {
    std::mt19937 rng(31);
    std::vector<LayerBytes> results;
    for (const int32_t run : {0, 1, 2, 3}) {
        const bool stamps = (run & 1) != 0;
        ClassroomDisplay = (run & 2) != 0;
        Make();
        img->discStamps = stamps;
        rng.seed(31);
        int32_t number = 0;
        img->SetOnPenDown([&](plat::MouseButton, plat::ShiftState, int32_t, int32_t) {
            if (img->PenColor == FUDE_COLOR) img->PenOrderAdd(number);
        });
        for (int32_t k = 0; k < 40; ++k) {
            number = rng() % 3 == 0 ? static_cast<int32_t>(rng() % 1000)
                                    : static_cast<int32_t>(rng() % 20);
            if (rng() % 4 == 0) {
                UsePen({0x0000FF, 6, rng() % 2 ? PEN_KIND_PEN : PEN_KIND_HIGHLIGHTER});
            } else {
                UseStrokeOrderPen();
                if (rng() % 2) img->PenAlpha = 255; // opaque light parts
            }
            const Point a{static_cast<int32_t>(rng() % 220) - 10,
                          static_cast<int32_t>(rng() % 170) - 10};
            const Point b{a.x + static_cast<int32_t>(rng() % 61) - 30,
                          a.y + static_cast<int32_t>(rng() % 61) - 30};
            Stroke({a, b});
        }
        img->SetOnPenDown(nullptr);
        results.push_back(Layers());
    }
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_TRUE(results[2] == results[3]);
    EXPECT_FALSE(results[0] == results[2]); // the looks do differ
}

} // namespace
