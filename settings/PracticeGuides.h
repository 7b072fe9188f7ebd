#pragma once
// Practice guides (田の字): a square around each character with a dotted cross through its
// centre, as in Japanese writing practice, drawn in a light colour under the template's
// grey text; on the whiteboard a field of such squares.

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"

#include <cstdint>
#include <vector>

// Light red of the guides (0x00BBGGRR), lighter than the template grey.
inline constexpr plat::Color kGuideColor = 0xC8C8F4;

struct TGuideSquare {
    int32_t left = 0;
    int32_t top = 0;
    int32_t side = 0;
    friend bool operator==(const TGuideSquare&, const TGuideSquare&) = default;
};

// One square per character cell of a text line: cell i spans from the previous right edge
// (left for the first) to rightEdges[i]; its square has the cell's width as side and is
// centred on the line (top .. top + lineHeight). Cells without width get none.
std::vector<TGuideSquare> GuideSquares(int32_t left, const std::vector<int32_t>& rightEdges,
                                       int32_t top, int32_t lineHeight);

// Draws squares: the outline solid, the centre cross dotted.
void GuidesPaint(plat::Canvas& canvas, const std::vector<TGuideSquare>& squares);

// Draws the squares under what is already on a 32-bit page: only white pixels take the
// guides, so text drawn before (whose glyph boxes are opaque) stays above them.
void GuidesPaintUnder(plat::Bitmap& page, const std::vector<TGuideSquare>& squares);

// The whiteboard's field of squares of the given side over width x height, from (0, 0).
void GuideFieldPaint(plat::Canvas& canvas, int32_t width, int32_t height, int32_t side);
