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
    ScanSegment(a, b, std::max(pen.width, 1), {0, 0, view.width, view.height}, held_);
    if (++heldSegments_ >= kMaxHeldSegments) Flush();
}

void SegmentBatch::Flush() {
    heldSegments_ = 0;
    if (held_.Empty()) return;
    const BitmapView view = target_.View();
    SpanSink sink(view, value_, OpFor(mode_));
    held_.Flush(sink);
}

} // namespace plat
