// Classroom display: the stroke-order pen's colours as drawn (contrast against the page's
// white and the template's grey, neighbouring numbers apart), its opacity, the 1.5 times
// sizes and the tool bar's scale.

#include "pens/PenModel.h"
#include "settings/Settings.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTemplateGrey = 0xC0C0C0;

// A COLORREF channel (0 red, 1 green, 2 blue) in 0..1, linearised as sRGB.
double Linear(uint32_t color, int channel) {
    const double c = static_cast<double>((color >> (8 * channel)) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance and contrast ratio as WCAG defines them.
double Luminance(uint32_t color) {
    return 0.2126 * Linear(color, 0) + 0.7152 * Linear(color, 1) + 0.0722 * Linear(color, 2);
}

double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Lab {
    double l, a, b;
};

// CIE L*a*b* (D65) of a COLORREF.
Lab LabOf(uint32_t color) {
    const double r = Linear(color, 0), g = Linear(color, 1), bl = Linear(color, 2);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 colour difference.
double DeltaE(uint32_t a, uint32_t b) {
    const Lab p = LabOf(a), q = LabOf(b);
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

// Hue angle in degrees (HSV), and the smaller angle between two hues.
double Hue(uint32_t color) {
    const double r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi == lo) return 0;
    double h = hi == r   ? (g - b) / (hi - lo)
               : hi == g ? 2 + (b - r) / (hi - lo)
                         : 4 + (r - g) / (hi - lo);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double HueApart(uint32_t a, uint32_t b) {
    const double d = std::abs(Hue(a) - Hue(b));
    return std::min(d, 360 - d);
}

// A colour as the surface composes it at full coverage: each channel * 255 / 256.
uint32_t ComposedOpaque(uint32_t color) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((color >> shift) & 0xFF) * 255 / 256) << shift;
    return out;
}

class ClassroomTest : public ::testing::Test {
protected:

    // The colours of the stroke-order pen's strokes 1 to 7 as the surface asks for them.
    static std::vector<uint32_t> StrokeOrderColours() {
        std::vector<uint32_t> colours;
        for (int32_t phase = 0; phase < 7; ++phase)
            colours.push_back(InkColorAt(FUDE_COLOR, phase, InkContextCurrent()).Color);
        return colours;
    }
};

TEST_F(ClassroomTest, StrokeOrderColoursStandOutAgainstWhiteAndTheTemplateGrey) {
    ClassroomDisplay = true;
    const std::vector<uint32_t> colours = StrokeOrderColours();
    for (size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stroke " << i + 1 << std::hex << " 0x" << colours[i]);
        EXPECT_GE(Contrast(colours[i], kWhite), 3.0);
        EXPECT_GE(Contrast(colours[i], kTemplateGrey), 3.0);
        // Opaque over either background: composed at full coverage, which only darkens it
        // a little further.
        EXPECT_GE(Contrast(ComposedOpaque(colours[i]), kTemplateGrey), 3.0);
    }
    // The highlighter colours of the plain look fail the rule: the test can tell them apart.
    ClassroomDisplay = false;
    const std::vector<uint32_t> plain = StrokeOrderColours();
    EXPECT_LT(Contrast(plain[3], kWhite), 1.5); // yellow
}

TEST_F(ClassroomTest, NeighbouringNumbersColoursAreClearlyApart) {
    ClassroomDisplay = true;
    const std::vector<uint32_t> colours = StrokeOrderColours();
    // Stroke 7 is followed by stroke 8 in the colour of stroke 1.
    for (size_t i = 0; i < colours.size(); ++i) {
        const size_t j = (i + 1) % colours.size();
        SCOPED_TRACE(testing::Message() << "strokes " << i + 1 << " and " << j + 1);
        EXPECT_GE(HueApart(colours[i], colours[j]), 25.0);
        EXPECT_GE(DeltaE(colours[i], colours[j]), 25.0);
    }
    // And no two of the seven alike.
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_GE(DeltaE(colours[i], colours[j]), 25.0) << i + 1 << " " << j + 1;
}

TEST_F(ClassroomTest, OnlyTheStrokeOrderPenChangesItsLook) {
    struct Case {
        const char* name;
        bool classroom;
        int32_t color;
        int32_t phase;
        int32_t storedAlpha;
        uint32_t expectedColor;
        int32_t expectedAlpha;
    } cases[] = {
        {"stroke-order pen, plain", false, FUDE_COLOR, 2, 100, RainbowColors[2], 100},
        {"stroke-order pen, classroom", true, FUDE_COLOR, 2, 100, ClassroomColors[2], 255},
        {"stroke-order pen, classroom, phase past the cycle", true, FUDE_COLOR, 40, 100,
         ClassroomColors[40 % 7], 255},
        {"stroke-order pen, classroom, negative phase", true, FUDE_COLOR, -1, 100,
         ClassroomColors[6], 255},
        {"stroke-order pen dotted, classroom", true, FUDE_COLOR | DOTTED_FLAG, 0, 0,
         ClassroomColors[0], 255},
        {"rainbow pen, classroom", true, RAINBOW, 3, 100, RainbowColors[3], 100},
        {"plain colour, classroom", true, 0x0000FF, 3, 100, 0x0000FF, 100},
        {"pen kind, classroom", true, 0x00FF00, 0, 255, 0x00FF00, 255},
    };
    for (const Case& c : cases) {
        ClassroomDisplay = c.classroom;
        EXPECT_EQ(InkColorAt(c.color, c.phase, InkContextCurrent()).Color, c.expectedColor)
            << c.name;
        EXPECT_EQ(InkAlphaGet(c.color, c.storedAlpha, InkContextCurrent()), c.expectedAlpha)
            << c.name;
    }
}

TEST_F(ClassroomTest, SizesGrowByHalfRoundedOnlyWhenOn) {
    const struct {
        int32_t size, on;
    } cases[] = {{0, 0},
                 {1, 2},
                 {2, 3},
                 {3, 5},
                 {12, 18},
                 {30, 45},
                 {-3, -5},
                 {-28, -42},
                 {INT32_MAX, INT32_MAX},
                 {INT32_MIN, INT32_MIN}};
    for (const auto& c : cases) {
        ClassroomDisplay = false;
        EXPECT_EQ(ClassroomScaleOf(c.size, InkContextCurrent()), c.size) << c.size;
        ClassroomDisplay = true;
        EXPECT_EQ(ClassroomScaleOf(c.size, InkContextCurrent()), c.on) << c.size;
    }
}

TEST_F(ClassroomTest, TheToolBarIsLargeUnderClassroomDisplay) {
    const struct {
        bool classroom;
        int32_t stored, effective;
    } cases[] = {{false, 1, 1}, {false, 2, 2}, {false, 7, 1}, {false, -2, 1},
                 {true, 1, 2},  {true, 2, 2},  {true, 0, 2}};
    for (const auto& c : cases) {
        ClassroomDisplay = c.classroom;
        ToolBarScale = c.stored;
        EXPECT_EQ(ToolBarScaleEffective(), c.effective) << c.classroom << " " << c.stored;
    }
}

} // namespace
