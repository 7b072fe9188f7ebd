#pragma once
// TPenImage: the drawing surface. It owns the picture layers, composes them into the
// picture that is shown and saved, turns pointer input into recorded and rendered strokes,
// replays stroke lists and draws stroke-order numbers.
//
// Layers (all sw x sh unless noted):
//   BBitmap  32-bit background (word template or whiteboard), never touched by ink
//   PBitmap  32-bit ink colour per pixel; 0x7F7F7F means "no ink"
//   ABitmap  8-bit ink coverage at twice the resolution, (2sw+2) x (2sh+2), grey palette;
//            picture pixel (x, y) is centred on coverage pixel (2x+1, 2y+1)
//   Bitmap   32-bit composite: background with ink blended in
//
// The implementation is split by concern:
//   surface/PenImageLayers.cpp   layers, composition, view mapping and display
//   surface/PenImageRender.cpp   drawing ink into the layers
//   surface/PenImageInput.cpp    tool modes, pointer gestures, cursors
//   surface/PenImageShapes.cpp   shape gestures: previews and commits
//   surface/PenImageLasso.cpp    lasso selection and the selection box
//   surface/PenImageOrder.cpp    stroke-order numbers
//   surface/PenImageMarks.cpp    verdict marks on the screen picture only
//   surface/PenImageOverlay.cpp  a picture shown on the screen in place of the composite
//   surface/PenImageReplay.cpp   replay of a stroke list
//   surface/PenImageExport.cpp   saving the picture to an image file

#include "platform/raster/Bitmap.h"
#include "platform/raster/Geometry.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/PaintBox.h"
#include "surface/DiscPlacement.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TPenList;
struct TPenType;
struct TReplayCheckpoint;
struct TReplayContext;
namespace plat {
class SegmentBatch;
}

// Tool modes of the surface (MMode) and the gesture codes (MouseF) that share their values.
inline constexpr uint8_t kModeNone = 0;
inline constexpr uint8_t kModePen = 2;
inline constexpr uint8_t kModeEraser = 3;
inline constexpr uint8_t kModeLasso = 4;
inline constexpr uint8_t kGestureEraser = kModeEraser;
// Stroke-order numbers run 0..993 and then start again at 0, in live drawing and replay.
inline constexpr int32_t kStrokeOrderCycle = 994;

using TPenEvent =
    std::function<void(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y)>;

// A verdict mark beside a stroke's start disc: a green circle for a right stroke, a red
// cross with the reason in short (or, without one, the expected stroke number) for a
// wrong one.
struct TScreenMark {
    plat::Point at; // the stroke's first point, picture coordinates
    bool right = true;
    int32_t number = 0;  // the expected number
    int32_t shift = 0;   // screen pixels to the right, clear of earlier marks
    QString reason = {}; // shown beside a cross: "2画目の番", "向きが逆", ...
};

// The box a drawing step touched, as ComposeRect returns it: the ink extent
// (x1, y1)-(x2, y2) and the margin w around it.
struct TComposeBox {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t w = 0;
};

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

class TPenImage : public plat::TImage {
    Q_OBJECT
public:
    explicit TPenImage(QWidget* owner = nullptr);
    ~TPenImage() override;

