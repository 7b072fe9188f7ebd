/*
 * Computes arc and ellipse outlines as lists of whole-pixel points, one per degree. ArcPoints
 * turns the directions that ArcAngle measures into whole degrees, then walks counter-clockwise
 * from the start direction to the end direction. EllipsePoints walks 0 to 360 degrees around the
 * box centre.
 */
#include "surface/ShapeGeometry.h"

#include "platform/Rnd.h"

#include <cmath>
#include <numbers>

namespace surface {

namespace {

constexpr double kPi = std::numbers::pi;

int32_t WholeDegrees(double radians) {
    return plat::Rnd(radians * 180.0 / kPi);
}

} // namespace

double ArcAngle(plat::Point a, plat::Point b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(a.y) - b.y; // y pointing up
    // Vertical case, where the slope is undefined: straight up is pi / 2; straight down, or b
    // equal to a, is 3 pi / 2.
    if (dx == 0) return dy <= 0 ? 3 * kPi / 2 : kPi / 2;
    const double t = std::atan(dy / dx);
    // atan only gives -pi/2 .. pi/2. Adding pi covers the left half; adding 2 pi covers the lower
    // right, so the result stays in 0 .. 2 pi.
    if (dx < 0) return t + kPi;
    return dy >= 0 ? t : t + 2 * kPi;
}

std::vector<plat::Point> ArcPoints(plat::Point centre, plat::Point radiusPoint,
                                   plat::Point endPoint) {
    const double r = plat::Rnd(std::hypot(static_cast<double>(radiusPoint.x) - centre.x,
                                          static_cast<double>(radiusPoint.y) - centre.y));
    const int32_t a0 = WholeDegrees(ArcAngle(centre, radiusPoint));
    int32_t a1 = WholeDegrees(ArcAngle(centre, endPoint));
    // Unwraps the end past the start so the walk runs counter-clockwise: start 350 and end 10 give
    // a1 = 370, which is 21 points.
    if (a1 < a0) a1 += 360;
    if (a1 == a0) a1 += 361;
    std::vector<plat::Point> points;
    points.reserve(static_cast<size_t>(a1 - a0 + 1));
    for (int32_t h = a0; h <= a1; ++h) {
        const double theta = h * kPi / 180.0;
        points.push_back(
            {centre.x + plat::Rnd(std::cos(theta) * r), centre.y - plat::Rnd(std::sin(theta) * r)});
    }
    return points;
}

std::vector<plat::Point> EllipsePoints(plat::Point corner, plat::Point opposite) {
    const double cx = (static_cast<double>(corner.x) + opposite.x) / 2;
    const double cy = (static_cast<double>(corner.y) + opposite.y) / 2;
    // a and b keep their signs, so at 0 degrees cos gives corner.x and sin gives nothing, which
    // places the first point on the corner's side.
    const double a = corner.x - cx;
    const double b = corner.y - cy;
    std::vector<plat::Point> points;
    points.reserve(361);
    for (int32_t h = 0; h <= 360; ++h) {
        const double theta = h * kPi / 180.0;
        points.push_back(
            {plat::Rnd(std::cos(theta) * a + cx), plat::Rnd(cy - std::sin(theta) * b)});
    }
    return points;
}

} // namespace surface
