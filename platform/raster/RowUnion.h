#pragma once
// The union of spans, row by row, for a target of a known height: one interval per row,
// grown in place while spans overlap or touch it (the usual case along a stroke); a span
// apart from it (a stroke crossing a row again elsewhere) puts the interval aside and
// starts a new one. Intervals put aside are merged with the row's when written.
//
// AddSpan is defined here so that scan converters writing straight into a union (see
// ScanSegment) call it without a virtual call.

#include "platform/raster/SpanSink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {

class RowUnion final : public SpanReceiver {
public:
    // Rows y0..y1 may receive spans next (kept as the range Write walks).
    void Expect(int32_t y0, int32_t y1) {
        minY_ = std::min(minY_, y0);
        maxY_ = std::max(maxY_, y1);
    }
    void AddSpan(int32_t y, int32_t x0, int32_t x1) override {
        int32_t& lo = lo_[static_cast<size_t>(y)];
        int32_t& hi = hi_[static_cast<size_t>(y)];
        if (lo == hi) {
            lo = x0;
            hi = x1;
        } else if (x0 <= hi && x1 >= lo) {
            lo = std::min(lo, x0);
            hi = std::max(hi, x1);
        } else {
            // The stroke came back to this row elsewhere: what it left here is finished
            // for now, and the following spans will grow the new interval.
            apart_.push_back({y, lo, hi});
            lo = x0;
            hi = x1;
        }
    }
    // Writes the union to out, row by row, left to right, and empties the set.
    void Write(SpanReceiver& out);
    bool Empty() const { return minY_ > maxY_; }
    // Room for rows 0..rows-1.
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

} // namespace plat
