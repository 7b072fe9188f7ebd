/*
 * Chooses where a stroke-order disc sits so that it does not overlap discs already placed.
 * DiscClearance gives the gap between two disc outlines less kDiscGap. DiscCentreFor keeps only
 * the placed discs near enough to matter and returns the wanted centre when it is clear. Otherwise
 * it tries rings of candidates outward and returns the clearest candidate of the first ring that
 * has one, or, when no ring has one, the least overlapping point seen. Moved and Inside drop
 * candidates that leave the int32 range or the bounds.
 */
#include "surface/DiscPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace surface {

double DiscClearance(plat::Point c, int32_t r, const PlacedDisc& d) {
    const double dx = static_cast<double>(c.x) - d.centre.x;
    const double dy = static_cast<double>(c.y) - d.centre.y;
    // Example: centres 10 apart with radii 4 and 3 give 10 - 4 - 3 - 2 = 1, just clear.
    return std::sqrt(dx * dx + dy * dy) - r - d.r - kDiscGap;
}

namespace {

bool Inside(plat::Point c, int32_t r, const plat::Rect& bounds) {
    // Empty bounds set no limit.
    if (bounds.IsEmpty()) return true;
    const int64_t x = c.x;
    const int64_t y = c.y;
    return x - r >= bounds.left && x + r < bounds.right && y - r >= bounds.top &&
           y + r < bounds.bottom;
}

// wanted moved by (dx, dy), or nothing when that leaves the coordinate range.
std::optional<plat::Point> Moved(plat::Point wanted, int64_t dx, int64_t dy) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    const int64_t x = wanted.x + dx;
    const int64_t y = wanted.y + dy;
    if (x < lo || x > hi || y < lo || y > hi) return std::nullopt;
    return plat::Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

} // namespace

plat::Point DiscCentreFor(std::span<const PlacedDisc> placed, plat::Point wanted, int32_t r,
                          const plat::Rect& bounds) {
    // A radius below 1 counts as 1.
    r = std::max(r, 1);
    const int32_t step = DiscRingStep(r);
    // Only discs within reach of the outermost ring can meet a candidate.
    const double reach = static_cast<double>(kDiscRings) * step;
    std::vector<PlacedDisc> near;
    for (const PlacedDisc& d : placed)
        if (DiscClearance(wanted, r, d) < reach) near.push_back(d);
    auto clearance = [&](plat::Point c) {
        double least = std::numeric_limits<double>::infinity();
        for (const PlacedDisc& d : near) least = std::min(least, DiscClearance(c, r, d));
        return least;
    };

    double best = clearance(wanted);
    if (best >= 0) return wanted;
    plat::Point bestAt = wanted;
    for (int32_t k = 1; k <= kDiscRings; ++k) {
        const double distance = static_cast<double>(k) * step;
        // Ring k has 8k points: for r = 10 the step is 5, so ring 1 holds 8 points 5 px away and
        // ring 6 holds 48 points 30 px away.
        const int32_t n = 8 * k;
        std::optional<plat::Point> ringBest;
        double ringClear = 0;
        for (int32_t i = 0; i < n; ++i) {
            const double angle = 2 * std::numbers::pi * i / n;
            const auto c = Moved(wanted, std::lround(distance * std::sin(angle)),
                                 -std::lround(distance * std::cos(angle)));
            if (!c || !Inside(*c, r, bounds)) continue;
            const double m = clearance(*c);
            // The strict comparison keeps the earliest candidate in ring order on a tie.
            if (m >= 0 && (!ringBest || m > ringClear)) {
                ringBest = c;
                ringClear = m;
            }
            // best runs over every ring, starting from wanted, and is the answer only when no ring
            // has a clear candidate.
            if (m > best) {
                best = m;
                bestAt = *c;
            }
        }
        if (ringBest) return *ringBest;
    }
    return bestAt;
}

} // namespace surface
