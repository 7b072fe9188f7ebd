#pragma once
// Where the model's stroke numbers stand, as a textbook puts them: each number next to its
// own stroke's start, on the side the stroke comes from, nearer to that start than to any
// other start of the character, off every stroke's line and off the template's ink, and
// clear of the other numbers. In dense characters a number shrinks (down to
// NumberLeastHeight) before it moves away; where it still cannot stand close to its start,
// a thin leader runs from it to the start.
//
// The placement is a pure function of the strokes' paths on the page, the character's fit
// and the digits' look: the same character placed the same way gets the same spots.

#include "app/TemplateFit.h"
#include "platform/raster/Geometry.h"
#include "strokes/StrokeFit.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// Starts closer together than this part of the character's size are one point to a reader:
// either stroke's number may stand by it.
constexpr double kNumbersOneStart = 0.005;

// The digits' face and cell height in pixels, and how many pixels they are thickened by
// (drawn again shifted right and down; classroom display).
struct TNumberLook {
    QString family;
    int32_t height = 0;
    int32_t bold = 0;
};

// The look of a character's numbers at its full size (character size in pixels): about
// 13.5 % of the size, 1.5 times as large and bold under classroom display.
TNumberLook NumberLookFor(double size);

// The least cell height numbers shrink to: 40 pixels (digits about 29 pixels tall), 48 under
// classroom display (where they are bold); never more than the full height itself (small
// characters keep their numbers as they are).
int32_t NumberLeastHeight(int32_t fullHeight);

struct TNumberSpot {
    TBoxD box;           // the digits' ink on the page
    plat::Point textAt;  // where their cell's top-left goes
    TNumberLook look;    // the look they are drawn in (shrunk or not)
    bool leader = false; // a leader runs from leaderFrom (on the box) to leaderTo (by the start)
    TPointD leaderFrom, leaderTo;
};

// The spots of the numbers of a character whose strokes lie along paths (page coordinates,
// in stroke order), placed by fit, at full look. ink: the template's ink (TemplateInkOf),
// which the numbers keep clear of; when it is empty, they keep further from the paths.
std::vector<TNumberSpot> NumbersPlace(const std::vector<std::vector<TPointD>>& paths,
                                      const TCharFit& fit, const TNumberLook& look,
                                      const TTemplateInk& ink = {});

// The distance from box to the polyline path (0 when they meet).
double BoxToPathDistance(const TBoxD& box, std::span<const TPointD> path);
