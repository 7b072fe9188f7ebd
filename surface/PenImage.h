#pragma once
// TPenImage: the drawing surface, the control the teacher writes on. It is an ink engine
// (surface/InkEngine.h: layers, composition, ink, discs, replay) that shows its composite
// on the screen, turns pointer input into recorded and rendered strokes, and keeps what
// lives on the screen only: the view, shape previews, the lasso and the selection box,
// verdict marks and the screen overlay.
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
#include "surface/InkEngine.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

using TPenEvent =
    std::function<void(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y)>;

// A verdict mark beside its stroke: a green circle for a right stroke, a red cross with the
// reason in short (or, without one, "3画目", the expected stroke) for a wrong one, both as
// large and as bold.
struct TScreenMark {
    plat::Point at; // the stroke's first point, picture coordinates
    bool right = true;
    int32_t number = 0;  // the expected number
    QString reason = {}; // shown beside a cross: "2画目の番", "向きが逆", ...
    // The stroke's points, picture coordinates: the mark goes beside the path a little way
    // along it. Empty: up and to the right of the first point.
    std::vector<plat::Point> path = {};
    // The mark's centre on the screen from the screen point of at, and a cross's reason on
    // its left rather than its right; ScreenMarkAdd chooses both.
    plat::Point offset = {};
    bool labelLeft = false;
};

class TPenImage : public plat::TImage, public TInkEngine {
    Q_OBJECT
public:
    explicit TPenImage(QWidget* owner = nullptr);
    ~TPenImage() override;

    // --- layers and display ---
    void BitmapLoad(const plat::Bitmap& pict, bool e);
    void WBrdLoad(int32_t w, int32_t h);
    void BitmapInit();
    void BitmapErase(bool isInit);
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

    // --- ink ---
    void DEraseSet();
    void FinishSmoothStroke();
    void DrawRainbowLine(plat::Point s, plat::Point e);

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
    // Chooses the stroke-order pen as its command does: the pen built on the spot (the
    // current preset stays for the pen command), numbered pen-ups, freehand whatever shape
    // was chosen, the count from 0 (recorded in the list, so that replay counts the same).
    void StrokeOrderPenChoose();
    void ShowOrderNumber(int32_t x, int32_t y, plat::Color fillColor, plat::Color lineColor,
                         bool keepClear = false);

    // --- verdict marks ---
    // Marks live on the screen picture only: never in the layers, so never in a saved
    // picture; every refresh draws those it uncovers again, and clearing the layers (page
    // load, erase-all, undo, redo, replay) drops them. A mark with its stroke's path goes
    // beside the path a little way along it, on the side with no ink, clear of the other
    // marks and inside the screen picture (the first point's crowd of start discs is left
    // alone); without a path, or with no clear spot, up and to the right of its first point,
    // moved right until clear of the other marks.
    void ScreenMarkAdd(const TScreenMark& mark);
    void ScreenMarksClear();
    const std::vector<TScreenMark>& ScreenMarks() const { return marks_; }
    // Screen rectangle a mark covers (at its offset).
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
    // Replays the list (TInkEngine::PenListReplay) and shows the page: centred (b) or as
    // the view stands; a selection met shows in the selection box.
    void PenListPlay(bool b);

    // --- image export ---
    // Writes the composite picture at its own size to FileName; the file type follows the
    // extension (JPEG for anything but .jpg, .bmp, .png, under a ".jpg" name). Returns an
    // empty string on success, otherwise the failure message; shows nothing itself.
    QString BitmapSave(const QString& FileName);

    // Fields, named as the rest of the program knows them.
    plat::Point xy2; // a shape's third point
    bool FIsPenDown = false;
    TPenEvent FOnPenDown, FOnPenUp;
    uint8_t EraseMMode = 0;
    int32_t isErase = 0;
    plat::Point PresPos;
    int32_t LastP = 0;
    int32_t px = 0, py = 0; // screen position of picture pixel (0, 0)
    double bai = 1.0;       // screen pixels per picture pixel
    bool isFixed = false;
    plat::ShiftState BShift = 0;
    plat::Color BackColor = 0;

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

protected:
    void GestureFinish() override { ShapeFinish(); }
    void CompositeChanging() override { ScreenOverlayDrop(); }
    void LayersClearing() override;
    void BoxChanged(const TComposeBox& box) override { RefreshRect(box); }
    bool LiveCheckpointHeld() const override { return RgnBitmap || previewShown_; }

private:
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
    // Where a mark goes (its offset and label side): see ScreenMarkAdd.
    void ScreenMarkPlace(TScreenMark& mark);
    // Of the screen points of r, taken every other pixel: how many show ink, and how many
    // show something drawn on the background (not white paper).
    struct TUnder {
        int32_t ink = 0, drawn = 0;
    };
    TUnder WhatIsUnder(const plat::Rect& r) const;
    std::vector<TScreenMark> marks_;
    std::vector<std::vector<MarkPixel>> markPixels_; // the pixels of each mark
    std::vector<plat::Rect> markBoxes_; // each mark's box around the point it marks
    // Mark i's box on the screen, from its kept box (no text measured per refresh).
    plat::Rect ScreenMarkRectAt(size_t i) const;
    // Takes the selection image and bounds built by a replay and shows or hides the
    // selection box; releases the image.
    void SelBoxShow(std::unique_ptr<plat::Bitmap> image, const SelBounds& bounds);
};
