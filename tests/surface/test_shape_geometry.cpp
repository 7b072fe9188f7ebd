// Points of the shapes: directions, arcs, circles and ellipses.

#include "surface/ShapeGeometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using plat::Point;

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ShapeGeometry, ArcAngleRunsCounterClockwiseWithYUp) {
    struct Case {
        Point b;
        double angle;
    };
    const Point a{10, 10};
    const Case cases[] = {
        {{20, 10}, 0},           {{20, 0}, kPi / 4},
        {{10, 0}, kPi / 2},      {{0, 0}, 3 * kPi / 4},
        {{0, 10}, kPi},          {{0, 20}, 5 * kPi / 4},
        {{10, 20}, 3 * kPi / 2}, {{20, 20}, 7 * kPi / 4},
        {{10, 10}, 3 * kPi / 2}, {{20, 11}, 2 * kPi - std::atan(0.1)},
    };
    for (const Case& c : cases) {
        const double angle = surface::ArcAngle(a, c.b);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.b.x << "," << c.b.y;
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 2 * kPi);
    }
}

TEST(ShapeGeometry, CircleIsTheRadiusPointAndThreeHundredSixtyOneSteps) {
    const Point c{100, 80};
    const auto points = surface::ArcPoints(c, {130, 80}, {130, 80});
    ASSERT_EQ(points.size(), 1u + 361u);
    EXPECT_EQ(points.front(), (Point{130, 80}));
    EXPECT_EQ(points[90], (Point{100, 50})); // a quarter turn on: straight up
    EXPECT_EQ(points[180], (Point{70, 80}));
    EXPECT_EQ(points[270], (Point{100, 110}));
    EXPECT_EQ(points[360], (Point{130, 80})); // closed, and one step past
    EXPECT_EQ(points[361], points[1]);
    for (const Point& p : points)
        EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), 30.0, 0.75) << p.x << "," << p.y;
}

TEST(ShapeGeometry, ArcGoesCounterClockwiseToTheEndDirection) {
    struct Case {
        Point radiusPoint, end;
        size_t steps;
        Point first, last;
    };
    const Point c{50, 50};
    const Case cases[] = {
        // East to north: a quarter.
        {{70, 50}, {50, 0}, 90, {70, 50}, {50, 30}},
        // North to east: three quarters, the long way round.
        {{50, 30}, {90, 50}, 270, {50, 30}, {70, 50}},
        // The end's distance does not matter, only its direction.
        {{60, 50}, {50, 49}, 90, {60, 50}, {50, 40}},
        // A radius of 0: every point is the centre.
        {{50, 50}, {80, 50}, 90, {50, 50}, {50, 50}},
    };
    for (const Case& k : cases) {
        const auto points = surface::ArcPoints(c, k.radiusPoint, k.end);
        EXPECT_EQ(points.size(), 1 + k.steps) << k.end.x << "," << k.end.y;
        EXPECT_EQ(points.front(), k.first);
        EXPECT_EQ(points.back(), k.last);
    }
}

TEST(ShapeGeometry, EllipseFillsItsBoxFromTheCornerSide) {
    const auto points = surface::EllipsePoints({10, 20}, {70, 60});
    ASSERT_EQ(points.size(), 1u + 360u);
    // a = -30 and b = -20: 0 degrees lies on the corner's side (left), and the walk runs
    // the other way round than a circle's.
    EXPECT_EQ(points.front(), (Point{10, 40}));
    EXPECT_EQ(points[90], (Point{40, 60}));
    EXPECT_EQ(points[180], (Point{70, 40}));
    EXPECT_EQ(points[270], (Point{40, 20}));
    EXPECT_EQ(points.back(), points.front());
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 70);
    EXPECT_EQ(minY, 20);
    EXPECT_EQ(maxY, 60);
}

TEST(ShapeGeometry, EllipseOfAnOddBoxRoundsHalvesToEven) {
    // Centre (2.5, 0.5): the first point lies on row Rnd(0.5) = 0, the box is kept.
    const auto points = surface::EllipsePoints({0, 0}, {5, 1});
    EXPECT_EQ(points.front(), (Point{0, 0}));
    for (const Point& p : points) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 5 && p.y >= 0 && p.y <= 1) << p.x << "," << p.y;
    }
}

} // namespace
