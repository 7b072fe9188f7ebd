#pragma once
// Segments drawn one after another with the same pen value: their union written once.
//
// A pen mode of copy, OR or AND gives the same pixel whether it is applied to a pixel once
// or several times, so a run of segments drawn with one pixel value and one such mode
// leaves exactly the pixels that drawing them one by one leaves, and every pixel the run
// covers needs writing only once. A stroke of wide overlapping segments (each segment's
// round end lies under the next one's) thus writes a fraction of the pixels.
//
// LineTo holds segments back while the value and mode stay the same; a segment with
// another value or mode, Flush, and the batch's end write what was held. Anything else
// that draws on the target must Flush first. XOR segments are written at once. Results
// equal Canvas::MoveTo + Canvas::LineTo with the same pen, byte for byte. The target must
// keep its size while segments are held.

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/ScanConvert.h"

#include <cstdint>
#include <vector>

namespace plat {

class SegmentBatch {
public:
    explicit SegmentBatch(Bitmap& target) : target_(target) {}
    ~SegmentBatch() { Flush(); }
    SegmentBatch(const SegmentBatch&) = delete;
    SegmentBatch& operator=(const SegmentBatch&) = delete;

    // The segment from a to b as Canvas::LineTo draws it with pen (pen styles Solid and
    // Clear; a Dash pen is drawn at once through the target's canvas).
    void LineTo(const Pen& pen, Point a, Point b);
    // Writes the segments held back.
    void Flush();

private:
    // The union of the spans held, row by row: one interval per row, grown in place while
    // spans overlap or touch it (the usual case along a stroke); a span apart from it (a
    // stroke crossing a row again elsewhere) puts the interval aside and starts a new one.
    // Intervals put aside are merged with the row's when written.
    class RowUnion final : public SpanReceiver {
    public:
        // Rows y0..y1 may receive spans next (kept as the range Write walks).
        void Expect(int32_t y0, int32_t y1);
        void AddSpan(int32_t y, int32_t x0, int32_t x1) override;
        void Write(SpanReceiver& out);
        bool Empty() const { return minY_ > maxY_; }
        void Reserve(int32_t rows);

    private:
        struct Span {
            int32_t y, x0, x1;
        };
        std::vector<int32_t> lo_, hi_; // row y holds lo_[y]..hi_[y]-1; empty when equal
        std::vector<Span> apart_;
        std::vector<Span> row_;
        int32_t minY_ = INT32_MAX;
        int32_t maxY_ = INT32_MIN;
    };

    Bitmap& target_;
    RowUnion held_;
    uint32_t value_ = 0;
    PenMode mode_ = PenMode::Copy;
    Color lastColor_ = 0;
    uint32_t lastValue_ = 0;
    bool lastKnown_ = false;
    int32_t heldSegments_ = 0;
};

} // namespace plat
