// TInkEngine: replay of the page's stroke list. The list is walked once, front to back,
// driving the same drawing steps that drew the strokes live; the layers are composed and
// shown once at the end (TInkEngine::PenListPlay). Selected strokes are drawn in black into a
// one-bit selection image instead, which becomes the selection box.

#include "platform/raster/Canvas.h"
#include "platform/raster/SegmentBatch.h"
#include "pens/PenModel.h"
#include "strokes/PenList.h"
#include "surface/OrderNumbering.h"
#include "surface/PenImage.h"
#include "surface/ReplayCheckpoint.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr plat::Color kDiscLight = 0xEEEEEE;
constexpr plat::Color kDiscDark = 0x000000;

// A checkpoint is taken this many strokes before the end of the list replayed, so that
// undoing and redoing the last strokes replays only the strokes after it.
constexpr int32_t kCheckpointLag = 32;
// With fewer strokes before it, replaying from the start is cheap enough.
constexpr int32_t kCheckpointMinStrokes = 64;

// Where a replay of elements[0, n) takes its checkpoint: just after the pen-up that has
// kCheckpointLag pen-downs after it; 0 for none (too few strokes before it, or a
// selected stroke, which a checkpoint does not keep).
int32_t CheckpointIndex(const std::vector<TPenE>& elements, int32_t n) {
    int32_t downs = 0;
    int32_t at = 0;
    for (int32_t i = n - 1; i >= 0 && at == 0; --i) {
        const int32_t x = elements[static_cast<size_t>(i)].x;
        if (x == PE_DN)
            ++downs;
        else if ((x == PE_UP || x == PE_UP_ORDER) && downs >= kCheckpointLag)
            at = i + 1;
    }
    int32_t before = 0;
    for (int32_t i = 0; i < at; ++i) {
        const TPenE& e = elements[static_cast<size_t>(i)];
        if (e.x != PE_DN) continue;
        if ((e.m & PE_SELECTED) != 0) return 0;
        ++before;
    }
    return before >= kCheckpointMinStrokes ? at : 0;
}

int32_t StrokesIn(const std::vector<TPenE>& elements, int32_t from, int32_t to) {
    int32_t downs = 0;
    for (int32_t i = from; i < to; ++i)
        if (elements[static_cast<size_t>(i)].x == PE_DN) ++downs;
    return downs;
}

bool StartsWith(const std::vector<TPenE>& elements, int32_t n, const std::vector<TPenE>& prefix) {
    return static_cast<size_t>(n) >= prefix.size() &&
           std::memcmp(elements.data(), prefix.data(), prefix.size() * sizeof(TPenE)) == 0;
}

// A live checkpoint is taken when the page has at least this many strokes and the kept
// one is missing or at least kLiveLag strokes behind its end: the undo right after a
// stroke then replays at most about kLiveLag strokes from it.
constexpr int32_t kLiveMinStrokes = kCheckpointMinStrokes + kCheckpointLag;
constexpr int32_t kLiveLag = 2 * kCheckpointLag;

// The two ink layers as runs, and their canvases' pens, brushes and fonts.
void KeepLayers(TReplayCheckpoint& cp, plat::Bitmap& colourLayer, plat::Bitmap& coverageLayer) {
    cp.colour.Take(colourLayer.View());
    cp.coverage.Take(coverageLayer.View());
    cp.colourTools = TCanvasTools::Of(colourLayer.GetCanvas());
    cp.coverageTools = TCanvasTools::Of(coverageLayer.GetCanvas());
}

} // namespace

void TInkEngine::ReplayCheckpointDrop() {
    checkpoint_.reset();
}

int32_t TInkEngine::ReplayCheckpointAt() const {
    return checkpoint_ ? static_cast<int32_t>(checkpoint_->prefix.size()) : 0;
}

void TInkEngine::PlayDown(int32_t x, int32_t y, int32_t p) {
    MouseF = MMode;
    xy0 = {x, y};
    xy.clear();
    xy.push_back(xy0);
    xy1 = xy0;
    if (!(MouseF == kModePen && Pentype == 1)) DrawSegment(p);
}

void TInkEngine::PlayMove(int32_t x, int32_t y, int32_t p) {
    xy1 = {x, y};
    xy.push_back(xy1);
    if (!(MouseF == kModePen && Pentype == 1)) DrawSegment(p);
    xy0 = xy1;
}

void TInkEngine::PlayUp() {
    if (MouseF == kModePen && Pentype == 1) DrawSmoothStroke();
    MouseF = 0;
}

