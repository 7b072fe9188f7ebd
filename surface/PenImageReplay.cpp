// TPenImage: replay of the page's stroke list. The list is walked once, front to back,
// driving the same drawing steps that drew the strokes live; the layers are composed and
// shown once at the end. Selected strokes are drawn in black into a one-bit selection
// image instead, which becomes the selection box.

#include "platform/raster/Canvas.h"
#include "platform/raster/SegmentBatch.h"
#include "platform/text/FontResolve.h"
#include "settings/PenModel.h"
#include "settings/Settings.h"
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

// Which point the walk expects next.
enum class PlayState : int8_t {
    None = 0,           // before the first header: points are ignored
    First = 1,          // first point of a drawn stroke
    Further = 2,        // further point of a drawn stroke
    SelectedFirst = -1, // first point of a selected stroke
    SelectedFurther = -2,
};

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

// What ink drawing on the surface reads besides the list.
TReplayContext ContextOf(const TPenImage& img) {
    return {img.sw,      img.sh,           img.is256,
            PenPressure, PenReviseValue,   NumbersOnTop,
            EndNumber,   ClassroomDisplay, plat::SansSerifFamily()};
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
    const plat::Canvas& colour = colourLayer.GetCanvas();
    const plat::Canvas& coverage = coverageLayer.GetCanvas();
    cp.colourPen = colour.pen;
    cp.colourBrush = colour.brush;
    cp.colourFont = colour.font;
    cp.coveragePen = coverage.pen;
    cp.coverageBrush = coverage.brush;
    cp.coverageFont = coverage.font;
}

} // namespace

void TPenImage::ReplayCheckpointDrop() {
    checkpoint_.reset();
}

int32_t TPenImage::ReplayCheckpointAt() const {
    return checkpoint_ ? static_cast<int32_t>(checkpoint_->prefix.size()) : 0;
}

void TPenImage::PlayDown(int32_t x, int32_t y, int32_t p) {
    MouseF = MMode;
    xy0 = {x, y};
    xy.clear();
    xy.push_back(xy0);
    xy1 = xy0;
    if (!(MouseF == kModePen && Pentype == 1)) DrawSegment(p);
}

void TPenImage::PlayMove(int32_t x, int32_t y, int32_t p) {
    xy1 = {x, y};
    xy.push_back(xy1);
    if (!(MouseF == kModePen && Pentype == 1)) DrawSegment(p);
    xy0 = xy1;
}

void TPenImage::PlayUp() {
    if (MouseF == kModePen && Pentype == 1) DrawSmoothStroke();
    MouseF = 0;
}

