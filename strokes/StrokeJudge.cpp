#include "strokes/StrokeJudge.h"

#include <algorithm>
#include <cmath>

TCellBox CellBoxOf(int32_t left, int32_t right, int32_t top, int32_t height) {
    const double width = std::max(0, right - left);
    const double h = std::max(0, height);
    const double size = std::min(width, h);
    return {left + (width - size) / 2, top + (h - size) / 2, size};
}

TPointD CellPoint(const TCellBox& box, int32_t rx, int32_t ry) {
    // 0 and 255 are the box's edges.
    return {box.x + rx * box.size / 255.0, box.y + ry * box.size / 255.0};
}

double StrokeDistance(const TCellBox& box, const TRefStroke& ref, TPointD first, TPointD last,
                      bool reversed) {
    if (box.size <= 0) return INFINITY;
    TPointD start = CellPoint(box, ref.x0, ref.y0);
    TPointD end = CellPoint(box, ref.x1, ref.y1);
    if (reversed) std::swap(start, end);
    const double d0 = std::hypot(first.x - start.x, first.y - start.y);
    const double d1 = std::hypot(last.x - end.x, last.y - end.y);
    return (d0 + d1) / 2 / box.size;
}

TStrokeJudgement StrokeJudge(std::span<const TRefStroke> refs, const TCellBox& box, int32_t number,
                             TPointD first, TPointD last) {
    TStrokeJudgement j;
    j.expected = number;
    const auto count = static_cast<int32_t>(refs.size());
    if (number > count) {
        j.verdict = TStrokeVerdict::TooMany;
        return j;
    }
    if (number < 1 || box.size <= 0) return j;

    int32_t best = 0;
    double bestDistance = INFINITY;
    for (int32_t k = 1; k <= count; ++k) {
        const double d = StrokeDistance(box, refs[static_cast<size_t>(k - 1)], first, last, false);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    const TRefStroke& own = refs[static_cast<size_t>(number - 1)];
    const double forward = StrokeDistance(box, own, first, last, false);
    const double backward = StrokeDistance(box, own, first, last, true);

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

TStrokeJudgement StrokeJudge(std::span<const TRefStroke> refs, const TCellBox& box, int32_t number,
                             std::span<const TPointD> points) {
    if (points.empty()) {
        TStrokeJudgement j;
        j.expected = number;
        return j;
    }
    return StrokeJudge(refs, box, number, points.front(), points.back());
}
