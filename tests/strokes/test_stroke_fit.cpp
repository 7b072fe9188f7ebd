// The fit that places a character's reference strokes onto the extent of its glyph.

#include "strokes/StrokeFit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr double kTol = 1e-9;

TEST(StrokeFit, FitsEachAxisOnItsOwnOrBorrowsTheOtherOnAThinOne) {
    struct Case {
        const char* name;
        TBoxD ref;
        TBoxD target;
        TCharFit expected;
    };
    const Case cases[] = {
        // Both axes wide: the ref's edges land on the target's, each axis its own scale.
        {"wide", {10, 20, 90, 100}, {100, 50, 500, 850}, {50, -150, 5, 10}},
        {"same box", {0, 0, 109, 109}, {0, 0, 109, 109}, {0, 0, 1, 1}},
        // 丨: thin across, so x takes y's scale and is centred.
        {"thin x", {53, 10, 56, 100}, {300, 100, 310, 1000}, {305 - 10 * 54.5, 0, 10, 10}},
        // 一: thin down, so y takes x's scale and is centred.
        {"thin y", {10, 50, 100, 52}, {100, 400, 1000, 404}, {0, 402 - 10 * 51, 10, 10}},
        // A dot: the box maps onto the target's larger side, centred.
        {"dot", {50, 50, 55, 56}, {0, 0, 109, 218}, {54.5 - 2 * 52.5, 109 - 2 * 53, 2, 2}},
        // The glyph has no width although the ref has: x borrows y's scale.
        {"flat target", {20, 10, 80, 100}, {300, 100, 300, 1000}, {300 - 10 * 50, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCharFit fit = FitExtent(c.ref, c.target);
        ASSERT_TRUE(fit.Valid());
        EXPECT_NEAR(fit.ox, c.expected.ox, kTol);
        EXPECT_NEAR(fit.oy, c.expected.oy, kTol);
        EXPECT_NEAR(fit.sx, c.expected.sx, kTol);
        EXPECT_NEAR(fit.sy, c.expected.sy, kTol);
    }
}

TEST(StrokeFit, WideAxesPutTheCornersOnTheTargetsCorners) {
    const TBoxD ref{12.5, 8, 96, 101.5};
    const TBoxD target{731.25, 120.5, 1290, 905};
    const TCharFit fit = FitExtent(ref, target);
    const TPointD a = fit.Map(ref.left, ref.top);
    const TPointD b = fit.Map(TRefPoint{96, 101.5f});
    EXPECT_NEAR(a.x, target.left, kTol);
    EXPECT_NEAR(a.y, target.top, kTol);
    EXPECT_NEAR(b.x, target.right, kTol);
    EXPECT_NEAR(b.y, target.bottom, kTol);
    EXPECT_NEAR(fit.Size(), 109 * (fit.sx + fit.sy) / 2, kTol);
}

TEST(StrokeFit, NoTargetOrNoRefGivesNoFit) {
    struct Case {
        const char* name;
        TBoxD ref;
        TBoxD target;
    };
    const Case cases[] = {
        {"empty target", {10, 10, 90, 90}, {}},
        {"inverted target", {10, 10, 90, 90}, {500, 500, 100, 100}},
        {"empty ref, empty target", {}, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FitExtent(c.ref, c.target).Valid());
    }
    // A ref without extent (one point) still maps onto the target's larger side, centred.
    const TCharFit point = FitExtent({50, 50, 50, 50}, {0, 0, 218, 109});
    ASSERT_TRUE(point.Valid());
    EXPECT_NEAR(point.Map(50, 50).x, 109, kTol);
    EXPECT_NEAR(point.Map(50, 50).y, 54.5, kTol);
}

} // namespace

namespace {

// A field whose cost is the distance to the strokes of 口 (reference box) placed by truth,
// with points along them as the ink's middle.
TFitField FieldOfStrokes(const std::vector<std::pair<TRefPoint, TRefPoint>>& strokes,
                         const TCharFit& truth, int32_t w, int32_t h) {
    TFitField field;
    field.width = w;
    field.height = h;
    field.outside = 1000;
    field.far = 60;
    field.cost.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            double best = 1e9;
            for (const auto& [a, b] : strokes) {
                const TPointD pa = truth.Map(a), pb = truth.Map(b);
                const double dx = pb.x - pa.x, dy = pb.y - pa.y;
                const double t =
                    std::clamp(((x - pa.x) * dx + (y - pa.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, std::hypot(x - pa.x - t * dx, y - pa.y - t * dy));
            }
            field.cost[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<float>(std::min(best, 60.0));
        }
    }
    for (const auto& [a, b] : strokes)
        for (int i = 0; i <= 10; ++i)
            field.middle.push_back(
                truth.Map(a.x + (b.x - a.x) * i / 10.0, a.y + (b.y - a.y) * i / 10.0));
    return field;
}

} // namespace

TEST(StrokeFit, RefiningFindsWhereTheStrokesLie) {
    // 口 with a bar inside: three upright and three flat strokes.
    const std::vector<std::pair<TRefPoint, TRefPoint>> strokes = {
        {{20, 20}, {20, 90}}, {{20, 20}, {90, 20}}, {{90, 20}, {90, 90}},
        {{20, 90}, {90, 90}}, {{20, 55}, {90, 55}}, {{55, 20}, {55, 90}}};
    std::vector<TRefPoint> samples;
    for (const auto& [a, b] : strokes)
        for (int i = 0; i <= 20; ++i)
            samples.push_back({a.x + (b.x - a.x) * static_cast<float>(i) / 20,
                               a.y + (b.y - a.y) * static_cast<float>(i) / 20});
    const TCharFit truth{30, 20, 3, 2.6};
    const TFitField field = FieldOfStrokes(strokes, truth, 400, 320);
    struct Case {
        const char* name;
        TCharFit start;
    };
    const Case cases[] = {
        {"there already", truth},
        {"moved", {30 + 8, 20 - 6, 3, 2.6}},
        {"scaled", {30, 20, 3 * 1.06, 2.6 * 0.95}},
        {"both", {30 - 7, 20 + 5, 3 * 0.96, 2.6 * 1.05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCharFit fit = FitRefine(samples, field, c.start);
        for (const TRefPoint p : {TRefPoint{20, 20}, TRefPoint{90, 90}, TRefPoint{55, 55}}) {
            EXPECT_NEAR(fit.Map(p).x, truth.Map(p).x, 1.5);
            EXPECT_NEAR(fit.Map(p).y, truth.Map(p).y, 1.5);
        }
    }
    // Nothing to go by: the start comes back.
    const TCharFit start{10, 10, 2, 2};
    const TCharFit same = FitRefine({}, field, start);
    EXPECT_EQ(same.ox, start.ox);
    EXPECT_EQ(same.sy, start.sy);
    EXPECT_EQ(FitRefine(samples, TFitField{}, start).sx, start.sx);
}

TEST(StrokeFit, TheFieldIsReadBetweenItsCellsAndCostsOutsideBeyondThem) {
    TFitField field;
    field.width = 3;
    field.height = 2;
    field.left = 10;
    field.top = 20;
    field.outside = 99;
    field.cost = {0, 2, 4, 10, 12, 14};
    EXPECT_DOUBLE_EQ(field.At({10, 20}), 0);
    EXPECT_DOUBLE_EQ(field.At({11.5, 20}), 3);
    EXPECT_DOUBLE_EQ(field.At({12, 21}), 14);
    EXPECT_DOUBLE_EQ(field.At({10.5, 20.5}), 6);
    EXPECT_DOUBLE_EQ(field.At({9.9, 20}), 99);
    EXPECT_DOUBLE_EQ(field.At({12.1, 20}), 99);
    EXPECT_DOUBLE_EQ(field.At({11, 21.5}), 99);
    field.cost.pop_back(); // a grid of the wrong size is no grid
    EXPECT_DOUBLE_EQ(field.At({10, 20}), 99);
}

TEST(StrokeFit, AStrokesPlaceIsCarriedAlongWithItsCharacter) {
    const TCharFit fitted{100, 50, 2, 3};
    const TCharFit moved{110, 40, 2.2, 2.7}; // the writer's placing: moved and scaled
    const TCharFit place{104, 47, 2.1, 2.9}; // one stroke a little apart
    const TCharFit carried = FitCarried(place, fitted, moved);
    // Every point goes where the page's move takes its point under the stroke's place.
    for (const TRefPoint p : {TRefPoint{0, 0}, TRefPoint{54.5f, 20}, TRefPoint{109, 109}}) {
        const TPointD a = place.Map(p);
        // The move of the page: the point of fitted under a, taken to the same point of moved.
        const TPointD want = moved.Map((a.x - fitted.ox) / fitted.sx, (a.y - fitted.oy) / fitted.sy);
        const TPointD got = carried.Map(p);
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
    }
    // The character's own fit is carried to the moved one; an invalid place stays as it is.
    const TCharFit self = FitCarried(fitted, fitted, moved);
    EXPECT_NEAR(self.ox, moved.ox, 1e-9);
    EXPECT_NEAR(self.sy, moved.sy, 1e-9);
    EXPECT_FALSE(FitCarried({}, fitted, moved).Valid());
}
