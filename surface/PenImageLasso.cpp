// TPenImage: lasso selection. A lasso drag draws a grey path on the screen image and
// keeps its bounding rectangle; at the release every stroke whose points all lie strictly
// inside that rectangle is marked selected in the stroke list. Replay leaves selected
// strokes out of the layers and draws them in black into a one-bit image, which is shown
// in a floating box above the surface. Dragging the box moves the selected strokes by the
// box's displacement, and each drop that moved them is one step of the undo history. The
// selection ends when the tool mode changes, a new lasso starts or a new page is shown;
// when the page is fitted at another scale the box follows it.

#include "platform/Rnd.h"
#include "platform/raster/Canvas.h"
#include "platform/ui/CursorSlots.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/PenImage.h"
#include "surface/PointerRules.h"

#include <algorithm>

using plat::Point;

namespace {

constexpr plat::Color kLassoColor = 0x888888;
constexpr int32_t kSelectionMargin = 5; // picture pixels around the selected points
constexpr int kCursorHand = 11;
constexpr int kCursorHandClosed = 12;

} // namespace

bool TPenImage::CanLasso() const {
    return MouseF != surface::kGestureLasso && !(RgnPBox && RgnPBox->Visible());
}

// --- the lasso gesture ---

void TPenImage::LassoStart() {
    plat::Canvas& screen = ScreenCanvas();
    screen.pen = {kLassoColor, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    screen.MoveTo(xy0.x, xy0.y);
    const Point p = ScreenToPicture(xy0.x, xy0.y);
    Rx1 = Rx2 = p.x;
    Ry1 = Ry2 = p.y;
}

void TPenImage::LassoAdd() {
    plat::Canvas& screen = ScreenCanvas();
    screen.pen = {kLassoColor, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    screen.MoveTo(xy0.x, xy0.y);
    screen.LineTo(xy1.x, xy1.y);
    Invalidate({std::min(xy0.x, xy1.x) - 1, std::min(xy0.y, xy1.y) - 1, std::max(xy0.x, xy1.x) + 2,
                std::max(xy0.y, xy1.y) + 2});
    const Point p = ScreenToPicture(xy1.x, xy1.y);
    Rx1 = std::min(Rx1, p.x);
    Rx2 = std::max(Rx2, p.x);
    Ry1 = std::min(Ry1, p.y);
    Ry2 = std::max(Ry2, p.y);
}

void TPenImage::LassoSelect() {
    if (PenList) {
        // A stroke is caught when every one of its points lies strictly inside the
        // rectangle; the header of the stroke being walked is the candidate.
        int32_t candidate = -1;
        bool inside = false;
        const int32_t n = PenList->Count();
        for (int32_t i = 0; i < n; ++i) {
            const TPenE e = PenList->PenE(i);
            if (e.x == PE_DN) {
                if (inside && candidate >= 0) PenList->Select(candidate);
                candidate = i;
                inside = true;
            } else if (PenEIsPoint(e.x) && inside) {
                inside = Rx1 < e.x && e.x < Rx2 && Ry1 < e.y && e.y < Ry2;
            }
        }
        if (inside && candidate >= 0) PenList->Select(candidate);
        if (!PenList->Selected) {
            // Nothing caught: the gesture ends here, with its snapshot. The layers hold
            // the whole page already; showing it again wipes the lasso path.
            UdoSave(*PenList);
            BitmapDisp2();
            return;
        }
    }
    ClearLayers();
    PenListPlay(false);
}

// --- the selection box ---

Point TPenImage::SurfaceOrigin() const {
    if (!RgnPBox || RgnPBox->parentWidget() == this) return {0, 0};
    return {x(), y()};
}

void TPenImage::SelBoxHide() {
    RgnBitmap.reset();
    RgnImage.reset();
    if (RgnPBox) RgnPBox->SetVisible(false);
    Rgnf = false;
}

void TPenImage::SelBoxShow(std::unique_ptr<plat::Bitmap> image, const SelBounds& bounds) {
    if (bounds.minX == sw && bounds.minY == sh && bounds.maxX == 0 && bounds.maxY == 0) {
        SelBoxHide(); // nothing selected
        return;
    }
    RgnArea = {
        std::max(bounds.minX - kSelectionMargin, 0), std::max(bounds.minY - kSelectionMargin, 0),
        std::min(bounds.maxX + kSelectionMargin, sw), std::min(bounds.maxY + kSelectionMargin, sh)};
    RgnImage = std::move(image);
    SelBoxFit();
}

void TPenImage::SelBoxFit() {
    const int32_t w = plat::Rnd(RgnArea.Width() * bai);
    const int32_t h = plat::Rnd(RgnArea.Height() * bai);
    // Strokes selected wholly outside the picture (drawn in the margins) leave no area to
    // show: no box, and the selection ends with the next mode change as usual.
    if (w <= 0 || h <= 0 || !RgnPBox || !RgnImage) {
        SelBoxHide();
        return;
    }

    auto selection = std::make_unique<plat::Bitmap>(plat::PixelFormat::Mono1);
    selection->SetSize(w, h);
    selection->GetCanvas().StretchDraw({0, 0, w, h}, *RgnImage, RgnArea);
    RgnBitmap = std::move(selection);
    // A drag under way was measured at the old scale: it ends here, and its release moves
    // nothing.
    Rgnf = false;

    plat::TPaintBox& box = *RgnPBox;
    box.SetParentControl(parentWidget() ? parentWidget() : this);
    const Point origin = SurfaceOrigin();
    box.SetBounds(origin.x + plat::Rnd(RgnArea.left * bai) + px,
                  origin.y + plat::Rnd(RgnArea.top * bai) + py, w, h);
    box.SetVisible(true);
    box.BringToFront();
    box.SetCursorSlot(kCursorHand);
    SelBoxPaint();
}

void TPenImage::SelBoxPaint() {
    if (!RgnBitmap || !RgnPBox) return;
    const plat::Bitmap& selection = *RgnBitmap;
    plat::TPaintBox& control = *RgnPBox;
    const Point origin = SurfaceOrigin();
    const int32_t w = control.Width();
    const int32_t h = control.Height();
    const int32_t left = control.Left() - origin.x;
    const int32_t top = control.Top() - origin.y;
    if (control.Picture().Width() != w || control.Picture().Height() != h)
        control.SetPictureSize(w, h);
    plat::Bitmap& box = control.Picture();

    // The screen picture beneath the box (white where the box reaches past it), then the
    // selected strokes in black: white in the selection image lets the picture through.
    plat::Canvas& canvas = box.GetCanvas();
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, w, h});
    canvas.Draw(-left, -top, Picture());
    const int32_t rows = std::min(h, selection.Height());
    const int32_t cols = std::min(w, selection.Width());
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* bits = selection.ScanLine(y);
        uint32_t* out = box.Row32(y);
        for (int32_t x = 0; x < cols; ++x)
            if (((bits[x >> 3] >> (7 - (x & 7))) & 1) == 0) out[x] = 0;
    }
    control.InvalidateAll();
}

