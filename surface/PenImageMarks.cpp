// TPenImage: verdict marks of the stroke-order check. They are drawn onto the screen
// picture after the composite has been copied there, so the layers and the composite (and
// with them saved pictures and replay) never see them.

#include "platform/raster/Canvas.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QString>
#include <algorithm>

namespace {

constexpr plat::Color kMarkRight = 0x00A000; // green
constexpr plat::Color kMarkWrong = 0x0000E0; // red (0x00BBGGRR)
constexpr int32_t kMarkRadius = 12;
constexpr int32_t kMarkPen = 3;
constexpr int32_t kNumberHeight = 26;
// The mark's centre lies up and to the right of the stroke's first point, clear of the
// start disc (about 13 pixels in radius for two digits).
constexpr int32_t kOffsetX = 30;
constexpr int32_t kOffsetY = -28;

QString NumberText(const TScreenMark& mark) {
    return mark.right ? QString() : QString::number(mark.number);
}

} // namespace

plat::Rect TPenImage::ScreenMarkRect(const TScreenMark& mark) const {
    const plat::Point c = surface::PictureToScreen({px, py, bai}, mark.at);
    const int32_t cx = c.x + kOffsetX + mark.shift;
    const int32_t cy = c.y + kOffsetY;
    // A cross has its number at its right: room for three digits, not measured, so that a
    // refresh costs no text layout.
    const int32_t right =
        mark.right ? cx + kMarkRadius + kMarkPen : cx + kMarkRadius + 2 + 2 * kNumberHeight;
    return {cx - kMarkRadius - kMarkPen, cy - std::max(kMarkRadius + kMarkPen, kNumberHeight / 2),
            right, cy + std::max(kMarkRadius + kMarkPen, kNumberHeight / 2) + 1};
}

void TPenImage::ScreenMarkDraw(const TScreenMark& mark) {
    const plat::Point c = surface::PictureToScreen({px, py, bai}, mark.at);
    const int32_t cx = c.x + kOffsetX + mark.shift;
    const int32_t cy = c.y + kOffsetY;
    plat::Canvas& screen = ScreenCanvas();
    const plat::Color color = mark.right ? kMarkRight : kMarkWrong;
    screen.pen = {color, kMarkPen, plat::PenStyle::Solid, plat::PenMode::Copy};
    screen.brush = {0xFFFFFF, plat::BrushStyle::Clear};
    if (mark.right) {
        screen.Ellipse(cx - kMarkRadius, cy - kMarkRadius, cx + kMarkRadius + 1,
                       cy + kMarkRadius + 1);
    } else {
        const int32_t r = kMarkRadius - 2;
        screen.MoveTo(cx - r, cy - r);
        screen.LineTo(cx + r, cy + r);
        screen.MoveTo(cx + r, cy - r);
        screen.LineTo(cx - r, cy + r);
        screen.font.family.clear();
        screen.font.height = kNumberHeight;
        screen.font.color = color;
        screen.TextOut(cx + kMarkRadius + 2, cy - kNumberHeight / 2, NumberText(mark));
    }
}

void TPenImage::ScreenMarksDraw(const plat::Rect& dest) {
    for (const TScreenMark& mark : marks_) {
        const plat::Rect r = ScreenMarkRect(mark);
        if (r.right <= dest.left || r.left >= dest.right || r.bottom <= dest.top ||
            r.top >= dest.bottom)
            continue;
        ScreenMarkDraw(mark);
    }
}

namespace {

bool Meet(const plat::Rect& a, const plat::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void TPenImage::ScreenMarkAdd(const TScreenMark& added) {
    // Strokes that start at one point (the middle of 木) would hide each other's marks:
    // a new mark moves right until it is clear of the earlier ones.
    TScreenMark mark = added;
    for (bool moved = true; moved;) {
        moved = false;
        const plat::Rect r = ScreenMarkRect(mark);
        for (const TScreenMark& other : marks_) {
            const plat::Rect o = ScreenMarkRect(other);
            if (!Meet(r, o)) continue;
            mark.shift += o.right - r.left;
            moved = true;
            break;
        }
    }
    marks_.push_back(mark);
    ScreenMarkDraw(mark);
    Invalidate(ScreenMarkRect(mark));
}