TInkEngine::TReplaySelection TInkEngine::PenListReplay() {
    // The replay walks with the engine's own fields; the live tool's walk comes back whole.
    const TInkWalk tool = Walk();

    // The selection image is made at the first selected stroke: most replays have none,
    // and a page-sized image each time would cost more than some replays themselves.
    std::unique_ptr<plat::Bitmap> selection;
    plat::Canvas* sel = nullptr;
    auto selectionCanvas = [&]() -> plat::Canvas& {
        if (!selection) {
            selection = std::make_unique<plat::Bitmap>(plat::PixelFormat::Mono1);
            selection->SetSize(sw, sh);
            sel = &selection->GetCanvas();
            sel->brush = {0xFFFFFF, plat::BrushStyle::Solid};
            sel->FillRect({0, 0, sw, sh});
            sel->pen = {0x000000, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
        }
        return *sel;
    };
    SelBounds bounds{sw, 0, sh, 0};
    auto widen = [&bounds](int32_t x, int32_t y) {
        bounds.minX = std::min(bounds.minX, x);
        bounds.maxX = std::max(bounds.maxX, x);
        bounds.minY = std::min(bounds.minY, y);
        bounds.maxY = std::max(bounds.maxY, y);
    };

    playStart = {0, 0};
    playLast = {0, 0};
    playState = TPlayState::None;
    playNumbered = false;
    playCounted = false;
    int32_t& counter = Counter();
    const int32_t n = PenList ? PenList->Count() : 0;
    counter = 0;
    OrderDiscs.clear(); // the discs of this walk are the ones in the layers from now on
    PlacedDiscs.clear();

    // Each stroke's segments are held per layer and written as one union at its pen-up
    // (or before anything of another value is drawn), so every pixel of a stroke is
    // written once; the page is composed once at the end.
    plat::SegmentBatch colourBatch(PBitmap);
    plat::SegmentBatch coverageBatch(ABitmap);
    auto flush = [&] {
        colourBatch.Flush();
        coverageBatch.Flush();
        DiscRaisesFlush();
    };
    struct Batching {
        TInkEngine& img;
        ~Batching() {
            img.colourBatch_ = nullptr;
            img.coverageBatch_ = nullptr;
            img.composeDeferred_ = false;
            img.discRaisesDeferred_ = false;
            img.pendingInk_.clear();
        }
    } batching{*this};
    colourBatch_ = &colourBatch;
    coverageBatch_ = &coverageBatch;
    composeDeferred_ = true;
    discRaisesDeferred_ = true;

    // The checkpoint: restored when the layers were just cleared and the list starts
    // with its elements; a new one is taken on the way when there is none that fits or
    // the walk after it has grown long.
    const TInkContext context = InkContext();
    const bool cleared = layersCleared_;
    layersCleared_ = false;
    if (checkpoint_ && (!replayCheckpoints || checkpoint_->context != context)) checkpoint_.reset();
    int32_t first = 0;
    int32_t takeAt = 0;
    if (replayCheckpoints && cleared && n > 0) {
        const std::vector<TPenE>& elements = PenList->Elements();
        TReplayCheckpoint* cp = checkpoint_.get();
        if (cp && StartsWith(elements, n, cp->prefix) && cp->colour.Fits(PBitmap.View()) &&
            cp->coverage.Fits(ABitmap.View())) {
            cp->colour.Give(PBitmap.View());
            cp->coverage.Give(ABitmap.View());
            OrderDiscs = cp->discs;
            PlacedDiscs = cp->placed;
            counter = cp->counter;
            Walk() = cp->walk;
            cp->colourTools.To(PBitmap.GetCanvas());
            cp->coverageTools.To(ABitmap.GetCanvas());
            first = static_cast<int32_t>(cp->prefix.size());
        }
        const int32_t want = CheckpointIndex(elements, n);
        if (want > first && (first == 0 || StrokesIn(elements, first, n) >= 3 * kCheckpointLag))
            takeAt = want;
    }
    auto take = [&](int32_t at) {
        auto cp = std::make_unique<TReplayCheckpoint>();
        checkpoint_.reset(); // the old one goes before the new one is built
        cp->context = context;
        const std::vector<TPenE>& elements = PenList->Elements();
        cp->prefix.assign(elements.begin(), elements.begin() + at);
        KeepLayers(*cp, PBitmap, ABitmap);
        cp->discs = OrderDiscs;
        cp->placed = PlacedDiscs;
        cp->counter = counter;
        cp->walk = Walk();
        checkpoint_ = std::move(cp);
    };

    for (int32_t i = first; i < n; ++i) {
        const TPenE e = PenList->PenE(i);
        if (PenEIsPoint(e.x)) {
            switch (playState) {
            case TPlayState::None:
                break;
            case TPlayState::First:
                playStart = playLast = {e.x, e.y};
                if (playCounted) counter = (counter + 1) % kStrokeOrderCycle;
                PlayDown(e.x, e.y, e.p);
                playState = TPlayState::Further;
                break;
            case TPlayState::Further:
                PlayMove(e.x, e.y, e.p);
                playLast = {e.x, e.y};
                break;
            case TPlayState::SelectedFirst:
                widen(e.x, e.y);
                selectionCanvas().MoveTo(e.x, e.y);
                playState = TPlayState::SelectedFurther;
                break;
            case TPlayState::SelectedFurther:
                widen(e.x, e.y);
                selectionCanvas().LineTo(e.x, e.y);
                playLast = {e.x, e.y};
                break;
            }
            continue;
        }
        switch (e.x) {
        case PE_DN:
            // A stroke that never got its pen-up (cut short by a right-button erase) was
            // never finished live either: it ends here without its smoothing.
            MouseF = 0;
            DiscRaisesFlush();
            Pentype = e.t;
            MMode = e.m & PE_MODE_MASK;
            playNumbered = false;
            playCounted = false;
            if ((e.m & PE_SELECTED) != 0) {
                playState = TPlayState::SelectedFirst;
                selectionCanvas().pen.width = e.w;
            } else {
                playState = TPlayState::First;
                PenColor = e.c;
                PenWidth = e.w;
                PenAlpha = e.a;
                const std::span<const TPenE> elements(PenList->Elements());
                playNumbered = surface::StrokeOrderStroke(elements, static_cast<size_t>(i));
                playCounted = surface::StrokeNumbered(elements, static_cast<size_t>(i));
            }
            break;
        case PE_UP:
            flush();
            PlayUp();
            break;
        case PE_UP_ORDER:
            flush();
            PlayUp();
            // Discs belong to drawn strokes of the stroke-order pen, as live: not to an
            // eraser stroke that got the numbered pen-up, and not to a selected stroke,
            // which is lifted out of the picture with its discs until the selection ends.
            if (playNumbered) {
                DrawOrderNumber(playStart.x, playStart.y, kDiscLight, kDiscDark, true);
                if (Ink().endNumber) DrawOrderNumber(playLast.x, playLast.y, kDiscDark, kDiscLight);
            }
            break;
        case PE_RCOUNT:
            counter = e.y;
            break;
        default:
            break;
        }
        if (i + 1 == takeAt) take(takeAt); // just after a pen-up: everything is written
    }

    flush();
    colourBatch_ = nullptr;
    coverageBatch_ = nullptr;
    composeDeferred_ = false;
    discRaisesDeferred_ = false;
    if (n > 1)
        ComposeAll();
    else
        SettleComposite();

    // The layers, discs and counter are now what this list replays to.
    liveExact_ = PenList != nullptr;
    liveList_ = PenList;
    liveCount_ = n;
    liveCounter_ = counter;
    liveContext_ = context;
    liveCheckpointFits_ =
        checkpoint_ && PenList && StartsWith(PenList->Elements(), n, checkpoint_->prefix);

    Walk() = tool;
    return {std::move(selection), bounds};
}

void TPenImage::PenListPlay(bool b) {
    TReplaySelection selection = PenListReplay();
    if (b)
        BitmapDisp();
    else
        BitmapDisp2();
    SelBoxShow(std::move(selection.image), selection.bounds);
}

void TInkEngine::LiveGestureStart() {
    if (!liveExact_ && layersCleared_ && PenList != nullptr) {
        // Layers as ClearLayers left them (no discs) under a list of counter elements only
        // (a page erased, numbering started): what a replay of that list gives, when the
        // counter is what the list sets it to.
        int32_t counter = 0;
        for (const TPenE& e : PenList->Elements()) {
            if (e.x != PE_RCOUNT) return;
            counter = e.y;
        }
        if (Counter() != counter) return;
        liveExact_ = true;
        liveList_ = PenList;
        liveCount_ = PenList->Count();
        liveCounter_ = counter;
        liveContext_ = InkContext();
        return;
    }
    if (!liveExact_) return;
    bool same = PenList != nullptr && PenList == liveList_ && PenList->Count() >= liveCount_ &&
                liveContext_ == InkContext();
    // Between gestures the list may only have gained counter elements (the stroke-order
    // pen chosen, numbering started for a word), which set the counter as replay does.
    int32_t counter = liveCounter_;
    for (int32_t i = liveCount_; same && i < PenList->Count(); ++i) {
        const TPenE e = PenList->PenE(i);
        if (e.x == PE_RCOUNT)
            counter = e.y;
        else
            same = false;
    }
    if (!same || Counter() != counter) liveExact_ = false;
}

void TInkEngine::LiveGestureEnd() {
    if (!liveExact_) return;
    const TInkContext context = InkContext();
    if (PenList == nullptr || PenList != liveList_ || liveContext_ != context) {
        liveExact_ = false;
        return;
    }
    const std::vector<TPenE>& elements = PenList->Elements();
    const int32_t n = static_cast<int32_t>(elements.size());
    liveCount_ = n;
    liveCounter_ = Counter();
    if (!replayCheckpoints || PenList->Selected || LiveCheckpointHeld() || n == 0 ||
        colourBatch_ != nullptr)
        return;
    const int32_t endKind = elements.back().x;
    if (endKind != PE_UP && endKind != PE_UP_ORDER) return;

    // The kept checkpoint stays while it is a start of this list (so it stays while the
    // list only grows) and not far behind.
    if (checkpoint_ && liveCheckpointFits_ && checkpoint_->context == context &&
        checkpoint_->prefix.size() <= elements.size() &&
        StrokesIn(elements, static_cast<int32_t>(checkpoint_->prefix.size()), n) < kLiveLag)
        return;

    // Long enough, nothing selected, and the last stroke drawn (a header with points).
    int32_t strokes = 0;
    int32_t lastDown = -1;
    for (int32_t i = 0; i < n; ++i) {
        const TPenE& e = elements[static_cast<size_t>(i)];
        if (e.x != PE_DN) continue;
        if ((e.m & PE_SELECTED) != 0) return;
        ++strokes;
        lastDown = i;
    }
    if (strokes < kLiveMinStrokes || lastDown < 0) return;

    // The walk state a replay has after this pen-up, from the last stroke as replay walks
    // it; the next header sets all of it again before anything reads it.
    const TPenE& down = elements[static_cast<size_t>(lastDown)];
    auto cp = std::make_unique<TReplayCheckpoint>();
    TInkWalk& walk = cp->walk;
    walk.MMode = static_cast<uint8_t>(down.m & PE_MODE_MASK);
    walk.Pentype = down.t;
    walk.PenColor = down.c;
    walk.PenWidth = down.w;
    walk.PenAlpha = down.a;
    walk.playNumbered = walk.MMode == kModePen && down.c == FUDE_COLOR;
    walk.playCounted = surface::StrokeNumbered(elements, static_cast<size_t>(lastDown));
    walk.MouseF = 0; // PlayUp ends the stroke
    walk.playState = TPlayState::First;
    for (int32_t i = lastDown + 1; i < n; ++i) {
        const TPenE& e = elements[static_cast<size_t>(i)];
        if (!PenEIsPoint(e.x)) continue;
        const plat::Point q{e.x, e.y};
        if (walk.playState == TPlayState::First) {
            walk.playStart = q;
            walk.xy.clear();
            walk.playState = TPlayState::Further;
        }
        walk.playLast = q;
        walk.xy.push_back(q);
        walk.xy0 = walk.xy1 = q;
    }
    // A header without points: not drawn live.
    if (walk.playState != TPlayState::Further) return;
    // The numbered pen-up drew the discs last; the box of the last one is where both live
    // drawing and replay leave xy0 and xy1.
    if (endKind == PE_UP_ORDER && walk.playNumbered) {
        walk.xy0 = xy0;
        walk.xy1 = xy1;
    }

    checkpoint_.reset(); // the old one goes before the new one is built
    cp->context = context;
    cp->prefix = elements;
    // The canvases as live drawing left them: every drawing step sets the pen, brush and
    // font parts it uses before it draws; the font heights are set once per page.
    KeepLayers(*cp, PBitmap, ABitmap);
    cp->discs = OrderDiscs;
    cp->placed = PlacedDiscs;
    cp->counter = Counter();
    checkpoint_ = std::move(cp);
    liveCheckpointFits_ = true;
}
