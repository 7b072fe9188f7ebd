// TPenImage: verdict marks of the stroke-order check. They are drawn onto the screen
// picture after the composite has been copied there, so the layers and the composite (and
// with them saved pictures and replay) never see them. A circle and a cross are as large
// and as bold as each other; a cross has its reason beside it in bold text with a white
// halo, as tall as the cross, so that it reads from the back of a classroom over ink and
// template alike. Each mark stands beside its own stroke, off the ink.

#include "pens/PenModel.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Color.h"
#include "platform/text/FontResolve.h"
#include "platform/text/HaloText.h"
#include "surface/Compose.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr plat::Color kMarkRight = 0x00A000; // green
constexpr plat::Color kMarkWrong = 0x0000E0; // red (0x00BBGGRR)
// The sizes of a mark as drawn: 1.5 times each under classroom display (ClassroomScaleOf),
// so that one scale for the classroom display reaches them all.
struct TMarkSizes {
    // The circle's radius (the cross fills the same square) and the line width of both.
    int32_t radius, pen;
    // Without a path: the centre up and to the right of the stroke's first point, clear of
    // the start disc (about 13 pixels in radius for two digits, 1.5 times that with the mark).
    int32_t offsetX, offsetY;
    // The reason's text: its cell height (its glyphs stand about as tall as the circle) and
    // its halo.
    int32_t labelHeight, labelHalo;
    // Beside a path: the least gap between the path and the mark's box (half the widest
    // stroke-order ink and a little air), and the step of the gaps tried beyond it.
    int32_t pathGap, gapStep;

    explicit TMarkSizes(const TInkContext& ink)
        : radius(ClassroomScaleOf(17, ink)), pen(ClassroomScaleOf(7, ink)),
          offsetX(ClassroomScaleOf(40, ink)), offsetY(ClassroomScaleOf(-36, ink)),
          labelHeight(ClassroomScaleOf(44, ink)), labelHalo(ClassroomScaleOf(3, ink)),
          pathGap(ClassroomScaleOf(8, ink)), gapStep(ClassroomScaleOf(10, ink)) {}
};
// The gap between the cross and the text's box.
constexpr int32_t kLabelGap = 4;

// The interface's Gothic face for the reasons: a Mincho's thin horizontals vanish at a
// distance.
const QString& LabelFamily() {
    static const QString family = [] {
        const QString gothic = plat::InterfaceFamily();
        return gothic.isEmpty() ? plat::SansSerifFamily() : gothic;
    }();
    return family;
}

// What stands beside a cross: its reason, else the expected stroke ("3画目": a bare digit
// stands lower than the cross); nothing beside a circle.
QString LabelText(const TScreenMark& mark) {
    if (mark.right) return QString();
    return mark.reason.isEmpty() ? QStringLiteral("%1画目").arg(mark.number) : mark.reason;
}

plat::Size LabelSize(const TScreenMark& mark, const TMarkSizes& m) {
    return plat::MeasureHaloText(LabelFamily(), m.labelHeight, m.labelHalo, LabelText(mark));
}

} // namespace

namespace {

// The mark's box around its centre (0, 0).
plat::Rect MarkBox(const TScreenMark& mark, const TMarkSizes& m) {
    int32_t left = m.radius + m.pen, right = m.radius + m.pen;
    int32_t half = m.radius + m.pen;
    if (!mark.right) {
        // The label's measure is kept per text, so a refresh costs no text layout.
        const plat::Size label = LabelSize(mark, m);
        int32_t& side = mark.labelLeft ? left : right;
        side = std::max(side, m.radius + kLabelGap + label.cx);
        half = std::max(half, label.cy / 2 + 1);
    }
    return {-left, -half, right, half + 1};
}

plat::Rect Moved(const plat::Rect& r, plat::Point by) {
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

} // namespace

plat::Rect TPenImage::ScreenMarkRect(const TScreenMark& mark) const {
    const plat::Point c = surface::PictureToScreen({px, py, bai}, mark.at);
    return Moved(MarkBox(mark, TMarkSizes(Ink())), {c.x + mark.offset.x, c.y + mark.offset.y});
}

plat::Rect TPenImage::ScreenMarkRectAt(size_t i) const {
    const plat::Point c = surface::PictureToScreen({px, py, bai}, marks_[i].at);
    return Moved(markBoxes_[i], c);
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
        // The pen is centred on the outline: the circle reaches as far as the cross's arms.
        const int32_t r = m.radius - 1;
        canvas.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
    } else {
        // The arms' round ends reach about as far as the circle's line.
        const int32_t r = m.radius - 2;
        canvas.MoveTo(cx - r, cy - r);
        canvas.LineTo(cx + r, cy + r);
        canvas.MoveTo(cx + r, cy - r);
        canvas.LineTo(cx - r, cy + r);
        const plat::Size label = LabelSize(mark, m);
        const int32_t x =
            mark.labelLeft ? cx - m.radius - kLabelGap - label.cx : cx + m.radius + kLabelGap;
        LabelPaint(cell, mark, m, color, x, cy - label.cy / 2);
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
    const plat::Point at = surface::PictureToScreen({px, py, bai}, mark.at);
    const plat::Point c{at.x + mark.offset.x, at.y + mark.offset.y};
    plat::Bitmap cell(plat::PixelFormat::Rgb32);
    cell.SetSize(r.Width(), r.Height());
    plat::Canvas& canvas = cell.GetCanvas();
    canvas.brush = {kKey, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, r.Width(), r.Height()});
    MarkPaint(cell, mark, m, c.x - r.left, c.y - r.top);
    std::vector<MarkPixel> pixels; // row by row, as ScreenMarkDraw expects
    const uint32_t key = plat::ColorToPixel32(kKey);
    for (int32_t y = 0; y < cell.Height(); ++y)
        for (int32_t x = 0; x < cell.Width(); ++x)
            if (const uint32_t word = cell.Row32(y)[x]; word != key) pixels.push_back({x, y, word});
    return pixels;
}

