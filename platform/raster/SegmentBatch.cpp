#include "platform/raster/SegmentBatch.h"

#include "platform/raster/Pixels.h"
#include "platform/raster/SpanSink.h"

#include <algorithm>

namespace plat {
namespace {

SpanOp OpFor(PenMode mode) {
    switch (mode) {
    case PenMode::Copy:
        return SpanOp::Copy;
    case PenMode::Merge:
        return SpanOp::Or;
    case PenMode::Xor:
        return SpanOp::Xor;
    case PenMode::Mask:
        return SpanOp::And;
    }
    return SpanOp::Copy;
}

// Segments held before a flush is forced, so that a very long run keeps its memory
// bounded.
constexpr int32_t kMaxHeldSegments = 16384;

} // namespace

void SegmentBatch::RowUnion::Reserve(int32_t rows) {
    if (static_cast<int32_t>(lo_.size()) >= rows) return;
    lo_.assign(static_cast<size_t>(rows), 0);
    hi_.assign(static_cast<size_t>(rows), 0);
}

void SegmentBatch::RowUnion::Expect(int32_t y0, int32_t y1) {
    minY_ = std::min(minY_, y0);
    maxY_ = std::max(maxY_, y1);
}

void SegmentBatch::RowUnion::AddSpan(int32_t y, int32_t x0, int32_t x1) {
    int32_t& lo = lo_[static_cast<size_t>(y)];
    int32_t& hi = hi_[static_cast<size_t>(y)];
    if (lo == hi) {
        lo = x0;
        hi = x1;
    } else if (x0 <= hi && x1 >= lo) {
        lo = std::min(lo, x0);
        hi = std::max(hi, x1);
    } else {
        // The stroke came back to this row elsewhere: what it left here is finished for
        // now, and the following spans will grow the new interval.
        apart_.push_back({y, lo, hi});
        lo = x0;
        hi = x1;
    }
}

void SegmentBatch::RowUnion::Write(SpanReceiver& out) {
    std::sort(apart_.begin(), apart_.end(),
              [](const Span& p, const Span& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
    auto next = apart_.begin();
    for (int32_t y = minY_; y <= maxY_; ++y) {
        int32_t& lo = lo_[static_cast<size_t>(y)];
        int32_t& hi = hi_[static_cast<size_t>(y)];
        if (lo == hi) continue;
        if (next == apart_.end() || next->y != y) {
            out.AddSpan(y, lo, hi);
        } else {
            // The row's interval among the spans kept apart (sorted by start), merged.
            row_.clear();
            for (; next != apart_.end() && next->y == y; ++next) row_.push_back(*next);
            row_.insert(std::upper_bound(row_.begin(), row_.end(), lo,
                                         [](int32_t x, const Span& s) { return x < s.x0; }),
                        Span{y, lo, hi});
            int32_t x0 = row_.front().x0, x1 = row_.front().x1;
            for (size_t i = 1; i < row_.size(); ++i) {
                if (row_[i].x0 <= x1) {
                    x1 = std::max(x1, row_[i].x1);
                } else {
                    out.AddSpan(y, x0, x1);
                    x0 = row_[i].x0;
                    x1 = row_[i].x1;
                }
            }
            out.AddSpan(y, x0, x1);
        }
        lo = hi = 0;
    }
    apart_.clear();
    minY_ = INT32_MAX;
    maxY_ = INT32_MIN;
}

void SegmentBatch::LineTo(const Pen& pen, Point a, Point b) {
    if (pen.style == PenStyle::Clear) return;
    const BitmapView view = target_.View();
    if (!view.data) return;
    if (pen.style == PenStyle::Dash || pen.mode == PenMode::Xor) {
        // Not repeatable: drawn now, after what was held.
        Flush();
        Canvas& canvas = target_.GetCanvas();
        const Pen saved = canvas.pen;
        canvas.pen = pen;
        canvas.MoveTo(a.x, a.y);
        canvas.LineTo(b.x, b.y);
        canvas.pen = saved;
        return;
    }
    if (!lastKnown_ || pen.color != lastColor_) {
        lastColor_ = pen.color;
        lastValue_ = PixelValueFor(view, pen.color);
        lastKnown_ = true;
    }
    if (!held_.Empty() && (lastValue_ != value_ || pen.mode != mode_)) Flush();
    value_ = lastValue_;
    mode_ = pen.mode;
    held_.Reserve(view.height);
    // A segment's spans lie on the rows of its end points and up to half its width beyond
    // (a segment cut down from far outside keeps to the rows it had, give or take one).
    const int64_t reach = std::max(pen.width, 1) / 2 + 2;
    const int64_t top =
        std::clamp<int64_t>(int64_t{std::min(a.y, b.y)} - reach, 0, view.height - 1);
    const int64_t bottom =
        std::clamp<int64_t>(int64_t{std::max(a.y, b.y)} + reach, 0, view.height - 1);
    held_.Expect(static_cast<int32_t>(top), static_cast<int32_t>(bottom));
    ScanSegment(a, b, std::max(pen.width, 1), {0, 0, view.width, view.height}, held_);
    if (++heldSegments_ >= kMaxHeldSegments) Flush();
}

void SegmentBatch::Flush() {
    heldSegments_ = 0;
    if (held_.Empty()) return;
    const BitmapView view = target_.View();
    SpanSink sink(view, value_, OpFor(mode_));
    held_.Write(sink);
}

} // namespace plat
