// TPenImage: verdict marks of the stroke-order check. They are drawn onto the screen
// picture after the composite has been copied there, so the layers and the composite (and
// with them saved pictures and replay) never see them. A cross has its reason beside it in
// bold text with a white halo, as tall as the cross or taller, so that it reads from the
// back of a classroom over ink and template alike.

#include "platform/raster/Canvas.h"
#include "platform/raster/Color.h"
#include "platform/text/FontResolve.h"
#include "platform/text/HaloText.h"
#include "pens/PenModel.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QString>
#include <algorithm>

namespace {

constexpr plat::Color kMarkRight = 0x00A000; // green
constexpr plat::Color kMarkWrong = 0x0000E0; // red (0x00BBGGRR)
// The sizes of a mark as drawn: 1.5 times each under classroom display (ClassroomScaleOf),
// so that one scale for the classroom display reaches them all.
struct TMarkSizes {
    int32_t radius, pen;
    // The mark's centre lies up and to the right of the stroke's first point, clear of the
    // start disc (about 13 pixels in radius for two digits, 1.5 times that with the mark).
    int32_t offsetX, offsetY;
    // The reason's text: its cell height (its glyphs stand about as tall as the cross's
    // circle) and its halo.
    int32_t labelHeight, labelHalo;

    explicit TMarkSizes(const TInkContext& ink)
        : radius(ClassroomScaleOf(12, ink)), pen(ClassroomScaleOf(3, ink)),
          offsetX(ClassroomScaleOf(30, ink)), offsetY(ClassroomScaleOf(-28, ink)),
          labelHeight(ClassroomScaleOf(34, ink)), labelHalo(ClassroomScaleOf(3, ink)) {}
};
// The gap between the cross and the text's box.
constexpr int32_t kLabelGap = 2;

// The interface's Gothic face for the reasons: a Mincho's thin horizontals vanish at a
// distance.
const QString& LabelFamily() {
    static const QString family = [] {
        const QString gothic = plat::InterfaceFamily();
        return gothic.isEmpty() ? plat::SansSerifFamily() : gothic;
    }();
    return family;
}

// What stands beside a cross: its reason, else the expected number; nothing beside a
// circle.
QString LabelText(const TScreenMark& mark) {
    if (mark.right) return QString();
    return mark.reason.isEmpty() ? QString::number(mark.number) : mark.reason;
}

plat::Size LabelSize(const TScreenMark& mark, const TMarkSizes& m) {
    return plat::MeasureHaloText(LabelFamily(), m.labelHeight, m.labelHalo, LabelText(mark));
}

} // namespace

plat::Rect TPenImage::ScreenMarkRect(const TScreenMark& mark) const {
    const TMarkSizes m(Ink());
    const plat::Point c = surface::PictureToScreen({px, py, bai}, mark.at);
    const int32_t cx = c.x + m.offsetX + mark.shift;
    const int32_t cy = c.y + m.offsetY;
    int32_t right = cx + m.radius + m.pen;
    int32_t half = m.radius + m.pen;
    if (!mark.right) {
        // The label's measure is kept per text, so a refresh costs no text layout.
        const plat::Size label = LabelSize(mark, m);
        right = std::max(right, cx + m.radius + kLabelGap + label.cx);
        half = std::max(half, label.cy / 2 + 1);
    }
    return {cx - m.radius - m.pen, cy - half, right, cy + half + 1};
}

namespace {

// Paints the label's halo white and its glyphs in color over it, its box's top left at
// (x, y) of canvas's bitmap.
void LabelPaint(plat::Bitmap& cell, const TScreenMark& mark, const TMarkSizes& m, plat::Color color,
                int32_t x, int32_t y) {
    const plat::HaloTextMask label =
        plat::RenderHaloText(LabelFamily(), m.labelHeight, m.labelHalo, LabelText(mark));
    const uint32_t ink = plat::ColorToPixel32(color);
    for (int32_t ly = 0; ly < label.height; ++ly) {
        const int32_t py = y + ly;
        if (py < 0 || py >= cell.Height()) continue;
        uint32_t* row = cell.Row32(py);
        for (int32_t lx = 0; lx < label.width; ++lx) {
            const int32_t px = x + lx;
            if (px < 0 || px >= cell.Width()) continue;
            const uint32_t a = label.Ink(lx, ly);
            if (a == 0 && label.Halo(lx, ly) < 128) continue;
            // The glyphs' edges blend into the white halo beneath them.
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t s = (ink >> shift) & 0xFF;
                out |= ((255 * (255 - a) + s * a + 127) / 255) << shift;
            }
            row[px] = out;
        }
    }
}