void TPenImage::ScreenMarkDraw(size_t i, const plat::Rect& dest) {
    const plat::Rect r = ScreenMarkRectAt(i);
    plat::Bitmap& screen = Picture();
    const int32_t left = std::max(dest.left, 0);
    const int32_t top = std::max(dest.top, 0);
    const int32_t right = std::min(dest.right, screen.Width());
    const int32_t bottom = std::min(dest.bottom, screen.Height());
    // The pixels lie row by row (ScreenMarkPixels): only the rows inside dest are visited.
    const std::vector<MarkPixel>& pixels = markPixels_[i];
    auto p = std::lower_bound(pixels.begin(), pixels.end(), top - r.top,
                              [](const MarkPixel& q, int32_t row) { return q.y < row; });
    for (; p != pixels.end() && r.top + p->y < bottom; ++p) {
        const int32_t x = r.left + p->x;
        if (x >= left && x < right) screen.Row32(r.top + p->y)[x] = p->word;
    }
}

void TPenImage::ScreenMarksDraw(const plat::Rect& dest) {
    for (size_t i = 0; i < marks_.size(); ++i) {
        const plat::Rect r = ScreenMarkRectAt(i);
        if (r.right <= dest.left || r.left >= dest.right || r.bottom <= dest.top ||
            r.top >= dest.bottom)
            continue;
        ScreenMarkDraw(i, dest);
    }
}

void TPenImage::ScreenMarksClear() {
    marks_.clear();
    markPixels_.clear();
    markBoxes_.clear();
}

TPenImage::TUnder TPenImage::WhatIsUnder(const plat::Rect& r) const {
    TUnder under;
    if (PBitmap.Width() == 0 || PBitmap.Height() == 0) return under;
    const bool background =
        BBitmap.Width() == PBitmap.Width() && BBitmap.Height() == PBitmap.Height();
    const surface::ViewState view{px, py, bai};
    for (int32_t y = r.top; y < r.bottom; y += 2)
        for (int32_t x = r.left; x < r.right; x += 2) {
            const plat::Point p = surface::ScreenToPicture(view, x, y);
            if (p.x < 0 || p.y < 0 || p.x >= PBitmap.Width() || p.y >= PBitmap.Height()) continue;
            under.ink += (PBitmap.Row32(p.y)[p.x] & 0xFFFFFF) != surface::kNoInk;
            if (!background) continue;
            // Anything drawn on the page: the template's glyph, the model and its highlighted
            // stroke, guides. The darkest channel tells it from white paper.
            const uint32_t word = BBitmap.Row32(p.y)[p.x];
            const uint32_t low = std::min({word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF});
            under.drawn += low < 224;
        }
    return under;
}

namespace {

// A point of a polyline and its direction, at a given length along it.
struct TAlong {
    double x = 0, y = 0;   // the point
    double dx = 1, dy = 0; // unit direction there (along the whole polyline near it)
};

TAlong PointAlong(std::span<const plat::Point> path, double t) {
    std::vector<double> lengths{0};
    for (size_t i = 1; i < path.size(); ++i)
        lengths.push_back(lengths.back() +
                          std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y));
    const double total = lengths.back();
    const auto at = [&](double s) {
        s = std::clamp(s, 0.0, total);
        const size_t i = static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), s) -
                                             lengths.begin());
        if (i >= path.size()) return std::pair{double(path.back().x), double(path.back().y)};
        const double piece = lengths[i] - lengths[i - 1];
        const double u = piece > 0 ? (s - lengths[i - 1]) / piece : 0;
        return std::pair{path[i - 1].x + (path[i].x - path[i - 1].x) * u,
                         path[i - 1].y + (path[i].y - path[i - 1].y) * u};
    };
    TAlong a;
    std::tie(a.x, a.y) = at(total * t);
    // The direction over a tenth of the stroke either side: a wobble of the hand turns it
    // little.
    const double reach = std::max(total * 0.1, 3.0);
    const auto [x0, y0] = at(total * t - reach);
    const auto [x1, y1] = at(total * t + reach);
    if (const double d = std::hypot(x1 - x0, y1 - y0); d > 0) {
        a.dx = (x1 - x0) / d;
        a.dy = (y1 - y0) / d;
    }
    return a;
}

