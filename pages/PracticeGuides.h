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

// Squares of the whiteboard are at least this wide: room for a character written large.
inline constexpr int32_t kGuideFieldMinSide = 80;

// The side of the whiteboard's squares for ruled lines every hSpacing pixels down the
// board and every vSpacing pixels across it (0 or less: no such lines). The side is twice a
// spacing, or a multiple of that, so that the outlines and the centre crosses of the squares
// from (0, 0) lie on ruled lines; with lines in both directions on both kinds when their
// spacings share a small multiple, else on the horizontal ones. Guide lines are never closer
// together than the ruled lines of either direction, and a side is at least
// kGuideFieldMinSide.
int32_t GuideFieldSide(int32_t hSpacing, int32_t vSpacing);

// The whiteboard's field of squares of the given side over width x height, from (0, 0).
void GuideFieldPaint(plat::Canvas& canvas, int32_t width, int32_t height, int32_t side);
