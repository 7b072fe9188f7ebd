#pragma once
// Where a stroke-order disc goes so that it does not hide another. Dense characters start
// strokes close together (the starts of 語's fifth and sixth strokes lie a few pixels
// apart): a disc drawn right at its stroke's first point would cover most of the disc drawn
// before it. A disc that would overlap one already on the page moves to the nearest free
// spot among fixed rings of candidates around the point it wants. Pure and deterministic:
// live drawing and replay place a page's discs in the same order through it, so they agree
// pixel for pixel.

#include "platform/raster/Geometry.h"

#include <cstdint>
#include <span>

namespace surface {

// A disc on the page: its centre and radius (picture pixels).
struct PlacedDisc {
    plat::Point centre;
    int32_t r = 0;
    friend bool operator==(const PlacedDisc&, const PlacedDisc&) = default;
};

// Room kept between two discs' radii: their 3 pixel outlines reach a pixel beyond it.
inline constexpr int32_t kDiscGap = 2;
// The candidates: ring k (1..kDiscRings) lies k * DiscRingStep(r) from the wanted centre,
// with 8 * k points evenly spaced from straight up, clockwise.
inline constexpr int32_t kDiscRings = 6;
inline constexpr int32_t DiscRingStep(int32_t r) {
    return r < 3 ? 2 : (r + 1) / 2;
}

// The gap between the outlines of a disc of radius r at c and disc d (kDiscGap kept);
// negative when they overlap.
double DiscClearance(plat::Point c, int32_t r, const PlacedDisc& d);

// The centre for a disc of radius r that wants to sit at wanted, with the discs placed
// before it: wanted when it is clear of them all; else, on the innermost ring that has
// candidates clear of them all, the one furthest from its nearest disc (the first in ring
// order on a tie); when no candidate is clear, the one (wanted included) that overlaps
// least. With bounds not empty, candidates whose disc would leave bounds are not taken
// (wanted still is, when it is clear). The order of placed does not change the answer.
plat::Point DiscCentreFor(std::span<const PlacedDisc> placed, plat::Point wanted, int32_t r,
                          const plat::Rect& bounds = {});

} // namespace surface
