// Pure pointer rules: speed-based pressure, gesture choice, pen cursor choice.

#include "pens/PenModel.h"
#include "surface/PointerRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace surface;

namespace {

// Feeds each distance to SpeedPressureStep, starting from start and passing each result on as the
// next step's last value, and returns every result so a test sees the whole run.
std::vector<int32_t> PressureRun(int32_t start, const std::vector<double>& distances) {
    std::vector<int32_t> out;
    int32_t p = start;
    for (double d : distances) {
        p = SpeedPressureStep(p, d);
        out.push_back(p);
    }
    return out;
}

TEST(SpeedPressure, AtRestAlternatesBetweenFullAndOneStepBelow) {
    // Distances under 10 pixels (0, 3, 9.99) keep the target at full pressure, yet the step from
    // 1024 goes down to 974 and the next comes back up, so rest alternates by steps of 50.
    EXPECT_EQ(PressureRun(PressureFull, {0, 0, 3, 9.99, 0, 0}),
              (std::vector<int32_t>{974, 1024, 974, 1024, 974, 1024}));
}

TEST(SpeedPressure, FastMovesStepDownWithoutLowerBound) {
    // At 40 pixels per move each step lowers pressure by 50 with no clamp: after 30 steps it is
    // 1024 - 1500 = -476.
    const std::vector<int32_t> run = PressureRun(PressureFull, std::vector<double>(30, 40.0));
    for (size_t i = 0; i < run.size(); ++i)
        EXPECT_EQ(run[i], PressureFull - 50 * static_cast<int32_t>(i + 1)) << i;
    EXPECT_LT(run.back(), 0);
}

TEST(SpeedPressure, SlowingDownStepsBackUp) {
    // From 500 with slow moves the pressure climbs 50 per step towards full.
    EXPECT_EQ(PressureRun(500, {0, 0, 1}), (std::vector<int32_t>{550, 600, 650}));
}

TEST(SpeedPressure, TargetFallsLinearlyBetweenTenAndFifteenPixels) {
    // 12 pixels: target Rnd(0.6 * 824 + 200) = 694.
    struct Case {
        int32_t last;
        double d;
        int32_t next;
    };
    const Case cases[] = {
        {600, 12, 650},  {800, 12, 750},  // towards 694 from below and above
        {693, 12, 743},  {695, 12, 645},  // mean 693.5 -> 694 (even), 694.5 -> 694
        {1023, 0, 1073}, {1024, 10, 974}, // mean 1023.5 -> 1024 is above 1023
        {199, 15, 249},  {201, 15, 151},  // 15 pixels: target 200; means 199.5, 200.5
        {-500, 1, -450},                  // back up from below zero
    };
    // Each case is one step; the result is always the last value plus or minus 50, its direction
    // set by the rounded mean of last and target.
    for (const Case& c : cases)
        EXPECT_EQ(SpeedPressureStep(c.last, c.d), c.next) << c.last << " @ " << c.d;
}

TEST(SpeedPressure, StopsAtTheIntegerLimitInsteadOfOverflowing) {
    // A step of 50 below INT32_MIN + 10 would overflow, so the result is held at INT32_MIN.
    EXPECT_EQ(SpeedPressureStep(INT32_MIN + 10, 1e9), INT32_MIN);
}

TEST(PenGesture, ModifiersChooseTheShape) {
    using namespace plat;
    struct Case {
        ShiftState shift;
        uint8_t gesture;
    };
    // Ctrl alone gives a line, Ctrl+Shift a rectangle even with Alt, Ctrl+Alt a circle, Alt an
    // ellipse; Shift and the button bits alone leave freehand.
    const Case cases[] = {
        {0, kGesturePen},
        {ssShift, kGesturePen},
        {ssLeft | ssRight, kGesturePen},
        {ssCtrl, kGestureLine},
        {ssCtrl | ssLeft, kGestureLine},
        {ssCtrl | ssShift, kGestureRect},
        {ssCtrl | ssShift | ssAlt, kGestureRect},
        {ssCtrl | ssAlt, kGestureCircle},
        {ssAlt, kGestureEllipse},
        {ssAlt | ssShift, kGestureEllipse},
    };
    for (const Case& c : cases) EXPECT_EQ(PenGestureFor(c.shift), c.gesture) << c.shift;
}

TEST(PenCursorChoice, SlotByKindAndColour) {
    struct Case {
        int32_t alpha;
        int32_t color;
        int slot;
        bool recolour;
    };
    // In these cases rainbow and the stroke-order colour at 255 take slot 1; near white takes 4 (8
    // at alpha 100); near black takes 3 (7 at 254) even with the dotted flag; other colours take
    // 2, or 6 at alpha 0, and are recoloured.
    const Case cases[] = {
        {255, RAINBOW, 1, false},
        {255, FUDE_COLOR, 1, false},
        {100, FUDE_COLOR | DOTTED_FLAG, 5, false},
        {255, 0xFFFFFF, 4, false},
        {255, 0xDEDEDE, 4, false},
        {255, 0xDDDEDE, 2, true}, // blue byte not above 0xDD
        {100, 0xFFFFFF, 8, false},
        {255, 0x000000, 3, false},
        {255, 0x212121 | DOTTED_FLAG, 3, false},
        {255, 0x002122, 2, true}, // red byte not below 0x22
        {254, 0x000000, 7, false},
        {255, 0x0000FF, 2, true},
        {0, 0x00FF00, 6, true},
    };
    for (const Case& c : cases) {
        const PenCursorChoice choice = PenCursorFor(c.alpha, c.color);
        EXPECT_EQ(choice.slot, c.slot) << std::hex << c.color;
        EXPECT_EQ(choice.recolour, c.recolour) << std::hex << c.color;
    }
}

TEST(PenCursorChoice, ScaleColorRoundsEachByte) {
    // 255 * 0.59 = 150.45, 200 * 0.59 = 118, 10 * 0.59 = 5.9
    EXPECT_EQ(ScaleColor(0x0AC8FF, 0.59), 0x067696u);
    EXPECT_EQ(ScaleColor(0x0000FF, 0.59), 0x000096u);
    EXPECT_EQ(ScaleColor(0x00C800, 0.73), 0x009200u);
    // 10 * 0.98 = 9.8 rounds back to 0x0A; 255 * 0.98 = 249.9 rounds to 0xFA.
    EXPECT_EQ(ScaleColor(0x0A0000, 0.98), 0x0A0000u);
    EXPECT_EQ(ScaleColor(0xFFFFFF, 0.98), 0xFAFAFAu);
}

} // namespace

