#include "strokes/StrokeFit.h"

#include <algorithm>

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
