// TPenImage: the page's layers loaded and erased, the view mapping and the display of the
// composite on the screen picture.

#include "platform/raster/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Display.h"
#include "pens/PenModel.h"
#include "pages/Whiteboard.h"
#include "platform/system/PlatformHelpers.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/Compose.h"
#include "surface/PenImage.h"
#include "surface/ReplayCheckpoint.h"
#include "surface/ViewMapping.h"

#include <algorithm>

using plat::Rect;

// The surface counts in the program's shared counter.
TPenImage::TPenImage(QWidget* owner) : plat::TImage(owner), TInkEngine(&PenCounter) {
    is256 = plat::IsPaletteDisplay();
    BackColor = 0;
    bai = 1.0;
    BitmapSet(0, 0);
    RgnBitmap.reset();
    // The selection box, hidden until something is selected; its handlers are the
    // surface's own.
    auto* box = new plat::TPaintBox(owner ? owner : this);
    box->OnMouseDown = [this](plat::MouseButton button, plat::ShiftState shift, int32_t x,
                              int32_t y) { SelBoxMouseDown(button, shift, x, y); };
    box->OnMouseMove = [this](plat::ShiftState shift, int32_t x, int32_t y) {
        SelBoxMouseMove(shift, x, y);
    };
    box->OnMouseUp = [this](plat::MouseButton button, plat::ShiftState shift, int32_t x,
                            int32_t y) { SelBoxMouseUp(button, shift, x, y); };
    RgnPBox = box;
    FIsPenDown = false;
    isErase = 0;
}

TPenImage::~TPenImage() {
    delete RgnPBox;
}

void TPenImage::BitmapLoad(const plat::Bitmap& pict, bool e) {
    BitmapSet(pict.Width(), pict.Height());
    plat::Canvas& canvas = BBitmap.GetCanvas();
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, sw, sh});
    canvas.Draw(0, 0, pict);
    if (e) BitmapInit();
}

void TPenImage::WBrdLoad(int32_t w, int32_t h) {
    BitmapSet(w, h);
    BoardPaint(BBitmap, sw, sh);
    BitmapInit();
}

void TPenImage::BitmapInit() {
    // A new page: a selection shown on the page before ends, its strokes staying where
    // its last drop left them, unmarked, so that no box stays over the new page.
    if (PenList && PenList->Selected) PenList->SelectNone();
    SelBoxHide();
    MouseF = 0;
    px = 0;
    py = 0;
    bai = 1.0;
    BitmapErase(true);
}

void TPenImage::BitmapErase(bool isInit) {
    ShapeFinish(); // recorded whole before the list is cleared
    ClearLayers();
    if (PenColor == FUDE_COLOR) Counter() = 0;
    if (!isInit && PenList) {
        PenList->Clear();
        // Whatever the pen, the counter is what a replay of the empty list leaves, so that
        // the rainbow strokes written next equal their replay.
        Counter() = 0;
        SelBoxHide(); // a selection shown goes with the strokes
        UdoSave(*PenList);
    }
}

void TPenImage::LayersClearing() {
    ScreenOverlayDrop();
    ScreenMarksClear();
}

const plat::Bitmap& TPenImage::ShownPicture() {
    if (overlay_) return *overlay_;
    SettleComposite();
    return Bitmap;
}

namespace {

void CopyToScreen(plat::TImage& control, const plat::Bitmap& composite,
                  const surface::CopyPlan& plan) {
    if (plan.src.IsEmpty() || plan.dest.IsEmpty()) return;
    control.ScreenCanvas().StretchDraw(plan.dest, composite, plan.src);
    control.Invalidate(plan.dest);
}

} // namespace

void TPenImage::RefreshRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w) {
    const plat::Bitmap& shown = ShownPicture();
    const surface::CopyPlan plan =
        surface::RefreshPlan({px, py, bai}, x1, y1, x2, y2, w, shown.Width(), shown.Height());
    CopyToScreen(*this, shown, plan);
    if (!marks_.empty()) ScreenMarksDraw(plan.dest);
}

void TPenImage::BitmapDispAll() {
    plat::ProcessMessages();
    ScreenRedraw();
}

void TPenImage::ScreenRedraw() {
    const plat::Bitmap& shown = ShownPicture();
    const surface::FullRedrawPlan plan =
        surface::FullRedraw({px, py, bai}, isFixed, shown.Width(), shown.Height(),
                            Picture().Width(), Picture().Height());
    px = plan.view.px;
    py = plan.view.py;
    CopyToScreen(*this, shown, plan.copy);
    plat::Canvas& screen = ScreenCanvas();
    screen.pen = {BackColor, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    screen.brush = {BackColor, plat::BrushStyle::Solid};
    for (const Rect& margin : plan.margins) {
        screen.Rectangle(margin.left, margin.top, margin.right, margin.bottom);
        Invalidate(margin);
    }
    if (!marks_.empty()) ScreenMarksDraw(plan.copy.dest);
}

void TPenImage::BitmapDisp() {
    if (isFixed)
        BitmapDispAll();
    else
        BitmapDispCenter();
}

void TPenImage::BitmapDisp2() {
    BitmapDispAll();
}

void TPenImage::BitmapDispCenter() {
    if (sw <= 0) return;
    const surface::ViewState view = surface::FitView(sw, sh, Picture().Width(), Picture().Height());
    px = view.px;
    py = view.py;
    bai = view.bai;
    BitmapDispAll();
}

void TPenImage::BitmapToImage() {
    const plat::Bitmap& shown = ShownPicture();
    const Rect all{0, 0, Picture().Width(), Picture().Height()};
    if (sw > 0 && sh > 0 && !all.IsEmpty()) ScreenCanvas().StretchDraw(all, shown, {0, 0, sw, sh});
    if (!marks_.empty()) ScreenMarksDraw(all);
    InvalidateAll();
}

void TPenImage::BitmapFit() {
    const int32_t cw = Picture().Width();
    const int32_t ch = Picture().Height();
    if (sw <= 0 || sh <= 0 || cw <= 0 || ch <= 0) {
        InvalidateAll();
        return;
    }
    const surface::ViewState view = surface::FitView(sw, sh, cw, ch);
    px = view.px;
    py = view.py;
    bai = view.bai;
    ScreenRedraw();
    InvalidateAll();
    if (RgnImage) SelBoxFit();
}

plat::Point TPenImage::ScreenToPicture(int32_t x, int32_t y) const {
    return surface::ScreenToPicture({px, py, bai}, x, y);
}
