// TInkEngine: construction, the ink context, the layers and their composition.

#include "surface/InkEngine.h"

#include "platform/raster/Canvas.h"
#include "platform/text/FontResolve.h"
#include "strokes/PenList.h"
#include "surface/Compose.h"
#include "surface/ReplayCheckpoint.h"

#include <algorithm>

// Orders the corners and leaves the margin 0: points (5,9) and (2,3) give x 2..5, y 3..9.
TComposeBox ComposeBoxOf(plat::Point a, plat::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), 0};
}

TComposeBox ComposeBoxOf(std::span<const plat::Point> points) {
    TComposeBox box;
    // An empty run gives the all-zero box.
    if (points.empty()) return box;
    box.x1 = box.x2 = points.front().x;
    box.y1 = box.y2 = points.front().y;
    for (const plat::Point& p : points) {
        box.x1 = std::min(box.x1, p.x);
        box.x2 = std::max(box.x2, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.y2 = std::max(box.y2, p.y);
    }
    return box;
}

// Without a shared counter the engine counts in ownCounter_.
TInkEngine::TInkEngine(int32_t* sharedCounter) {
    if (sharedCounter) counter_ = sharedCounter;
    ink_.digitsFamily = plat::SansSerifFamily();
    PBitmap.GetCanvas().font.height = 30;
    ABitmap.SetPalette(plat::GreyPalette());
    ABitmap.GetCanvas().font.height = 60;
    // Inside the constructor the virtual calls in BitmapSet reach TInkEngine's own empty hooks,
    // not an owner's overrides.
    BitmapSet(0, 0);
    PL_UP = PE_UP;
}

TInkEngine::~TInkEngine() = default;

void TInkEngine::InkContextSet(const TInkContext& ink) {
    // The digits' face survives the copy of the incoming context.
    const QString family = ink_.digitsFamily;
    ink_ = ink;
    ink_.digitsFamily = family;
}

TInkContext TInkEngine::InkContext() const {
    TInkContext ink = ink_;
    // The size and depth come from the engine, whatever the stored context holds.
    ink.sw = sw;
    ink.sh = sh;
    ink.is256 = is256;
    return ink;
}

void TInkEngine::BitmapSet(int32_t x, int32_t y) {
    GestureFinish(); // into the page it was started on
    CompositeChanging();
    // Negative sizes become 0; coverage is 2x+2 by 2y+2, so 100 x 50 gives 202 x 102.
    x = std::max(x, 0);
    y = std::max(y, 0);
    sw = x;
    sh = y;
    Bitmap.SetSize(x, y);
    PBitmap.SetSize(x, y);
    BBitmap.SetSize(x, y);
    ABitmap.SetSize(2 * x + 2, 2 * y + 2);
}

void TInkEngine::ClearLayers() {
    LayersClearing();
    OrderDiscs.clear();
    PlacedDiscs.clear();
    plat::Canvas& coverage = ABitmap.GetCanvas();
    // Coverage index 0 and colour kNoInk mean no ink; the composite is only marked as owed, not
    // redrawn here.
    coverage.pen = {plat::PaletteIndex(0), 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    coverage.brush = {plat::PaletteIndex(0), plat::BrushStyle::Solid};
    coverage.Rectangle(0, 0, 2 * sw + 2, 2 * sh + 2);

    plat::Canvas& colour = PBitmap.GetCanvas();
    colour.pen = {surface::kNoInk, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    colour.brush = {surface::kNoInk, plat::BrushStyle::Solid};
    colour.Rectangle(0, 0, sw, sh);

    compositeOwed_ = true;
    layersCleared_ = true;
    liveExact_ = false; // until the replay that follows
}

void TInkEngine::SettleComposite() {
    if (!compositeOwed_) return;
    // Copies the background into the composite, which is correct right after the layers were
    // cleared.
    Bitmap.GetCanvas().Draw(0, 0, BBitmap);
    compositeOwed_ = false;
}

const plat::Bitmap& TInkEngine::Composite() {
    SettleComposite();
    return Bitmap;
}

TComposeBox TInkEngine::ComposeRect(const TComposeBox& extent) {
    CompositeChanging();
    TComposeBox box = extent;
    // Example: PenWidth 10 gives a margin of 8.
    const int32_t w = PenWidth / 2 + 3;
    box.w = w;
    const int32_t width = Bitmap.Width();
    const int32_t height = Bitmap.Height();
    // Keeps the extent between w and size - w: width 100, w 8, x1 -5 and x2 120 become 8 and 92,
    // which makes the pixel box 0..99.
    box.x1 = std::min(std::max(box.x1, w), width - w);
    box.x2 = std::max(std::min(box.x2, width - w), w);
    box.y1 = std::min(std::max(box.y1, w), height - w);
    box.y2 = std::max(std::min(box.y2, height - w), w);

    // In pictures smaller than twice the margin the box is limited to the picture.
    surface::PixelBox pixels{std::max(box.x1 - w, 0), std::max(box.y1 - w, 0),
                             std::min(box.x2 + w - 1, width - 1),
                             std::min(box.y2 + w - 1, height - 1)};
    // During a replay composing waits for its final ComposeAll; an empty pixel box composes
    // nothing.
    if (!composeDeferred_ && pixels.x1 <= pixels.x2 && pixels.y1 <= pixels.y2) {
        // A box over the whole picture writes every pixel of the composite.
        if (pixels.x1 == 0 && pixels.y1 == 0 && pixels.x2 == width - 1 && pixels.y2 == height - 1)
            compositeOwed_ = false;
        else
            SettleComposite();
        surface::ComposeBox({BBitmap.View(), PBitmap.View(), ABitmap.View(), Bitmap.View()}, pixels,
                            is256);
    }
    return box;
}

void TInkEngine::ComposeAll() {
    // After clamping, the box (0,0)-(sw,sh) always gives pixels 0..sw-1 by 0..sh-1, the whole
    // picture.
    ComposeRect(ComposeBoxOf({0, 0}, {sw, sh}));
}