void TPenImage::SelBoxPlace(int32_t left, int32_t top) {
    if (!RgnPBox) return;
    const Point origin = SurfaceOrigin();
    const int32_t surfaceW = Picture().Width();
    const int32_t surfaceH = Picture().Height();
    left = std::max(left, origin.x);
    top = std::max(top, origin.y);
    // When the box is larger than the surface, the right and bottom edges win.
    if (left + RgnPBox->Width() > origin.x + surfaceW)
        left = origin.x + surfaceW - RgnPBox->Width();
    if (top + RgnPBox->Height() > origin.y + surfaceH)
        top = origin.y + surfaceH - RgnPBox->Height();
    RgnPBox->SetPosition(left, top);
}

void TPenImage::SelBoxMouseDown(plat::MouseButton, plat::ShiftState, int32_t x, int32_t y) {
    if (!RgnPBox) return;
    Rgnf = true;
    Rgn0 = {x, y};
    Rgn1 = {RgnPBox->Left(), RgnPBox->Top()};
    RgnPBox->SetCursorSlot(kCursorHandClosed);
    RgnPBox->ApplyCursorNow();
}

void TPenImage::SelBoxMouseMove(plat::ShiftState, int32_t x, int32_t y) {
    if (!Rgnf || !RgnPBox) return;
    SelBoxPlace(RgnPBox->Left() + x - Rgn0.x, RgnPBox->Top() + y - Rgn0.y);
    SelBoxPaint();
}

void TPenImage::SelBoxMouseUp(plat::MouseButton, plat::ShiftState, int32_t x, int32_t y) {
    // Only a drag that began on the box moves the strokes.
    if (!Rgnf || !RgnPBox) return;
    Rgnf = false;
    SelBoxPlace(RgnPBox->Left() + x - Rgn0.x, RgnPBox->Top() + y - Rgn0.y);
    const int32_t dx = plat::Rnd((RgnPBox->Left() - Rgn1.x) / bai);
    const int32_t dy = plat::Rnd((RgnPBox->Top() - Rgn1.y) / bai);
    if (PenList) {
        PenList->SelectShift(dx, dy);
        // The move is a step of the history: undo gives the page as it was before it,
        // redo the move again.
        UdoSaveChange(*PenList);
    }
    ClearLayers();
    PenListPlay(false);
    plat::SetPointerHidden(false);
    if (OnStrokesMoved) OnStrokesMoved();
}