// Paints mark centred on (cx, cy).
void MarkPaint(plat::Bitmap& cell, const TScreenMark& mark, const TMarkSizes& m, int32_t cx,
               int32_t cy) {
    plat::Canvas& canvas = cell.GetCanvas();
    const plat::Color color = mark.right ? kMarkRight : kMarkWrong;
    canvas.pen = {color, m.pen, plat::PenStyle::Solid, plat::PenMode::Copy};
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Clear};
    if (mark.right) {
        canvas.Ellipse(cx - m.radius, cy - m.radius, cx + m.radius + 1, cy + m.radius + 1);
    } else {
        const int32_t r = m.radius - 2;
        canvas.MoveTo(cx - r, cy - r);
        canvas.LineTo(cx + r, cy + r);
        canvas.MoveTo(cx + r, cy - r);
        canvas.LineTo(cx - r, cy + r);
        const plat::Size label = LabelSize(mark, m);
        LabelPaint(cell, mark, m, color, cx + m.radius + kLabelGap, cy - label.cy / 2);
    }
}

// A colour no mark uses: the pixels left in it are not part of the mark.
constexpr plat::Color kKey = 0x030201;

} // namespace

std::vector<TPenImage::MarkPixel> TPenImage::ScreenMarkPixels(const TScreenMark& mark) const {
    // Painted once into a small picture of its own; the pixels it covers are kept, relative
    // to the mark's box, so that a refresh only writes them back (no text layout per move).
    const TMarkSizes m(Ink());
    const plat::Rect r = ScreenMarkRect(mark);
    const plat::Point c = surface::PictureToScreen({px, py, bai}, mark.at);
    plat::Bitmap cell(plat::PixelFormat::Rgb32);
    cell.SetSize(r.Width(), r.Height());
    plat::Canvas& canvas = cell.GetCanvas();
    canvas.brush = {kKey, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, r.Width(), r.Height()});
    MarkPaint(cell, mark, m, c.x + m.offsetX + mark.shift - r.left, c.y + m.offsetY - r.top);
    std::vector<MarkPixel> pixels;
    const uint32_t key = plat::ColorToPixel32(kKey);
    for (int32_t y = 0; y < cell.Height(); ++y)
        for (int32_t x = 0; x < cell.Width(); ++x)
            if (const uint32_t word = cell.Row32(y)[x]; word != key) pixels.push_back({x, y, word});
    return pixels;
}

void TPenImage::ScreenMarkDraw(size_t i, const plat::Rect& dest) {
    const plat::Rect r = ScreenMarkRect(marks_[i]);
    plat::Bitmap& screen = Picture();
    const int32_t left = std::max(dest.left, 0);
    const int32_t top = std::max(dest.top, 0);
    const int32_t right = std::min(dest.right, screen.Width());
    const int32_t bottom = std::min(dest.bottom, screen.Height());
    for (const MarkPixel& p : markPixels_[i]) {
        const int32_t x = r.left + p.x;
        const int32_t y = r.top + p.y;
        if (x >= left && x < right && y >= top && y < bottom) screen.Row32(y)[x] = p.word;
    }
}

void TPenImage::ScreenMarksDraw(const plat::Rect& dest) {
    for (size_t i = 0; i < marks_.size(); ++i) {
        const plat::Rect r = ScreenMarkRect(marks_[i]);
        if (r.right <= dest.left || r.left >= dest.right || r.bottom <= dest.top ||
            r.top >= dest.bottom)
            continue;
        ScreenMarkDraw(i, dest);
    }
}

void TPenImage::ScreenMarksClear() {
    marks_.clear();
    markPixels_.clear();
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
    markPixels_.push_back(ScreenMarkPixels(mark));
    const plat::Rect r = ScreenMarkRect(mark);
    ScreenMarkDraw(marks_.size() - 1, r);
    Invalidate(r);
}