void TPenImage::PenListPlay(bool b) {
    const uint8_t savedMouseF = MouseF;
    const uint8_t savedMMode = MMode;
    const int32_t savedPentype = Pentype;
    const int32_t savedPenColor = PenColor;
    const int32_t savedPenWidth = PenWidth;
    const int32_t savedPenAlpha = PenAlpha;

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

    plat::Point start{0, 0};
    plat::Point last{0, 0};
    PlayState state = PlayState::None;
    bool numbered = false; // the current stroke is a drawn stroke of the stroke-order pen
    bool counted = false;  // the current stroke takes the next number at its first point
    const int32_t n = PenList ? PenList->Count() : 0;
    PenCounter = 0;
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
        TPenImage& img;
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
    const TReplayContext context = ContextOf(*this);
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
            PenCounter = cp->penCounter;
            state = static_cast<PlayState>(cp->state);
            start = cp->start;
            last = cp->last;
            numbered = cp->numbered;
            MouseF = cp->mouseF;
            MMode = cp->mMode;
            Pentype = cp->penType;
            PenColor = cp->penColor;
            PenWidth = cp->penWidth;
            PenAlpha = cp->penAlpha;
            xy0 = cp->xy0;
            xy1 = cp->xy1;
            xy = cp->xy;
            plat::Canvas& colour = PBitmap.GetCanvas();
            plat::Canvas& coverage = ABitmap.GetCanvas();
            colour.pen = cp->colourPen;
            colour.brush = cp->colourBrush;
            colour.font = cp->colourFont;
            coverage.pen = cp->coveragePen;
            coverage.brush = cp->coverageBrush;
            coverage.font = cp->coverageFont;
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
        cp->penCounter = PenCounter;
        cp->state = static_cast<int8_t>(state);
        cp->start = start;
        cp->last = last;
        cp->numbered = numbered;
        cp->mouseF = MouseF;
        cp->mMode = MMode;
        cp->penType = Pentype;
        cp->penColor = PenColor;
        cp->penWidth = PenWidth;
        cp->penAlpha = PenAlpha;
        cp->xy0 = xy0;
        cp->xy1 = xy1;
        cp->xy = xy;
        checkpoint_ = std::move(cp);
    };

    for (int32_t i = first; i < n; ++i) {
        const TPenE e = PenList->PenE(i);
        if (PenEIsPoint(e.x)) {
            switch (state) {
            case PlayState::None:
                break;
            case PlayState::First:
                start = last = {e.x, e.y};
                if (counted) PenCounter = (PenCounter + 1) % kStrokeOrderCycle;
                PlayDown(e.x, e.y, e.p);
                state = PlayState::Further;
                break;
            case PlayState::Further:
                PlayMove(e.x, e.y, e.p);
                last = {e.x, e.y};
                break;
            case PlayState::SelectedFirst:
                widen(e.x, e.y);
                selectionCanvas().MoveTo(e.x, e.y);
                state = PlayState::SelectedFurther;
                break;
            case PlayState::SelectedFurther:
                widen(e.x, e.y);
                selectionCanvas().LineTo(e.x, e.y);
                last = {e.x, e.y};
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
            numbered = false;
            counted = false;
            if ((e.m & PE_SELECTED) != 0) {
                state = PlayState::SelectedFirst;
                selectionCanvas().pen.width = e.w;
            } else {
                state = PlayState::First;
                PenColor = e.c;
                PenWidth = e.w;
                PenAlpha = e.a;
                const std::span<const TPenE> elements(PenList->Elements());
                numbered = surface::StrokeOrderStroke(elements, static_cast<size_t>(i));
                counted = surface::StrokeNumbered(elements, static_cast<size_t>(i));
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
            if (numbered) {
                DrawOrderNumber(start.x, start.y, kDiscLight, kDiscDark, true);
                if (EndNumber) DrawOrderNumber(last.x, last.y, kDiscDark, kDiscLight);
            }
            break;
        case PE_RCOUNT:
            PenCounter = e.y;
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
    liveCounter_ = PenCounter;
    liveContext_ = std::make_unique<TReplayContext>(context);
    liveCheckpointFits_ =
        checkpoint_ && PenList && StartsWith(PenList->Elements(), n, checkpoint_->prefix);

    Pentype = savedPentype;
    MMode = savedMMode;
    PenColor = savedPenColor;
    PenWidth = savedPenWidth;
    PenAlpha = savedPenAlpha;

    if (b)
        BitmapDisp();
    else
        BitmapDisp2();

    SelBoxShow(std::move(selection), bounds);

    MouseF = savedMouseF;
    MMode = savedMMode;
}

void TPenImage::LiveGestureStart() {
    if (!liveExact_ && layersCleared_ && PenList != nullptr) {
        // Layers as ClearLayers left them (no discs) under a list of counter elements only
        // (a page erased, numbering started): what a replay of that list gives, when the
        // counter is what the list sets it to.
        int32_t counter = 0;
        for (const TPenE& e : PenList->Elements()) {
            if (e.x != PE_RCOUNT) return;
            counter = e.y;
        }
        if (PenCounter != counter) return;
        liveExact_ = true;
        liveList_ = PenList;
        liveCount_ = PenList->Count();
        liveCounter_ = counter;
        liveContext_ = std::make_unique<TReplayContext>(ContextOf(*this));
        return;
    }
    if (!liveExact_) return;
    bool same = PenList != nullptr && PenList == liveList_ && PenList->Count() >= liveCount_ &&
                liveContext_ && *liveContext_ == ContextOf(*this);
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
    if (!same || PenCounter != counter) liveExact_ = false;
}

void TPenImage::LiveGestureEnd() {
    if (!liveExact_) return;
    const TReplayContext context = ContextOf(*this);
    if (PenList == nullptr || PenList != liveList_ || !liveContext_ || *liveContext_ != context) {
        liveExact_ = false;
        return;
    }
    const std::vector<TPenE>& elements = PenList->Elements();
    const int32_t n = static_cast<int32_t>(elements.size());
    liveCount_ = n;
    liveCounter_ = PenCounter;
    if (!replayCheckpoints || PenList->Selected || RgnBitmap || previewShown_ || n == 0 ||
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
    cp->mMode = static_cast<uint8_t>(down.m & PE_MODE_MASK);
    cp->penType = down.t;
    cp->penColor = down.c;
    cp->penWidth = down.w;
    cp->penAlpha = down.a;
    cp->numbered = cp->mMode == kModePen && down.c == FUDE_COLOR;
    cp->mouseF = 0; // PlayUp ends the stroke
    PlayState state = PlayState::First;
    for (int32_t i = lastDown + 1; i < n; ++i) {
        const TPenE& e = elements[static_cast<size_t>(i)];
        if (!PenEIsPoint(e.x)) continue;
        const plat::Point q{e.x, e.y};
        if (state == PlayState::First) {
            cp->start = q;
            cp->xy.clear();
            state = PlayState::Further;
        }
        cp->last = q;
        cp->xy.push_back(q);
        cp->xy0 = cp->xy1 = q;
    }
    if (state != PlayState::Further) return; // a header without points: not drawn live
    cp->state = static_cast<int8_t>(state);
    // The numbered pen-up drew the discs last; the box of the last one is where both live
    // drawing and replay leave xy0 and xy1.
    if (endKind == PE_UP_ORDER && cp->numbered) {
        cp->xy0 = xy0;
        cp->xy1 = xy1;
    }

    checkpoint_.reset(); // the old one goes before the new one is built
    cp->context = context;
    cp->prefix = elements;
    // The canvases as live drawing left them: every drawing step sets the pen, brush and
    // font parts it uses before it draws; the font heights are set once per page.
    KeepLayers(*cp, PBitmap, ABitmap);
    cp->discs = OrderDiscs;
    cp->placed = PlacedDiscs;
    cp->penCounter = PenCounter;
    checkpoint_ = std::move(cp);
    liveCheckpointFits_ = true;
}
