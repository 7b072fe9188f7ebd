#pragma once
// TInkEngine: what draws ink, without a widget. It owns the picture layers and the
// composite, the stroke-order discs, the walk state (surface/InkWalk.h) and the replay
// checkpoint, draws segments, smoothed strokes and discs with the ink context it was handed
// (surface/InkContext.h), composes boxes of the layers and replays stroke lists. The
// drawing surface TPenImage is one; a page can be drawn with a bare engine as well.
//
// Layers (all sw x sh unless noted):
//   BBitmap  32-bit background (word template or whiteboard), never touched by ink
//   PBitmap  32-bit ink colour per pixel; 0x7F7F7F means "no ink"
//   ABitmap  8-bit ink coverage at twice the resolution, (2sw+2) x (2sh+2), grey palette;
//            picture pixel (x, y) is centred on coverage pixel (2x+1, 2y+1)
//   composite 32-bit: background with ink blended in (Composite())
//
// The implementation is split by concern:
//   surface/InkEngine.cpp        construction and the ink context
//   surface/PenImageLayers.cpp   layers and composition (and the widget's display)
//   surface/PenImageRender.cpp   drawing ink into the layers
//   surface/PenImageOrder.cpp    stroke-order discs
//   surface/PenImageReplay.cpp   replay of a stroke list and its checkpoint

#include "platform/raster/Bitmap.h"
#include "platform/raster/Geometry.h"
#include "surface/DiscPlacement.h"
#include "pens/InkContext.h"
#include "surface/InkWalk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TPenList;
struct TPenType;
struct TReplayCheckpoint;
namespace plat {
class Canvas;
class SegmentBatch;
} // namespace plat

// Tool modes of the surface (MMode) and the gesture codes (MouseF) that share their values.
inline constexpr uint8_t kModeNone = 0;
inline constexpr uint8_t kModePen = 2;
inline constexpr uint8_t kModeEraser = 3;
inline constexpr uint8_t kModeLasso = 4;
inline constexpr uint8_t kGestureEraser = kModeEraser;
// Stroke-order numbers run 0..993 and then start again at 0, in live drawing and replay.
inline constexpr int32_t kStrokeOrderCycle = 994;

// A box of the picture: the ink extent (x1, y1)-(x2, y2) and the margin w around it, as
// ComposeRect composes and returns it.
struct TComposeBox {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t w = 0;
};

// The extent of the segment a-b, and of a run of points (all zero for none).
TComposeBox ComposeBoxOf(plat::Point a, plat::Point b);
TComposeBox ComposeBoxOf(std::span<const plat::Point> points);

// A stroke-order disc on the page: centre, radius, its number and colours. Kept so that
// the discs can be painted again above ink drawn later.
struct TOrderDisc {
    plat::Point centre;
    int32_t r = 0;
    int32_t number = 0;
    plat::Color fill = 0;
    plat::Color line = 0;
    int32_t alpha = 255; // coverage of the light parts: the pen's opacity when drawn
};

// The walk's fields (xy0, PenColor, MouseF, ...) are the engine's own members under the
// names the program knows; Walk() is the same state as one value.
class TInkEngine : public TInkWalk {
public:
    // The engine counts strokes and colour phases in a counter of its own, or in the one it
    // is given (the program's shared counter, for the drawing surface).
    explicit TInkEngine(int32_t* sharedCounter = nullptr);
    virtual ~TInkEngine();
    TInkEngine(const TInkEngine&) = delete;
    TInkEngine& operator=(const TInkEngine&) = delete;

    // --- the ink context and the walk ---
    // Takes the settings part of ink; the size, depth and digits' face stay the engine's
    // own.
    void InkContextSet(const TInkContext& ink);
    // The context the drawing steps use, with the engine's size, depth and face.
    TInkContext InkContext() const;
    TInkWalk& Walk() { return *this; }
    const TInkWalk& Walk() const { return *this; }
    // The shared counter: colour phase of the rainbow and dotted pens, and the number of
    // the stroke-order stroke being drawn.
    int32_t& Counter() { return *counter_; }
    int32_t Counter() const { return *counter_; }

