// Placement of stroke-order discs: a disc that would overlap one already on the page moves
// to the nearest free spot, deterministically.

#include "surface/DiscPlacement.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

using plat::Point;
using surface::DiscCentreFor;
using surface::DiscClearance;
using surface::PlacedDisc;

namespace {

double Distance(Point a, Point b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

double LeastClearance(Point c, int32_t r, const std::vector<PlacedDisc>& placed) {
    double least = 1e9;
    for (const PlacedDisc& d : placed) least = std::min(least, DiscClearance(c, r, d));
    return least;
}

bool InsideOf(Point c, int32_t r, const plat::Rect& b) {
    return c.x - r >= b.left && c.x + r < b.right && c.y - r >= b.top && c.y + r < b.bottom;
}

TEST(DiscPlacement, OverlappingDiscsMoveToTheNearestFreeSpot) {
    struct Case {
        const char* what;
        std::vector<PlacedDisc> placed;
        Point wanted;
        int32_t r;
        plat::Rect bounds;
        bool moves;
        double farthest;            // the most it may move (a ring's radius, before rounding)
        std::optional<Point> exact; // where it must go, when that is certain
    };
    const plat::Rect page{0, 0, 200, 150};
    const Case cases[] = {
        {"nothing placed", {}, {50, 50}, 10, page, false, 0, {}},
        {"a disc exactly clear", {{{72, 50}, 10}}, {50, 50}, 10, page, false, 0, {}},
        {"a disc far off", {{{150, 120}, 16}}, {50, 50}, 10, page, false, 0, {}},
        // Two pixels too close: the first ring (5 pixels) clears it, straight away from it.
        {"a disc a pixel too close", {{{70, 50}, 10}}, {50, 50}, 10, page, true, 5, Point{45, 50}},
        // Same point: 22 pixels are needed, the fifth ring (25) is the first clear.
        {"a disc at the same point", {{{50, 50}, 10}}, {50, 50}, 10, page, true, 25, {}},
        {"a larger disc beside", {{{58, 54}, 16}}, {50, 50}, 10, page, true, 30, {}},
        {"discs left and right",
         {{{30, 50}, 10}, {{70, 50}, 10}},
         {50, 50},
         10,
         page,
         true,
         25,
         {}},
        // Up and left leave the page: the disc moves down or right.
        {"at the page's corner", {{{11, 11}, 10}}, {11, 11}, 10, page, true, 25, {}},
        {"off the page, but clear", {{{100, 100}, 10}}, {-5, 3}, 10, page, false, 0, {}},
        {"no bounds", {{{0, 0}, 10}}, {0, 0}, 10, {}, true, 25, {}},
        {"a disc of radius 0", {{{54, 50}, 2}}, {50, 50}, 0, page, true, 2, Point{48, 50}},
    };
    for (const Case& c : cases) {
        const Point at = DiscCentreFor(c.placed, c.wanted, c.r, c.bounds);
        if (!c.moves) {
            EXPECT_EQ(at, c.wanted) << c.what;
            continue;
        }
        EXPECT_NE(at, c.wanted) << c.what;
        EXPECT_GE(LeastClearance(at, std::max(c.r, 1), c.placed), 0) << c.what;
        EXPECT_LE(Distance(at, c.wanted), c.farthest + 0.75) << c.what;
        if (!c.bounds.IsEmpty()) {
            EXPECT_TRUE(InsideOf(at, std::max(c.r, 1), c.bounds)) << c.what;
        }
        if (c.exact) {
            EXPECT_EQ(at, *c.exact) << c.what << ": " << at.x << "," << at.y;
        }
    }
}

TEST(DiscPlacement, WithoutAFreeSpotTheDiscGoesWhereItOverlapsLeast) {
    // Discs of radius 10 every 12 pixels over the whole neighbourhood: no spot is clear.
    std::vector<PlacedDisc> placed;
    for (int32_t y = 0; y <= 200; y += 12)
        for (int32_t x = 0; x <= 200; x += 12) placed.push_back({{x, y}, 10});
    const Point wanted{101, 97};
    const Point at = DiscCentreFor(placed, wanted, 10);
    EXPECT_LT(LeastClearance(at, 10, placed), 0);
    EXPECT_GE(LeastClearance(at, 10, placed), LeastClearance(wanted, 10, placed));
    EXPECT_LE(Distance(at, wanted), surface::kDiscRings * surface::DiscRingStep(10) + 1);
    EXPECT_EQ(DiscCentreFor(placed, wanted, 10), at);
}

TEST(DiscPlacement, TheOrderOfThePlacedDiscsDoesNotMatter) {
    std::mt19937 rng(25);
    for (int round = 0; round < 200; ++round) {
        std::vector<PlacedDisc> placed;
        const int n = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i)
            placed.push_back(
                {{40 + static_cast<int32_t>(rng() % 60), 40 + static_cast<int32_t>(rng() % 60)},
                 8 + static_cast<int32_t>(rng() % 10)});
        const Point wanted{50 + static_cast<int32_t>(rng() % 40),
                           50 + static_cast<int32_t>(rng() % 40)};
        const int32_t r = 8 + static_cast<int32_t>(rng() % 10);
        const Point at = DiscCentreFor(placed, wanted, r, {0, 0, 200, 150});
        std::shuffle(placed.begin(), placed.end(), rng);
        EXPECT_EQ(DiscCentreFor(placed, wanted, r, {0, 0, 200, 150}), at) << round;
        std::reverse(placed.begin(), placed.end());
        EXPECT_EQ(DiscCentreFor(placed, wanted, r, {0, 0, 200, 150}), at) << round;
    }
}

TEST(DiscPlacement, CrowdedStartsOfADenseCharacterAllStayClear) {
    // The starts of 語's fourteen strokes in a cell of 220 pixels: several lie a few pixels
    // apart (the fifth and sixth, the twelfth and thirteenth). Placed one after the other,
    // every disc ends clear of all before it and near its start.
    const Point starts[] = {{44, 20},   {28, 60},   {32, 90},   {32, 116}, {36, 144},
                            {40, 148},  {116, 16},  {124, 44},  {100, 80}, {180, 76},
                            {104, 112}, {120, 140}, {124, 146}, {176, 144}};
    const int32_t r = 13; // two digits in the default digits
    std::vector<PlacedDisc> placed;
    int moved = 0;
    for (const Point& s : starts) {
        const Point at = DiscCentreFor(placed, s, r, {0, 0, 240, 180});
        EXPECT_GE(LeastClearance(at, r, placed), 0) << s.x << "," << s.y;
        EXPECT_LE(Distance(at, s), surface::kDiscRings * surface::DiscRingStep(r) + 1);
        if (at != s) ++moved;
        placed.push_back({at, r});
    }
    EXPECT_GT(moved, 0);
}

} // namespace
