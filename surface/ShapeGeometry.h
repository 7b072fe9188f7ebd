#pragma once
// Points of the shapes drawn with modifier keys, in picture coordinates. Pure geometry:
// the surface draws and records these points one segment after another.

#include "platform/raster/Geometry.h"

#include <vector>

namespace surface {

// Direction from a to b in radians, 0 <= angle < 2 pi, counter-clockwise with y pointing
// up (so a point straight above a is pi / 2).
double ArcAngle(plat::Point a, plat::Point b);

// The one-degree steps of an arc around centre with the radius |radiusPoint - centre|,
// counter-clockwise from the direction of radiusPoint to the direction of endPoint, both
// rounded to whole degrees. An end direction equal to the start one gives the full circle
// and one step more (361 steps), so that a circle closes on its first point. The result
// holds the start point followed by one point per step.
std::vector<plat::Point> ArcPoints(plat::Point centre, plat::Point radiusPoint,
                                   plat::Point endPoint);

// The ellipse in the box spanned by corner and opposite: the point at 0 degrees (on the
// corner's side) followed by the points at 1 .. 360 degrees.
std::vector<plat::Point> EllipsePoints(plat::Point corner, plat::Point opposite);

} // namespace surface