    // --- layers and composition ---
    void BitmapSet(int32_t x, int32_t y);
    // Empties the ink layers and discs. The composite becomes the background when it is
    // next read: a replay that follows composes the whole page anyway.
    void ClearLayers();
    // The composite (background with ink blended in), as the layers give it.
    const plat::Bitmap& Composite();
    // Composes the box's extent with the pen's margin, kept inside the picture, and
    // returns the box composed.
    TComposeBox ComposeRect(const TComposeBox& box);
    // The same for the segment xy0-xy1 (g) or the points xy.
    TComposeBox ComposeRect(bool g) {
        return ComposeRect(g ? ComposeBoxOf(xy0, xy1) : ComposeBoxOf(xy));
    }
    void ComposeAll();

    // --- ink ---
    void DPenSet(const TPenType& pen);
    void SetLayerPens(int32_t w1, int32_t w2, int32_t alpha);
    void DrawSegment(int32_t p);
    void DrawSmoothStroke();
    static void DrawPoly(plat::Canvas& canvas, bool curve, std::span<const plat::Point> points);
    static void DrawDashedPath(plat::Canvas& canvas, int32_t width, plat::Color color,
                               std::span<const plat::Point> points, bool curve);

    // --- stroke-order numbers ---
    void PenOrderAdd(int32_t r);
    // A disc with the counter wanted at (x, y). A stroke's start disc (keepClear) moves
    // clear of the discs already on the page (surface/DiscPlacement); every disc drawn is
    // noted in PlacedDiscs.
    TComposeBox DrawOrderNumber(int32_t x, int32_t y, plat::Color fillColor, plat::Color lineColor,
                                bool keepClear = false);
    // A start disc that moved so far that its start shows beside it gets a leader from the
    // start to it, painted under it (PaintDiscLeader).
    static bool DiscLeaderWanted(plat::Point start, const TOrderDisc& disc);
    void PaintDiscLeader(plat::Point start, const TOrderDisc& disc);
    // After ink was drawn along the segment a-b (half width halfW, picture pixels): with
    // numbers on top, discs it touched are painted again above it; discs an eraser touched
    // are forgotten, so that what the eraser took stays taken.
    void OrderDiscsRaise(plat::Point a, plat::Point b, int32_t halfW, bool erasing);
    // The same for ink somewhere inside the box (x1, y1)-(x2, y2): discs that reach into
    // the box are painted again.
    void OrderDiscsRaiseBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // --- replay ---
    // Bounds of the selected strokes met by a replay, picture coordinates; left at
    // (sw, 0, sh, 0) when there were none.
    struct SelBounds {
        int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    // The selected strokes a replay met, in black on white at the page's size (none when
    // there were none), and their bounds.
    struct TReplaySelection {
        std::unique_ptr<plat::Bitmap> image;
        SelBounds bounds;
    };
    // Replays PenList into the layers and composes the page; the walk is the live tool's
    // again afterwards, the counter where the list leaves it. When the layers are as
    // ClearLayers left them and the list starts with the elements of the replay checkpoint
    // (taken by an earlier replay some strokes before the end of its list), the walk
    // starts there; the result is the same.
    TReplaySelection PenListReplay();
    // Forgets the replay checkpoint.
    void ReplayCheckpointDrop();
    // Elements before the replay checkpoint; 0 without one.
    int32_t ReplayCheckpointAt() const;
    void PlayDown(int32_t x, int32_t y, int32_t p);
    void PlayMove(int32_t x, int32_t y, int32_t p);
    void PlayUp();