    // --- layers, composition and display ---
    void BitmapSet(int32_t x, int32_t y);
    void BitmapLoad(const plat::Bitmap& pict, bool e);
    void WBrdLoad(int32_t w, int32_t h);
    void BitmapInit();
    void BitmapErase(bool isInit);
    TComposeBox ComposeRect(bool g);
    void ComposeAll();
    void RefreshRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w);
    void RefreshRect(const TComposeBox& box) { RefreshRect(box.x1, box.y1, box.x2, box.y2, box.w); }
    void BitmapDispAll();
    void BitmapDisp();
    void BitmapDisp2();
    void BitmapDispCenter();
    void BitmapToImage();
    // Shows the whole page on the screen picture at one scale for both axes, centred, with
    // the margins in BackColor, and sets the view to match, so that pointer input keeps
    // landing under the pointer. For a screen picture of a new size (the window resized).
    // A selection box shown moves and scales with the page.
    void BitmapFit();
    plat::Point ScreenToPicture(int32_t x, int32_t y) const;
    // Empties the ink layers and discs. The composite becomes the background when it is
    // next read: a replay that follows composes the whole page anyway.
    void ClearLayers();
    // The composite (background with ink blended in), as the layers give it.
    const plat::Bitmap& Composite();

    // --- ink ---
    void DPenSet(const TPenType& pen);
    void DEraseSet();
    void SetLayerPens(int32_t w1, int32_t w2, int32_t alpha);
    void DrawSegment(int32_t p);
    void DrawSmoothStroke();
    void FinishSmoothStroke();
    void DrawRainbowLine(plat::Point s, plat::Point e);
    static void DrawPoly(plat::Canvas& canvas, bool curve, std::span<const plat::Point> points);
    static void DrawDashedPath(plat::Canvas& canvas, int32_t width, plat::Color color,
                               std::span<const plat::Point> points, bool curve);

    // --- tool modes and pointer input ---
    void SetMMode(uint8_t m, bool b);
    int PenCursor(int32_t alpha, int32_t color);
    bool IsPenDown() const { return FIsPenDown; }
    void SetOnPenDown(TPenEvent handler) { FOnPenDown = std::move(handler); }
    void SetOnPenUp(TPenEvent handler) { FOnPenUp = std::move(handler); }
    // A left press with these modifiers would start a stroke that takes a stroke-order
    // number (surface/OrderNumbering): the per-stroke colour in pen mode, freehand or a
    // line of the stroke-order pen; shapes without number discs take none.
    bool PressNumbered(plat::ShiftState shift) const;
    // After the selected strokes were moved to where the selection box was dropped.
    std::function<void()> OnStrokesMoved;

    // Pointer handlers, public so that tests and replay tools can drive the surface with
    // exactly the calls the control receives.
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y) override;
    void MouseMove(plat::ShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y) override;

    // --- lasso selection ---
    // False while a lasso is being dragged or while the selection box is shown.
    bool CanLasso() const;
    // Pointer handlers of the selection box, in box coordinates (any button).
    void SelBoxMouseDown(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y);
    void SelBoxMouseMove(plat::ShiftState shift, int32_t x, int32_t y);
    void SelBoxMouseUp(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y);
    // Paints the box: the screen picture beneath it with the selected strokes in black.
    void SelBoxPaint();

    // --- shape gestures ---
    // Direction of b seen from a in radians (0 .. 2 pi, counter-clockwise, y up).
    static double ArcAngle(plat::Point a, plat::Point b);
    // Ends a shape gesture in progress (if any) as its release would: drawn, recorded with
    // the pen it started with, one undo snapshot. Whatever changes the pen, the page or
    // its list calls it first (a pen or the eraser chosen, erase-all, another page), so
    // the shape's header, ink and pen-up agree and replay gives what was drawn.
    void ShapeFinish();
    // The shape a press in pen mode without modifier keys draws (the tool bar's shape
    // menu): line, rectangle, circle or ellipse, by their gesture codes (8, 9, 10, 12),
    // or freehand (2), the default; anything else is taken as freehand. Presses with
    // modifier keys start their own shapes whatever is chosen. The choice stays until
    // the next one; it does not touch a gesture in progress.
    void ShapeChoose(uint8_t gesture);
    uint8_t ShapeChosen() const { return shapeChosen_; }

    // --- stroke-order numbers ---
    void PenOrderAdd(int32_t r);
    // A disc with PenCounter wanted at (x, y). A stroke's start disc (keepClear) moves
    // clear of the discs already on the page (surface/DiscPlacement); every disc drawn is
    // noted in PlacedDiscs.
    TComposeBox DrawOrderNumber(int32_t x, int32_t y, plat::Color fillColor, plat::Color lineColor,
                                bool keepClear = false);
    void ShowOrderNumber(int32_t x, int32_t y, plat::Color fillColor, plat::Color lineColor,
                         bool keepClear = false);
    // After ink was drawn along the segment a-b (half width halfW, picture pixels): with
    // NumbersOnTop, discs it touched are painted again above it; discs an eraser touched
    // are forgotten, so that what the eraser took stays taken.
    void OrderDiscsRaise(plat::Point a, plat::Point b, int32_t halfW, bool erasing);
    // The same for ink somewhere inside the box (x1, y1)-(x2, y2): discs that reach into
    // the box are painted again.
    void OrderDiscsRaiseBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // --- verdict marks ---
    // Marks live on the screen picture only: never in the layers, so never in a saved
    // picture; every refresh draws those it uncovers again, and clearing the layers (page
    // load, erase-all, undo, redo, replay) drops them.
    void ScreenMarkAdd(const TScreenMark& mark);
    void ScreenMarksClear();
    const std::vector<TScreenMark>& ScreenMarks() const { return marks_; }
    // Screen rectangle a mark covers.
    plat::Rect ScreenMarkRect(const TScreenMark& mark) const;

    // --- screen overlay ---
    // A picture of the page's size shown on the screen picture in place of the composite
    // (the model playback writes on it). The layers, the composite and saved pictures
    // never see it; marks stay on top of it; a full redraw (a resize) shows it at the new
    // scale. Anything that changes the page (a composition, the layers cleared, a new
    // page size) ends it first: the screen shows the composite again and onEnd is called.
    // Begins with a copy of the composite and returns it to be drawn on (an overlay on
    // already ends first, without onEnd); nullptr for a page of no size.
    plat::Bitmap* ScreenOverlayBegin(std::function<void()> onEnd);
    // Shows the picture rectangle r of the overlay on the screen picture.
    void ScreenOverlayShow(const plat::Rect& r);
    // Ends it and shows the whole page as the composite gives it; onEnd is not called.
    // Nothing happens when none is on.
    void ScreenOverlayEnd();
    bool ScreenOverlayOn() const { return overlay_ != nullptr; }

    // --- replay ---
    // Replays the list. When the layers are as ClearLayers left them and the list starts
    // with the elements of the replay checkpoint (taken by an earlier replay some strokes
    // before the end of its list), the walk starts there; the result is the same.
    void PenListPlay(bool b);
    // Forgets the replay checkpoint.
    void ReplayCheckpointDrop();
    // Elements before the replay checkpoint; 0 without one.
    int32_t ReplayCheckpointAt() const;
    void PlayDown(int32_t x, int32_t y, int32_t p);
    void PlayMove(int32_t x, int32_t y, int32_t p);
    void PlayUp();

    // --- image export ---
    // Writes the composite picture at its own size to FileName; the file type follows the
    // extension (JPEG for anything but .jpg, .bmp, .png, under a ".jpg" name). Returns an
    // empty string on success, otherwise the failure message; shows nothing itself.
    QString BitmapSave(const QString& FileName);

    // Fields, named as the rest of the program knows them.
    plat::Bitmap ABitmap{plat::PixelFormat::Indexed8};
    plat::Bitmap PBitmap{plat::PixelFormat::Rgb32};
    plat::Bitmap BBitmap{plat::PixelFormat::Rgb32};
    plat::Point xy0, xy1, xy2;
    std::vector<plat::Point> xy; // points of the smoothing stroke in progress
    bool is256 = false;          // palette display: ink is not antialiased
    bool FIsPenDown = false;
    TPenEvent FOnPenDown, FOnPenUp;
    uint8_t EraseMMode = 0;
    int32_t isErase = 0;
    plat::Point PresPos;
    int32_t LastP = 0;
    int32_t px = 0, py = 0; // screen position of picture pixel (0, 0)
    double bai = 1.0;       // screen pixels per picture pixel
    bool isFixed = false;
    uint8_t MouseF = 0; // gesture in progress
    uint8_t MMode = 0;  // tool mode: 0 none, 2 pen, 3 eraser, 4 lasso
    plat::ShiftState BShift = 0;
    int32_t PenColor = 0, PenWidth = 1, PenAlpha = 255, Pentype = 0;
    int32_t sw = 0, sh = 0;
    plat::Color BackColor = 0;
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

    // Lasso: bounding rectangle of the path in picture coordinates.
    int32_t Rx1 = 0, Rx2 = 0, Ry1 = 0, Ry2 = 0;
    // Selection box: the selected strokes in black on white (white shows what lies
    // beneath), at the box's size; none while nothing is selected.
    std::unique_ptr<plat::Bitmap> RgnBitmap;
    // The same at the page's size, and the page rectangle the box shows: kept while the
    // box is shown, so that the box follows the page when it is fitted at another scale.
    std::unique_ptr<plat::Bitmap> RgnImage;
    plat::Rect RgnArea;
    // The floating box above the surface; a sibling of the surface (a child when the
    // surface has no parent). Created after the surface and deleted with it.
    plat::TPaintBox* RgnPBox = nullptr;
    bool Rgnf = false; // the box is being dragged
    plat::Point Rgn0;  // grab point inside the box at the press
    plat::Point Rgn1;  // box position (left, top) at the press

