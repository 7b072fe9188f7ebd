#include "strokes/StrokeFit.h"

#include <algorithm>
#include <cmath>

namespace {

// A reference extent below this part of the box is a thin axis (a horizontal or vertical
// line has no extent across it worth fitting).
constexpr double kThinPart = 0.15;
constexpr double kBox = 109.0;

} // namespace

TCharFit FitExtent(const TBoxD& ref, const TBoxD& target) {
    const double tw = target.Width();
    const double th = target.Height();
    if (!(tw > 0) && !(th > 0)) return {};
    // A target without extent on an axis (a glyph drawn as one thin line) cannot give that
    // axis a scale either.
    const bool thinX = !(ref.Width() >= kThinPart * kBox) || !(tw > 0);
    const bool thinY = !(ref.Height() >= kThinPart * kBox) || !(th > 0);
    double sx = thinX ? 0 : std::max(tw, 0.0) / ref.Width();
    double sy = thinY ? 0 : std::max(th, 0.0) / ref.Height();
    if (thinX && thinY) {
        sx = sy = std::max(tw, th) / kBox;
    } else if (thinX) {
        sx = sy;
    } else if (thinY) {
        sy = sx;
    }
    if (!(sx > 0) || !(sy > 0)) return {};
    TCharFit fit;
    fit.sx = sx;
    fit.sy = sy;
    // Thin axes are centred; the others put the reference's edges on the target's.
    const double rcx = (ref.left + ref.right) / 2, rcy = (ref.top + ref.bottom) / 2;
    const double tcx = (target.left + target.right) / 2, tcy = (target.top + target.bottom) / 2;
    fit.ox = thinX ? tcx - sx * rcx : target.left - sx * ref.left;
    fit.oy = thinY ? tcy - sy * rcy : target.top - sy * ref.top;
    return fit;
}

namespace {

// The steps FitRefine starts and ends with (parts of the size and of the scales).
constexpr double kStepFirst = 0.02;
// Every this many reference samples one is taken for the distance from the ink's middle.
constexpr size_t kBackSampleStep = 3;
constexpr double kStepLast = 0.001;

// A fit as a move of the samples' centre and a factor of each scale of a starting fit.
struct TFitParams {
    double dx = 0, dy = 0, fx = 1, fy = 1;
};

TCharFit FitOf(const TCharFit& start, TPointD centre, const TFitParams& p) {
    TCharFit fit;
    fit.sx = start.sx * p.fx;
    fit.sy = start.sy * p.fy;
    const TPointD at = start.Map(centre.x, centre.y);
    fit.ox = at.x + p.dx - fit.sx * centre.x;
    fit.oy = at.y + p.dy - fit.sy * centre.y;
    return fit;
}

// How far the samples placed by fit lie from the ink's middle, and the ink's middle from
// them (so that a fit that leaves part of the glyph uncovered costs too): the mean of both.
double MeanCost(const std::vector<TRefPoint>& samples, const TFitField& field,
                const TCharFit& fit) {
    double sum = 0;
    std::vector<TPointD> placed;
    for (size_t i = 0; i < samples.size(); ++i) {
        const TPointD p = fit.Map(samples[i]);
        sum += field.At(p);
        if (i % kBackSampleStep == 0) placed.push_back(p);
    }
    const double there = sum / static_cast<double>(samples.size());
    if (field.middle.empty()) return there;
    double back = 0;
    for (const TPointD m : field.middle) {
        double nearest = field.far * field.far;
        for (const TPointD p : placed)
            nearest = std::min(nearest, (p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y));
        back += std::sqrt(nearest);
    }
    return (there + back / static_cast<double>(field.middle.size())) / 2;
}

} // namespace

double TFitField::At(TPointD p) const {
    const double x = p.x - left;
    const double y = p.y - top;
    if (width < 2 || height < 2 || cost.size() != static_cast<size_t>(width) * height ||
        !(x >= 0 && y >= 0 && x <= width - 1 && y <= height - 1))
        return outside;
    const int32_t x0 = std::min(static_cast<int32_t>(x), width - 2);
    const int32_t y0 = std::min(static_cast<int32_t>(y), height - 2);
    const double tx = x - x0, ty = y - y0;
    const size_t at =
        static_cast<size_t>(y0) * static_cast<size_t>(width) + static_cast<size_t>(x0);
    const size_t below = at + static_cast<size_t>(width);
    const double upper = cost[at] + (cost[at + 1] - cost[at]) * tx;
    const double lower = cost[below] + (cost[below + 1] - cost[below]) * tx;
    return upper + (lower - upper) * ty;
}

TCharFit FitRefine(const std::vector<TRefPoint>& samples, const TFitField& field,
                   const TCharFit& fit, double moveLimit, double scaleLimit) {
    if (!fit.Valid() || samples.empty() || field.cost.empty()) return fit;
    double left = samples[0].x, right = left, top = samples[0].y, bottom = top;
    for (const TRefPoint p : samples) {
        left = std::min<double>(left, p.x);
        right = std::max<double>(right, p.x);
        top = std::min<double>(top, p.y);
        bottom = std::max<double>(bottom, p.y);
    }
    const TPointD centre{(left + right) / 2, (top + bottom) / 2};
    const double size = fit.Size();
    TFitParams best;
    double bestCost = MeanCost(samples, field, fit);
    double shiftStep = kStepFirst * size;
    double scaleStep = kStepFirst;
    while (shiftStep >= kStepLast * size) {
        bool improved = false;
        for (int i = 0; i < 4 && !improved; ++i) {
            for (const double sign : {1.0, -1.0}) {
                TFitParams p = best;
                double* value[] = {&p.dx, &p.dy, &p.fx, &p.fy};
                const bool shift = i < 2;
                *value[i] += sign * (shift ? shiftStep : scaleStep);
                const double limit = shift ? moveLimit * size : scaleLimit;
                const double middle = shift ? 0 : 1;
                if (std::abs(*value[i] - middle) > limit) continue;
                const double cost = MeanCost(samples, field, FitOf(fit, centre, p));
                if (cost < bestCost) {
                    bestCost = cost;
                    best = p;
                    improved = true;
                    break;
                }
            }
        }
        if (!improved) {
            shiftStep /= 2;
            scaleStep /= 2;
        }
    }
    return FitOf(fit, centre, best);
}

TCharFit FitCarried(const TCharFit& place, const TCharFit& fitted, const TCharFit& moved) {
    if (!place.Valid() || !fitted.Valid() || !moved.Valid()) return place;
    // The page moved by p -> a + k p on each axis, with moved = that map after fitted.
    const double kx = moved.sx / fitted.sx, ky = moved.sy / fitted.sy;
    const double ax = moved.ox - kx * fitted.ox, ay = moved.oy - ky * fitted.oy;
    return {ax + kx * place.ox, ay + ky * place.oy, kx * place.sx, ky * place.sy};
}
