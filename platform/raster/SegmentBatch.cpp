#include "platform/raster/SegmentBatch.h"

#include "platform/raster/PenSpanOp.h"
#include "platform/raster/Pixels.h"
#include "platform/raster/SpanSink.h"

#include <algorithm>

namespace plat {
namespace {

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
    held_.Reserve(view.height);
    // A segment's spans lie on the rows of its end points and up to half its width beyond
    // (a segment cut down from far outside keeps to the rows it had, give or take one).
    const int64_t reach = std::max(pen.width, 1) / 2 + 2;
    const int64_t top =
        std::clamp<int64_t>(int64_t{std::min(a.y, b.y)} - reach, 0, view.height - 1);
    const int64_t bottom =
        std::clamp<int64_t>(int64_t{std::max(a.y, b.y)} + reach, 0, view.height - 1);
    held_.Expect(static_cast<int32_t>(top), static_cast<int32_t>(bottom));
    const int32_t width = std::max(pen.width, 1);
    const Rect clip{0, 0, view.width, view.height};
    if (width <= 1) {
        ScanSegment(a, b, width, clip, held_);
        endDiscHeld_ = false;
    } else {
        // A segment starting where the last one ended, at the same width, finds that end's
        // disc in the union already.
        const bool startHeld = endDiscHeld_ && width == endWidth_ && a == endPoint_;
        endDiscHeld_ = ScanCapsuleFrom(a, b, width, clip, held_, startHeld);
        endPoint_ = b;
        endWidth_ = width;
    }
    if (++heldSegments_ >= kMaxHeldSegments) Flush();
}

void SegmentBatch::Flush() {
    heldSegments_ = 0;
    endDiscHeld_ = false;
    if (held_.Empty()) return;
    const BitmapView view = target_.View();
    SpanSink sink(view, value_, OpFor(mode_));
    held_.Write(sink);
}

} // namespace plat