    plat::Bitmap ABitmap{plat::PixelFormat::Indexed8};
    plat::Bitmap PBitmap{plat::PixelFormat::Rgb32};
    plat::Bitmap BBitmap{plat::PixelFormat::Rgb32};
    bool is256 = false; // palette display: ink is not antialiased
    int32_t sw = 0, sh = 0;
    TPenList* PenList = nullptr;        // list of the page on show; never owned
    std::vector<TOrderDisc> OrderDiscs; // discs in the layers, in drawing order
    // Every disc drawn since the layers were cleared, where it was drawn, but those an
    // eraser touched: the discs a start disc keeps clear of.
    std::vector<surface::PlacedDisc> PlacedDiscs;
    int32_t PL_UP = -32767;
    // Whether replays keep and use a checkpoint (off: every replay walks the whole list,
    // the reference the checkpoint is tested against).
    bool replayCheckpoints = true;
    // Whether stroke-order discs are written from the pixels kept per look (off: painted
    // through the canvases every time, the reference the kept pixels are tested against).
    bool discStamps = true;

protected:
    // What the engine tells its owner. A gesture in progress ends before the pen or the
    // page changes; the composite is about to change; the layers are about to be cleared;
    // the box of a disc painted again was composed (live drawing shows it).
    virtual void GestureFinish() {}
    virtual void CompositeChanging() {}
    virtual void LayersClearing() {}
    virtual void BoxChanged(const TComposeBox& box) { (void)box; }
    // Something shown over the layers that a live checkpoint must not be taken under.
    virtual bool LiveCheckpointHeld() const { return false; }

    const TInkContext& Ink() const { return ink_; }

    // The composite; it may owe the background after ClearLayers (compositeOwed_): read it
    // through Composite() or after SettleComposite().
    plat::Bitmap Bitmap{plat::PixelFormat::Rgb32};
    bool compositeOwed_ = false;
    void SettleComposite();

    // Live drawing keeps the checkpoint too, so that the first undo after a page written
    // live replays only the strokes after it. The layers, discs and counter of a live
    // page equal what a replay of its list gives as long as nothing but gestures changed
    // them since the last replay: liveExact_ says so, with the list, its length, the
    // counter and the ink context as that replay or the last gesture end left them.
    // A gesture start that finds anything else (a list changed beside the gestures other
    // than by counter elements, a counter moved, a setting changed) clears it until the
    // next replay. Layers just cleared under a list without strokes count as replayed.
    void LiveGestureStart();
    // At the end of a gesture that recorded a pen-up: takes a checkpoint at the list's
    // end when the page is long and the kept checkpoint is missing or far behind.
    void LiveGestureEnd();

private:
    TInkContext ink_;
    int32_t ownCounter_ = 0;
    int32_t* counter_ = &ownCounter_;

    // Paints one disc into both layers (no composition).
    void PaintOrderDisc(const TOrderDisc& disc);
    // Paints again, in drawing order, the discs touched says and the later discs that
    // overlap one painted again.
    void RepaintDiscs(const std::function<bool(const TOrderDisc&)>& touched);

    // While a replay walks the list: DrawSegment hands its segments to these (one per
    // layer), which write each stroke's pixels once, and ComposeRect leaves composing to
    // the ComposeAll at the replay's end. Both give the pixels drawing and composing
    // piece by piece would give.
    // Writes what the batches hold, before anything else draws over it.
    void InkBatchesFlush();
    plat::SegmentBatch* colourBatch_ = nullptr;
    plat::SegmentBatch* coverageBatch_ = nullptr;
    bool composeDeferred_ = false;
    // While a replay walks the list with numbers on top, the segments of the stroke being
    // replayed that may reach a disc are noted here, and the discs they touch are painted
    // again once, when the stroke's ink is written (DiscRaisesFlush), instead of after
    // every segment. The pixels are the same: a disc's paint writes only its own pixels,
    // and every pixel of a disc that ink reached ends as the latest disc over it either way.
    struct InkSegment {
        plat::Point a, b;
        int32_t halfW = 0;
    };
    // Paints again the discs the noted segments touched (and the later ones overlapping
    // them) and forgets the segments.
    void DiscRaisesFlush();
    bool discRaisesDeferred_ = false;
    std::vector<InkSegment> pendingInk_;

    // The replay checkpoint (surface/ReplayCheckpoint.h), and whether the ink layers are
    // as ClearLayers left them: set there, cleared by every drawing step and by replay.
    std::unique_ptr<TReplayCheckpoint> checkpoint_;
    bool layersCleared_ = false;

    bool liveExact_ = false;
    const TPenList* liveList_ = nullptr;
    int32_t liveCount_ = 0;
    int32_t liveCounter_ = 0;
    TInkContext liveContext_;
    bool liveCheckpointFits_ = false; // the checkpoint is a start of the live list
};