bool Meet(const plat::Rect& a, const plat::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void TPenImage::ScreenMarkPlace(TScreenMark& mark) {
    const TMarkSizes m(Ink());
    const surface::ViewState view{px, py, bai};
    const plat::Point at = surface::PictureToScreen(view, mark.at);
    std::vector<plat::Rect> others;
    for (const TScreenMark& other : marks_) others.push_back(ScreenMarkRect(other));
    const auto clear = [&](const plat::Rect& r) {
        return std::ranges::none_of(others, [&](const plat::Rect& o) { return Meet(r, o); });
    };

    if (!mark.path.empty()) {
        std::vector<plat::Point> path;
        for (const plat::Point p : mark.path) path.push_back(surface::PictureToScreen(view, p));
        const plat::Bitmap& screen = Picture();
        const plat::Rect inside{0, 0, screen.Width(), screen.Height()};
        // A way along the stroke first (its start is crowded with the discs of strokes that
        // begin there), then further along, then nearer either end; nearest the path first.
        // The side up and to the right first, where a cross's reason reads on.
        constexpr double kAlong[] = {0.35, 0.5, 0.2, 0.65, 0.8, 0.1, 0.95};
        constexpr int kGaps = 4;
        plat::Point best{};
        bool bestLeft = false;
        int64_t bestCost = -1;
        int64_t order = 0;
        for (int g = 0; g < kGaps; ++g) {
            const double gap = m.pathGap + g * m.gapStep;
            for (const double t : kAlong) {
                const TAlong a = PointAlong(path, t);
                double sides[2][2] = {{-a.dy, a.dx}, {a.dy, -a.dx}};
                if (sides[1][0] - sides[1][1] > sides[0][0] - sides[0][1])
                    std::swap(sides[0], sides[1]);
                for (const auto& n : sides) {
                    ++order;
                    // Left of its stroke, a cross has its reason on its left: the cross itself
                    // stays next to the stroke.
                    TScreenMark placed = mark;
                    placed.labelLeft = n[0] < -0.3;
                    const plat::Rect box = MarkBox(placed, m);
                    // The box's nearest edge gap away from the path: its centre as far out again
                    // as the box reaches back toward the path.
                    const double back = std::max(-n[0] * box.left, -n[0] * box.right) +
                                        std::max(-n[1] * box.top, -n[1] * box.bottom);
                    const plat::Point c{
                        static_cast<int32_t>(std::lround(a.x + n[0] * (gap + back))),
                        static_cast<int32_t>(std::lround(a.y + n[1] * (gap + back)))};
                    const plat::Rect r = Moved(box, c);
                    if (r.left < inside.left || r.top < inside.top || r.right > inside.right ||
                        r.bottom > inside.bottom || !clear(r))
                        continue;
                    // Ink under the mark weighs far more than anything else; what the page
                    // shows (the model's next stroke above all) more than a step down the
                    // order.
                    const TUnder under = WhatIsUnder(r);
                    const int64_t cost =
                        int64_t{under.ink} * 10000 + int64_t{under.drawn} * 4 + order;
                    if (bestCost < 0 || cost < bestCost) {
                        bestCost = cost;
                        best = {c.x - at.x, c.y - at.y};
                        bestLeft = placed.labelLeft;
                    }
                }
            }
        }
        if (bestCost >= 0) {
            mark.offset = best;
            mark.labelLeft = bestLeft;
            return;
        }
    }
    mark.labelLeft = false;
    const plat::Rect box = MarkBox(mark, m);
    // Strokes that start at one point (the middle of 木) would hide each other's marks:
    // the mark moves right until it is clear of the earlier ones.
    plat::Point offset{m.offsetX, m.offsetY};
    for (bool moved = true; moved;) {
        moved = false;
        const plat::Rect r = Moved(box, {at.x + offset.x, at.y + offset.y});
        for (const plat::Rect& o : others) {
            if (!Meet(r, o)) continue;
            offset.x += o.right - r.left;
            moved = true;
            break;
        }
    }
    mark.offset = offset;
}

void TPenImage::ScreenMarkAdd(const TScreenMark& added) {
    TScreenMark mark = added;
    ScreenMarkPlace(mark);
    marks_.push_back(mark);
    markPixels_.push_back(ScreenMarkPixels(mark));
    markBoxes_.push_back(Moved(MarkBox(mark, TMarkSizes(Ink())), mark.offset));
    const plat::Rect r = ScreenMarkRect(mark);
    ScreenMarkDraw(marks_.size() - 1, r);
    Invalidate(r);
}
