// TPenImage: the screen overlay, a picture of the page's size that the screen picture
// shows in place of the composite. Drawing on it changes what is seen and nothing else:
// the layers, the composite, the stroke list and saved pictures stay as they are.

#include "platform/raster/Canvas.h"
#include "surface/PenImage.h"

#include <utility>

plat::Bitmap* TPenImage::ScreenOverlayBegin(std::function<void()> onEnd) {
    ScreenOverlayEnd();
    const plat::Bitmap& composite = Composite();
    if (composite.Width() <= 0 || composite.Height() <= 0) return nullptr;
    overlay_ = std::make_unique<plat::Bitmap>(plat::PixelFormat::Rgb32);
    overlay_->SetSize(composite.Width(), composite.Height());
    overlay_->GetCanvas().Draw(0, 0, composite);
    overlayOnEnd_ = std::move(onEnd);
    return overlay_.get();
}

void TPenImage::ScreenOverlayShow(const plat::Rect& r) {
    if (!overlay_ || r.IsEmpty()) return;
    RefreshRect(r.left, r.top, r.right, r.bottom, 0);
}

void TPenImage::ScreenOverlayEnd() {
    if (!overlay_) return;
    overlay_.reset();
    overlayOnEnd_ = nullptr;
    ScreenRedraw();
}

void TPenImage::ScreenOverlayDrop() {
    if (!overlay_) return;
    std::function<void()> onEnd = std::move(overlayOnEnd_);
    ScreenOverlayEnd();
    if (onEnd) onEnd();
}
