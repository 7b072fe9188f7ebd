// The fit that places a character's reference strokes onto the extent of its glyph.

#include "strokes/StrokeFit.h"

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
