#pragma once
// Points and boxes of the reference strokes and of the page, and the fit that places a
// character's reference strokes where the template draws that character.

#include <cstdint>
#include <vector>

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

// A cost over a grid of picture pixels: low where the centre lines of the template's ink
// run, higher away from them. Cell (0, 0) lies at picture (left, top); points beyond the
// grid cost outside.
struct TFitField {
    int32_t width = 0, height = 0;
    double left = 0, top = 0;
    double outside = 0;
    std::vector<float> cost; // width * height, row by row
    // Points along the middle of the ink (picture coordinates): their distance to the
    // nearest reference point, up to far, counts as much as the cost of the reference
    // points, so that a fit covering only part of the glyph is no good.
    std::vector<TPointD> middle;
    double far = 0;
    // The cost at p, interpolated between the four cells around it.
    double At(TPointD p) const;
};

// fit moved and scaled, each axis on its own, so that the points samples (reference box)
// lie where field is lowest on average. Starts from fit and stays within moveLimit of the
// character's size of it (its moves) and within scaleLimit of its scales (as parts of
// them); fit itself when nothing is better. Deterministic.
TCharFit FitRefine(const std::vector<TRefPoint>& samples, const TFitField& field,
                   const TCharFit& fit, double moveLimit = 0.06, double scaleLimit = 0.10);

// place as it lies once the page under it has moved the way from fitted to moved (each axis
// scaled and shifted alike): a stroke's own place, carried along with its character's.
TCharFit FitCarried(const TCharFit& place, const TCharFit& fitted, const TCharFit& moved);