private:
    // The composite; it may owe the background after ClearLayers (compositeOwed_): read it
    // through Composite() or after SettleComposite().
    plat::Bitmap Bitmap{plat::PixelFormat::Rgb32};
    bool compositeOwed_ = false;
    void SettleComposite();

    // The full redraw of BitmapDispAll without letting pending events run first.
    void ScreenRedraw();
    // What the screen picture shows of the page: the overlay while one is on, else the
    // composite (settled).
    const plat::Bitmap& ShownPicture();
    // Ends an overlay because the page changes: the screen shows the composite again,
    // then the overlay's end handler runs.
    void ScreenOverlayDrop();
    std::unique_ptr<plat::Bitmap> overlay_;
    std::function<void()> overlayOnEnd_;

    void PointerDown(int32_t x, int32_t y, int32_t p, plat::ShiftState shift);
    void PointerMove(int32_t x, int32_t y, int32_t p, plat::ShiftState shift);
    void PointerUp();

    // Paints one disc into both layers (no composition).
    void PaintOrderDisc(const TOrderDisc& disc);
    // Paints again, in drawing order, the discs touched says and the later discs that
    // overlap one painted again.
    void RepaintDiscs(const std::function<bool(const TOrderDisc&)>& touched);
    // Composes the box of a disc painted again and shows it.
    void ShowDiscBox(const TOrderDisc& disc);

    // Disc(s) of the stroke-order stroke that was just ended with the numbered pen-up.
    void ShowStrokeDiscs();

    // Shape previews on the screen image only: the line in the given pen mode, the others
    // in XOR, so that drawing one again removes it.
    void PreviewLine(plat::PenMode mode);
    void PreviewRect();
    void PreviewCircle();
    void PreviewArc();
    void PreviewEllipse();
    // Draws (or, drawn again, removes) the preview of the gesture in progress.
    void PreviewShape();
    // Shape gestures (MouseF 8..12): the press, the preview that follows the pointer, and
    // the end, which removes the preview and commits the shape.
    void ShapeGestureStart();
    void ShapeGestureMove(int32_t x, int32_t y, plat::ShiftState shift);
    void ShapeGestureEnd();
    // Commits: draw the shape into the layers piece by piece and record it.
    void ShapeLine();
    void ShapeRect();
    void ShapeArc();
    void ShapeEllipse();
    // Commit steps that draw exactly what replay draws for the recorded points: the first
    // point's dot, a further point (segment from the last recorded point, recorded), and a
    // rainbow edge (segments every 10 pixels, recorded).
    void ShapeDot(plat::Point q, int32_t p);
    void ShapeTo(plat::Point q);
    void ShapeEdge(plat::Point s, plat::Point e);
    void ShapeHeader(plat::Point q, int32_t p);

    // Lasso gesture (mode 4): start at the press, extend at each move, select at the
    // release. The path is drawn on the screen image only.
    void LassoStart();
    void LassoAdd();
    void LassoSelect();
    // Hides the box and releases its images.
    void SelBoxHide();
    // Makes the box's picture and places the box for the view as it is now: the page
    // rectangle RgnArea at the current scale and offsets. A drag under way ends there.
    void SelBoxFit();
    // Moves the box to (left, top), kept inside the surface's area.
    void SelBoxPlace(int32_t left, int32_t top);
    // Position of the surface in the box's parent.
    plat::Point SurfaceOrigin() const;

    bool previewShown_ = false;      // an XOR shape preview is on the screen image
    uint8_t shapeChosen_ = kModePen; // ShapeChoose: freehand, the pen gesture
    // The shape in progress was started by the chosen shape, not by modifier keys: a
    // circle then stays a circle (no keys to let go of for an arc).
    bool shapeByChoice_ = false;

    // Draws the marks that meet the screen rectangle dest again (after a copy onto it).
    void ScreenMarksDraw(const plat::Rect& dest);
    // Writes the part of mark i inside dest onto the screen picture.
    void ScreenMarkDraw(size_t i, const plat::Rect& dest);
    struct MarkPixel {
        int32_t x = 0, y = 0; // in the mark's box
        uint32_t word = 0;
    };
    std::vector<MarkPixel> ScreenMarkPixels(const TScreenMark& mark) const;
    std::vector<TScreenMark> marks_;
    std::vector<std::vector<MarkPixel>> markPixels_; // the pixels of each mark
    // While a replay walks the list: DrawSegment hands its segments to these (one per
    // layer), which write each stroke's pixels once, and ComposeRect leaves composing to
    // the ComposeAll at the replay's end. Both give the pixels drawing and composing
    // piece by piece would give.
    // Writes what the batches hold, before anything else draws over it.
    void InkBatchesFlush();
    plat::SegmentBatch* colourBatch_ = nullptr;
    plat::SegmentBatch* coverageBatch_ = nullptr;
    bool composeDeferred_ = false;
    // While a replay walks the list with NumbersOnTop, the segments of the stroke being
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

    // Live drawing keeps the checkpoint too, so that the first undo after a page written
    // live replays only the strokes after it. The layers, discs and counter of a live
    // page equal what a replay of its list gives as long as nothing but gestures changed
    // them since the last replay: liveExact_ says so, with the list, its length, the
    // counter and the drawing settings as that replay or the last gesture end left them.
    // A gesture start that finds anything else (a list changed beside the gestures other
    // than by counter elements, a counter moved, a setting changed) clears it until the
    // next replay. Layers just cleared under a list without strokes count as replayed.
    void LiveGestureStart();
    // At the end of a gesture that recorded a pen-up: takes a checkpoint at the list's
    // end when the page is long and the kept checkpoint is missing or far behind.
    void LiveGestureEnd();
    bool liveExact_ = false;
    const TPenList* liveList_ = nullptr;
    int32_t liveCount_ = 0;
    int32_t liveCounter_ = 0;
    std::unique_ptr<TReplayContext> liveContext_;
    bool liveCheckpointFits_ = false; // the checkpoint is a start of the live list

    // Bounds of the selected strokes met by a replay, picture coordinates; left at
    // (sw, 0, sh, 0) when there were none.
    struct SelBounds {
        int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    // Takes the selection image and bounds built by a replay and shows or hides the
    // selection box; releases the image.
    void SelBoxShow(std::unique_ptr<plat::Bitmap> image, const SelBounds& bounds);
};
