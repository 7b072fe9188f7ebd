#include "platform/raster/EllipseStamp.h"

#include "platform/raster/ScanConvert.h"

#include <algorithm>

namespace plat {
namespace {

// Keeps the spans of one scan in the order they come, tagged with the receiver they
// were meant for (outline and inside may meet, so the order is kept across both).
class Recorder final : public SpanReceiver {
public:
    Recorder(std::vector<EllipseStamp::Span>& out, bool outline) : out_(out), outline_(outline) {}
    void AddSpan(int32_t y, int32_t x0, int32_t x1) override {
        out_.push_back({y, x0, x1, outline_});
    }

private:
    std::vector<EllipseStamp::Span>& out_;
    bool outline_;
};

} // namespace

EllipseStamp::EllipseStamp(int32_t width, int32_t height, int32_t penWidth)
    : width_(width), height_(height), penWidth_(penWidth) {
    // A clip wide enough for everything the pen reaches beyond the box.
    const int32_t margin = std::max(penWidth, 1) + 2;
    const Rect clip{-margin, -margin, width + margin, height + margin};
    Recorder outline(spans_, true);
    Recorder inside(spans_, false);
    ScanEllipse({0, 0, width, height}, penWidth, clip, &outline, &inside);
}

void EllipseStamp::Draw(const BitmapView& view, int32_t left, int32_t top, uint32_t penValue,
                        uint32_t brushValue, SpanOp op) const {
    if (!view.data) return;
    SpanSink pen(view, penValue, op);
    SpanSink brush(view, brushValue, op);
    for (const Span& s : spans_) {
        const int64_t y = int64_t{s.y} + top;
        if (y < 0 || y >= view.height) continue;
        const int64_t x0 = std::max<int64_t>(int64_t{s.x0} + left, 0);
        const int64_t x1 = std::min<int64_t>(int64_t{s.x1} + left, view.width);
        if (x0 >= x1) continue;
        (s.outline ? pen : brush)
            .AddSpan(static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1));
    }
}

} // namespace plat
