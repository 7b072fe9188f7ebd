#include "strokes/Undo.h"

#include "strokes/PenList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

bool UdoEnabled = false;
bool RedoEnabled = false;

namespace {

// A state of the page: its elements cut into pieces of kPieceElements (the last one may be
// shorter). Pieces never change once made, so states share every piece they have in
// common: a list that grew at its end since the previous state keeps all the previous
// state's full pieces and stores only its new tail. 256 states of a long page thus cost
// little more than one copy of it.
constexpr size_t kPieceElements = 1024;

using Piece = std::vector<TPenE>;

struct Snapshot {
    std::vector<std::shared_ptr<const Piece>> pieces;
    int32_t count = 0;
    bool selected = false;

    void Clear() {
        pieces.clear();
        count = 0;
        selected = false;
    }
};

bool SameElements(std::span<const TPenE> a, std::span<const TPenE> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// The elements of a piece of a list as a state keeps them: as they are, or, for the page
// as it is once its selection ends, with the selection marks of the headers removed.
Piece PieceOf(std::span<const TPenE> part, bool unselected) {
    Piece piece(part.begin(), part.end());
    if (unselected)
        for (TPenE& e : piece)
            if (e.x == PE_DN) e.m = static_cast<uint8_t>(e.m & ~PE_SELECTED);
    return piece;
}

// Fills dst with the elements of list (without selection marks when unselected), sharing
// each piece that equals the piece at the same place in like (another state). On running
// out of memory dst keeps the pieces made so far: a shortened state, as whole copies
// dropped what did not fit.
void Capture(const TPenList& list, const Snapshot& like, Snapshot& dst, bool unselected) {
    const std::span<const TPenE> all = list.Elements();
    // A list without a selected stroke has no marks to remove.
    const bool unmark = unselected && list.Selected;
    std::vector<std::shared_ptr<const Piece>> pieces;
    int32_t count = 0;
    try {
        pieces.reserve((all.size() + kPieceElements - 1) / kPieceElements);
        for (size_t at = 0, k = 0; at < all.size(); at += kPieceElements, ++k) {
            const std::span<const TPenE> part =
                all.subspan(at, std::min(kPieceElements, all.size() - at));
            if (unmark) {
                Piece piece = PieceOf(part, true);
                if (k < like.pieces.size() && SameElements(*like.pieces[k], piece))
                    pieces.push_back(like.pieces[k]);
                else
                    pieces.push_back(std::make_shared<const Piece>(std::move(piece)));
            } else if (k < like.pieces.size() && SameElements(*like.pieces[k], part)) {
                pieces.push_back(like.pieces[k]);
            } else {
                pieces.push_back(std::make_shared<const Piece>(part.begin(), part.end()));
            }
            count += static_cast<int32_t>(part.size());
        }
    } catch (const std::bad_alloc&) {
    }
    dst.pieces = std::move(pieces);
    dst.count = count;
    dst.selected = unselected ? false : list.Selected;
}

// Whether the state holds list's elements without their selection marks.
bool HoldsUnselected(const Snapshot& state, const TPenList& list) {
    const std::span<const TPenE> all = list.Elements();
    if (state.selected || static_cast<size_t>(state.count) != all.size()) return false;
    size_t at = 0;
    for (const auto& piece : state.pieces) {
        if (at + piece->size() > all.size()) return false;
        const std::span<const TPenE> part = all.subspan(at, piece->size());
        if (!(list.Selected ? SameElements(*piece, PieceOf(part, true))
                            : SameElements(*piece, part)))
            return false;
        at += piece->size();
    }
    return at == all.size();
}

void Restore(const Snapshot& src, TPenList& dst) {
    dst.Clear();
    for (const auto& piece : src.pieces) dst.AddRange(*piece);
    dst.Selected = src.selected;
}

// UdoUsed[i]: slot i holds a state that a later snapshot superseded, so undo may return
// to it. UdoIndex and UdoTop are both -1 (empty history) or both in 0..255.
std::unique_ptr<std::array<Snapshot, kUdoSlots>> UdoStates;
std::array<bool, kUdoSlots> UdoUsed{};
int32_t UdoIndex = -1;
int32_t UdoTop = -1;

constexpr int32_t Next(int32_t i) {
    return (i + 1) % kUdoSlots;
}
constexpr int32_t Prev(int32_t i) {
    return (i + kUdoSlots - 1) % kUdoSlots;
}

bool Ready() {
    if (UdoStates) return true;
    UdoEnabled = false;
    RedoEnabled = false;
    return false;
}

Snapshot& Slot(int32_t i) {
    return (*UdoStates)[static_cast<size_t>(i)];
}

// Undo may step back to the state in slot s only when s is not the newest state and a
// later snapshot superseded it.
bool CanReturnTo(int32_t s) {
    return s != UdoTop && UdoUsed[static_cast<size_t>(s)];
}

// Supersedes the current state and moves to a new newest slot, which the caller fills.
// UdoUsed stays true only for the states undo can reach: the redo states after the current
// one (up to the old top) are discarded, and the new slot may still be marked from the
// ring's previous lap. Left marked, undo would walk on from the oldest state into those
// discarded states once the ring has wrapped.
int32_t Advance() {
    if (UdoIndex != -1) {
        for (int32_t s = UdoIndex; s != UdoTop;) {
            s = Next(s);
            UdoUsed[static_cast<size_t>(s)] = false;
        }
        UdoUsed[static_cast<size_t>(UdoIndex)] = true;
        UdoEnabled = true;
    }
    UdoIndex = Next(UdoIndex); // from -1 this gives 0
    UdoUsed[static_cast<size_t>(UdoIndex)] = false;
    UdoTop = UdoIndex;
    RedoEnabled = false;
    return UdoIndex;
}

// The slots exist from program load on, before any window is created.
const bool kUdoReady = (UdoInit(), true);

} // namespace

void UdoInit() {
    UdoStates = std::make_unique<std::array<Snapshot, kUdoSlots>>();
    UdoReset();
}

void UdoDone() {
    UdoStates.reset();
    UdoReset();
}

void UdoReset() {
    UdoIndex = -1;
    UdoTop = -1;
    UdoUsed.fill(false);
    UdoEnabled = false;
    RedoEnabled = false;
}

void UdoSave(const TPenList& list) {
    if (!Ready()) return;
    if (UdoIndex != -1 && list.Count() == 0 && Slot(UdoIndex).count == 0) return;
    // The state shown now is the one the new state most likely grew from.
    static const Snapshot kNone;
    const Snapshot& like = UdoIndex != -1 ? Slot(UdoIndex) : kNone;
    Capture(list, like, Slot(Advance()), false); // a new slot, never the one like refers to
}

void UdoSaveChange(const TPenList& list) {
    if (!Ready()) return;
    if (UdoIndex != -1 && HoldsUnselected(Slot(UdoIndex), list)) return;
    static const Snapshot kNone;
    const Snapshot& like = UdoIndex != -1 ? Slot(UdoIndex) : kNone;
    Capture(list, like, Slot(Advance()), true);
}

void UdoSaveBlank(const TPenList& list) {
    if (!Ready()) return;
    if (list.Count() == 0) return;
    if (UdoIndex != -1 && Slot(UdoIndex).count == 0) return;
    Slot(Advance()).Clear();
}

void UdoUndo(TPenList& list) {
    if (!Ready()) return;
    if (UdoTop == -1) {
        UdoEnabled = false;
        RedoEnabled = false;
        return;
    }
    const int32_t p = Prev(UdoIndex);
    if (CanReturnTo(p)) {
        Restore(Slot(p), list);
        UdoIndex = p;
    }
    UdoEnabled = CanReturnTo(Prev(UdoIndex));
    RedoEnabled = UdoIndex != UdoTop;
}

void UdoRedo(TPenList& list) {
    if (!Ready()) return;
    if (UdoTop == -1) {
        UdoEnabled = false;
        RedoEnabled = false;
        return;
    }
    if (UdoIndex != UdoTop) {
        const int32_t n = Next(UdoIndex);
        Restore(Slot(n), list);
        UdoIndex = n;
    }
    // After a real step the state left behind can always be returned to; with nothing to
    // redo this keeps Undo from being enabled on a history of one state.
    UdoEnabled = CanReturnTo(Prev(UdoIndex));
    RedoEnabled = UdoIndex != UdoTop;
}

int32_t UdoIndexGet() {
    return UdoIndex;
}
int32_t UdoTopGet() {
    return UdoTop;
}