TEST(RealPressure, ReportsMapOntoTheFullScaleAndNoReportIsMinusOne) {
    const struct {
        double reported;
        int32_t expected;
    } cases[] = {{0.0, 0},   {0.5, 512}, {1.0, PressureFull}, {1.7, PressureFull},
                 {0.001, 1}, {-1.0, -1}, {std::nan(""), -1}};
    // Reports from 0 to 1 scale onto 0..1024 (0.5 gives 512); above 1 stays at full; negative and
    // NaN both give -1.
    for (const auto& c : cases)
        EXPECT_EQ(surface::RealPressure(c.reported), c.expected) << c.reported;
}

// A shape chosen on the tool bar is drawn by a press without modifier keys; a press with
// them starts the modifier gesture as before; anything but a shape that can be chosen
// draws freehand.
TEST(PenGesture, AChosenShapeWithoutModifiersAndTheModifiersFirst) {
    using namespace plat;
    struct Case {
        ShiftState shift;
        uint8_t chosen;
        uint8_t gesture;
    };
    // Ctrl or Alt overrides the chosen shape; with neither the chosen shape is used, and a choice
    // that is not line, rectangle, circle or ellipse (arc, eraser, lasso, 200) falls back to
    // freehand.
    const Case cases[] = {
        {0, kGesturePen, kGesturePen},
        {0, kGestureLine, kGestureLine},
        {0, kGestureRect, kGestureRect},
        {0, kGestureCircle, kGestureCircle},
        {0, kGestureEllipse, kGestureEllipse},
        {ssShift | ssLeft, kGestureRect, kGestureRect}, // Shift alone is no modifier gesture
        {ssCtrl, kGestureEllipse, kGestureLine},
        {ssCtrl | ssShift, kGestureCircle, kGestureRect},
        {ssCtrl | ssAlt, kGestureLine, kGestureCircle},
        {ssAlt, kGestureRect, kGestureEllipse},
        {0, kGestureArc, kGesturePen}, // an arc needs the keys
        {0, kGestureEraser, kGesturePen},
        {0, kGestureLasso, kGesturePen},
        {0, 200, kGesturePen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenGestureFor(c.shift, c.chosen), c.gesture) << c.shift << " " << int(c.chosen);
}
