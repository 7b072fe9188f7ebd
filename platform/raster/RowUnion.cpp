/*
 * Merges each row's growing interval with the spans put aside in apart_, row by row from minY_ to
 * maxY_, sends the result to the receiver, then resets all state for the next union.
 */
#include "platform/raster/RowUnion.h"

#include <algorithm>

namespace plat {

void RowUnion::Reserve(int32_t rows) {
    // Grows only; growing resets every row to empty (lo equal to hi).
    if (static_cast<int32_t>(lo_.size()) >= rows) return;
    lo_.assign(static_cast<size_t>(rows), 0);
    hi_.assign(static_cast<size_t>(rows), 0);
}

void RowUnion::Write(SpanReceiver& out) {
    // Sorting by row, then by start, lets one iterator walk the put-aside spans alongside the
    // rows.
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
                // Touching spans merge too: [2, 5) and [5, 8) become [2, 8).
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
        // Clearing the row here leaves it empty for the next union without walking every reserved
        // row.
        lo = hi = 0;
    }
    apart_.clear();
    minY_ = INT32_MAX;
    maxY_ = INT32_MIN;
}

} // namespace plat
