#pragma once
// Points and boxes of the reference strokes and of the page, and the fit that places a
// character's reference strokes where the template draws that character.

#include <cstdint>

// A point of a reference stroke in KanjiVG's 109 x 109 box, y pointing down.
struct TRefPoint {
    float x = 0, y = 0;
    bool operator==(const TRefPoint&) const = default;
};

// A point on the page (picture coordinates).
struct TPointD {
    double x = 0, y = 0;
};

struct TBoxD {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    bool Empty() const { return !(right > left) && !(bottom > top); }
};

// Where a character's reference strokes lie on the page: (x, y) of the reference box maps
// to (ox + sx x, oy + sy y).
struct TCharFit {
    double ox = 0, oy = 0, sx = 0, sy = 0;
    bool Valid() const { return sx > 0 && sy > 0; }
    TPointD Map(double x, double y) const { return {ox + sx * x, oy + sy * y}; }
    TPointD Map(TRefPoint p) const { return Map(p.x, p.y); }
    // The character's size on the page: the reference box at the mean of both scales.
    double Size() const { return 109.0 * (sx + sy) / 2; }
};

// Fits the extent ref (reference box units) onto the extent target (picture), each axis on
// its own. An axis on which ref is thin (a character such as 一) takes the other axis's
// scale and is centred; when both are thin, the reference box maps onto target's larger
// side. Invalid when target has no extent.
TCharFit FitExtent(const TBoxD& ref, const TBoxD& target);
