#include "strokes/PenList.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>
#include <stdexcept>

namespace {

TPenE MakePenE(int32_t x, int32_t y, int32_t p) {
    TPenE e{};
    e.x = x;
    e.y = y;
    e.p = p;
    return e;
}

constexpr TPoint kNoPoint{-1, 0};

// The source of every list's Revision: one counter, so numbers are never reused.
std::atomic<uint64_t> RevisionClock{0};

uint64_t RevisionNext() {
    return RevisionClock.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

TPenList::TPenList(int32_t maxCount)
    : maxCount_(maxCount), revision_(RevisionNext()), rewriteRevision_(revision_) {}

void TPenList::Changed() {
    revision_ = RevisionNext();
}

void TPenList::Rewritten() {
    Changed();
    rewriteRevision_ = revision_;
}

void TPenList::Add(const TPenE& penE) {
    if (GetCount() >= maxCount_) return;
    // push_back leaves the vector unchanged when it throws, so the list stays usable.
    Changed();
    try {
        PL_.push_back(penE);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void TPenList::AddRange(std::span<const TPenE> elements) {
    const size_t room = static_cast<size_t>(maxCount_ - std::min(GetCount(), maxCount_));
    const size_t n = std::min(elements.size(), room);
    Changed();
    try {
        PL_.insert(PL_.end(), elements.begin(), elements.begin() + static_cast<ptrdiff_t>(n));
        return;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Not room for all at once (insert left the list as it was): one at a time, as far as
    // they go.
    for (size_t i = 0; i < n; ++i) Add(elements[i]);
}

void TPenList::AddDn(int32_t cmd, int32_t c, int32_t t, int32_t m, int32_t w, int32_t a) {
    TPenE e{};
    e.x = cmd;
    e.c = c;
    e.t = static_cast<uint8_t>(t);
    e.m = static_cast<uint8_t>(m);
    e.w = static_cast<uint8_t>(w);
    e.a = static_cast<uint8_t>(a);
    Add(e);
}

void TPenList::AddPenDn(int32_t x, int32_t y, int32_t p, int32_t c, int32_t t, int32_t m, int32_t w,
                        int32_t a) {
    AddDn(PE_DN, c, t, m, w, a);
    AddXY(x, y, p);
}

void TPenList::AddXY(int32_t x, int32_t y, int32_t p) {
    Add(MakePenE(x, y, p));
}

void TPenList::AddPenUp(int32_t pentype) {
    Add(MakePenE(pentype, 0, 0));
}

void TPenList::AddRCount(int32_t c) {
    Add(MakePenE(PE_RCOUNT, c, 0));
}

void TPenList::Clear() {
    Rewritten();
    PL_.clear();
    Selected = false;
}

void TPenList::Assign(std::vector<TPenE> elements) {
    if (elements.size() > static_cast<size_t>(maxCount_))
        elements.resize(static_cast<size_t>(maxCount_));
    PL_ = std::move(elements);
    Rewritten();
    Selected = std::any_of(PL_.begin(), PL_.end(),
                           [](const TPenE& e) { return e.x == PE_DN && (e.m & PE_SELECTED) != 0; });
}

TPenE TPenList::PenE(int32_t i) const {
    assert(i >= 0 && i < GetCount());
    return PL_[static_cast<size_t>(i)];
}

void TPenList::Select(int32_t i) {
    if (i < 0 || i >= GetCount()) return;
    TPenE& e = PL_[static_cast<size_t>(i)];
    if (e.x != PE_DN) return;
    Rewritten();
    e.m |= PE_SELECTED;
    Selected = true;
}

void TPenList::SelectShift(int32_t mx, int32_t my) {
    Rewritten();
    bool inSelected = false;
    for (TPenE& e : PL_) {
        if (e.x == PE_DN) {
            inSelected = (e.m & PE_SELECTED) != 0;
        } else if (PenEIsPoint(e.x) && inSelected) {
            e.x += mx;
            e.y += my;
        }
    }
}

void TPenList::SelectNone() {
    Rewritten();
    for (TPenE& e : PL_) {
        if (e.x == PE_DN) e.m &= static_cast<uint8_t>(~PE_SELECTED);
    }
    Selected = false;
}

// Nearest header at or before element i-1 (i is taken as at most Count); then element
// k+n, but never beyond i-1.
TPoint TPenList::NearP_DN(int32_t i, int32_t n) const {
    i = std::min(i, GetCount());
    int32_t k = i - 1;
    while (k >= 0 && PL_[static_cast<size_t>(k)].x != PE_DN) --k;
    if (k < 0) return kNoPoint;
    int64_t j = static_cast<int64_t>(k) + n;
    if (j >= i) j = i - 1;
    if (j < 0) return kNoPoint; // only for a negative n
    const TPenE& e = PL_[static_cast<size_t>(j)];
    return {e.x, e.y};
}

// Element i-n-1, unless the stroke's header comes first: then the stroke's first point.
TPoint TPenList::NearP_UP(int32_t i, int32_t n) const {
    i = std::min(i, GetCount());
    const int64_t lowest = static_cast<int64_t>(i) - n;
    int32_t j = i - 1;
    while (j >= 0 && PL_[static_cast<size_t>(j)].x != PE_DN && j >= lowest) --j;
    if (j < 0) return kNoPoint;
    if (PL_[static_cast<size_t>(j)].x == PE_DN) ++j;
    // A header that ends the list has no first point yet.
    if (j >= GetCount()) return kNoPoint;
    const TPenE& e = PL_[static_cast<size_t>(j)];
    return {e.x, e.y};
}
