#include "strokes/StrokeJudge.h"

#include <algorithm>
#include <cmath>

TCellBox CellBoxOf(int32_t left, int32_t right, int32_t top, int32_t height) {
    const double width = std::max(0, right - left);
    const double h = std::max(0, height);
    const double size = std::min(width, h);
    return {left + (width - size) / 2, top + (h - size) / 2, size};
}

TCharFit CellFit(const TCellBox& box) {
    // The reference box's edges are the square's.
    const double scale = box.size / 109.0;
    return {box.x, box.y, scale, scale};
}

double StrokeDistance(const TCharFit& fit, std::span<const TRefPoint> ref, TPointD first,
                      TPointD last, bool reversed) {
    if (!fit.Valid() || ref.empty()) return INFINITY;
    TPointD start = fit.Map(ref.front());
    TPointD end = fit.Map(ref.back());
    if (reversed) std::swap(start, end);
    const double d0 = std::hypot(first.x - start.x, first.y - start.y);
    const double d1 = std::hypot(last.x - end.x, last.y - end.y);
    return (d0 + d1) / 2 / fit.Size();
}

TStrokeJudgement StrokeJudge(const TRefChar& ref, const TCharFit& fit, int32_t number,
                             TPointD first, TPointD last) {
    TStrokeJudgement j;
    j.expected = number;
    const auto count = static_cast<int32_t>(ref.StrokeCount());
    if (number > count) {
        j.verdict = TStrokeVerdict::TooMany;
        return j;
    }
    if (number < 1 || !fit.Valid()) return j;

    int32_t best = 0;
    double bestDistance = INFINITY;
    for (int32_t k = 1; k <= count; ++k) {
        const double d =
            StrokeDistance(fit, ref.Stroke(static_cast<size_t>(k - 1)), first, last, false);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    const std::span<const TRefPoint> own = ref.Stroke(static_cast<size_t>(number - 1));
    const double forward = StrokeDistance(fit, own, first, last, false);
    const double backward = StrokeDistance(fit, own, first, last, true);

    if (forward <= kStrokeTolerance && forward <= backward &&
        forward <= bestDistance + kStrokeTieMargin) {
        j.verdict = TStrokeVerdict::Right;
    } else if (backward <= kStrokeTolerance && backward < bestDistance) {
        j.verdict = TStrokeVerdict::WrongDirection;
    } else if (best != number && bestDistance <= kStrokeTolerance) {
        j.verdict = TStrokeVerdict::WrongOrder;
        j.matched = best;
    }
    return j;
}

TStrokeJudgement StrokeJudge(const TRefChar& ref, const TCharFit& fit, int32_t number,
                             std::span<const TPointD> points) {
    if (points.empty()) {
        TStrokeJudgement j;
        j.expected = number;
        return j;
    }
    return StrokeJudge(ref, fit, number, points.front(), points.back());
}
