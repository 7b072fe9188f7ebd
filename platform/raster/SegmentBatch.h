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
#include "platform/raster/RowUnion.h"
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
    Bitmap& target_;
    RowUnion held_;
    uint32_t value_ = 0;
    PenMode mode_ = PenMode::Copy;
    Color lastColor_ = 0;
    uint32_t lastValue_ = 0;
    bool lastKnown_ = false;
    int32_t heldSegments_ = 0;
    // The union holds the disc of width endWidth_ at endPoint_, where the last segment
    // held ended.
    bool endDiscHeld_ = false;
    Point endPoint_{0, 0};
    int32_t endWidth_ = 0;
};

} // namespace plat
