// TInkEngine: stroke-order numbers. The number of the stroke being drawn is the counter; a
// stroke-order stroke shows it in a disc at its start (and, with an end number, at its end),
// drawn into the colour layer and, at twice the size, into the coverage layer. With
// numbers on top the discs are kept in OrderDiscs and painted again over later ink that
// touches them, so the numbers of crossing strokes stay readable. A start disc that would
// overlap a disc before it moves to the nearest free spot (surface/DiscPlacement). Live
// drawing and replay both paint through the same drawing steps, so they agree pixel for
// pixel.

#include "platform/Rnd.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/EllipseStamp.h"
#include "platform/raster/PixelStamp.h"
#include "platform/raster/Pixels.h"
#include "pens/PenModel.h"
#include "strokes/PenList.h"
#include "surface/InkEngine.h"
#include "surface/PenImage.h"
#include "surface/PointerRules.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Squared distance from p to the segment a-b.
double SegmentDistance2(plat::Point p, plat::Point a, plat::Point b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(
            ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / len2,
            0.0, 1.0);
    const double ex = a.x + t * dx - p.x;
    const double ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Whether ink along a-b of half width halfW may reach the disc's pixels. The disc's
// outline is 3 wide around the radius; one pixel more for rounding.
bool DiscTouched(const TOrderDisc& disc, plat::Point a, plat::Point b, int32_t halfW) {
    const double reach = static_cast<double>(disc.r) + 2 + halfW + 1;
    return SegmentDistance2(disc.centre, a, b) <= reach * reach;
}

// The disc's circle as Canvas::Ellipse draws it with the target canvas's pen (3 wide, solid,
// copy) and brush, from spans kept per size: a disc is painted again whenever later ink
// crosses it, and working out its circle is most of the cost of painting it.
void DiscEllipse(plat::Bitmap& target, int32_t left, int32_t top, int32_t size) {
    static std::vector<plat::EllipseStamp> stamps;
    const plat::Canvas& canvas = target.GetCanvas();
    const int32_t penWidth = std::max(canvas.pen.width, 1);
    auto it = std::find_if(stamps.begin(), stamps.end(), [&](const plat::EllipseStamp& s) {
        return s.Width() == size && s.Height() == size && s.PenWidth() == penWidth;
    });
    if (it == stamps.end()) {
        if (stamps.size() >= 64) stamps.clear(); // a bound for pages of unusual numbers
        it = stamps.insert(stamps.end(), plat::EllipseStamp(size, size, penWidth));
    }
    const plat::BitmapView view = target.View();
    it->Draw(view, left, top, plat::PixelValueFor(view, canvas.pen.color),
             plat::PixelValueFor(view, canvas.brush.color), plat::SpanOp::Copy);
}

} // namespace

void TInkEngine::PenOrderAdd(int32_t r) {
    // A negative count (a word of fewer than two characters) keeps numbering on.
    if (r < 0) return;
    Counter() = r;
    if (PenList) PenList->AddRCount(r);
}

namespace {

// The digits' font cell in the colour layer (twice that in the coverage layer) before
// ClassroomScaleOf.
constexpr int32_t kDigitsHeight = 30;

// Pixels the digits are thickened by in the colour layer: bold under classroom display.
int32_t DigitsThickening(const TInkContext& ink) {
    return ink.classroom ? std::max(1, ClassroomScaleOf(kDigitsHeight, ink) / 20) : 0;
}

// text with its cell's top-left at (x, y), its strokes thickened by t pixels: drawn again
// at the other three corners of a (t + 1) square, the brush filling the cell only once.
// The digits' strokes are wider than t, so the four copies leave no gaps between them.
void DigitsOut(plat::Canvas& canvas, int32_t x, int32_t y, const QString& text, int32_t t) {
    const int32_t x0 = x - t / 2;
    const int32_t y0 = y - t / 2;
    canvas.TextOut(x0, y0, text);
    if (t <= 0) return;
    const plat::BrushStyle style = canvas.brush.style;
    canvas.brush.style = plat::BrushStyle::Clear;
    canvas.TextOut(x0 + t, y0, text);
    canvas.TextOut(x0, y0 + t, text);
    canvas.TextOut(x0 + t, y0 + t, text);
    canvas.brush.style = style;
}

// Paints the disc into the colour layer and, at twice the size, into the coverage layer,
// through their canvases (font heights as set on them), the digits in family thickened by
// bold pixels (twice that in the coverage layer).
void PaintDiscOn(plat::Bitmap& colourLayer, plat::Bitmap& coverageLayer, const TOrderDisc& disc,
                 const QString& family, int32_t bold) {
    const QString text = QString::number(disc.number);
    const int32_t x = disc.centre.x;
    const int32_t y = disc.centre.y;
    const int32_t r = disc.r;
    plat::Canvas& colour = colourLayer.GetCanvas();
    colour.font.family = family;
    const plat::Size extent = colour.TextExtent(text);
    const int32_t textX = x - extent.cx / 2;
    const int32_t textY = y - extent.cy / 2;

    colour.pen = {disc.line, 3, plat::PenStyle::Solid, plat::PenMode::Copy};
    colour.brush = {disc.fill, plat::BrushStyle::Solid};
    DiscEllipse(colourLayer, x - r, y - r, 2 * r);
    colour.font.color = disc.line;
    DigitsOut(colour, textX, textY, text, bold);
    colour.brush.style = plat::BrushStyle::Clear;

    // Coverage: the black parts of a disc are opaque, the light parts take the pen's
    // opacity. The pen stays 3 wide at the double resolution.
    const bool darkLine = disc.line == 0;
    const plat::Color opaque = plat::PaletteIndex(255);
    const plat::Color pen = plat::PaletteIndex(disc.alpha);
    plat::Canvas& coverage = coverageLayer.GetCanvas();
    coverage.font.family = colour.font.family;
    coverage.pen = {darkLine ? opaque : pen, 3, plat::PenStyle::Solid, plat::PenMode::Copy};
    coverage.brush = {darkLine ? pen : opaque, plat::BrushStyle::Solid};
    DiscEllipse(coverageLayer, 2 * (x - r), 2 * (y - r), 4 * r);
    coverage.font.color = darkLine ? opaque : pen;
    DigitsOut(coverage, 2 * textX, 2 * textY, text, 2 * bold);
    coverage.brush.style = plat::BrushStyle::Clear;
}

// The pixels a disc writes into both layers, kept per look (radius, number, colours,
// opacity, face, font heights and thickening): a disc is painted again whenever later ink crosses
// it. A disc's pixels do not depend on what lies beneath (the circle and the box under
// the digits are filled first), which the capture checks.
struct DiscLook {
    int32_t r, number, alpha, colourHeight, coverageHeight, bold;
    plat::Color fill, line;
    QString family;
    bool operator==(const DiscLook&) const = default;
};
struct DiscStamps {
    DiscLook look;
    int32_t half; // the scratch's centre, colour layer
    std::optional<plat::PixelStamp> colour, coverage;
};

const DiscStamps& DiscStampsFor(const DiscLook& look, const plat::Palette& coveragePalette) {
    static std::vector<DiscStamps> kept;
    for (const DiscStamps& s : kept)
        if (s.look == look) return s;
    if (kept.size() >= 64) kept.clear(); // a bound for pages of many different numbers
    // The disc reaches 2 pixels past its radius (its outline), its digits stay inside it:
    // a margin of 8 is room enough, and a scratch no larger keeps the capture quick.
    DiscStamps s{look, look.r + 8, std::nullopt, std::nullopt};
    const int32_t size = 2 * s.half + 1;
    const TOrderDisc disc{{s.half, s.half}, look.r, look.number, look.fill, look.line, look.alpha};
    // Each capture paints the disc into one scratch layer; the other is a small dummy.
    plat::Bitmap dummyColour(plat::PixelFormat::Rgb32), dummyCoverage(plat::PixelFormat::Indexed8);
    dummyColour.SetSize(1, 1);
    dummyCoverage.SetSize(1, 1);
    dummyColour.GetCanvas().font.height = look.colourHeight;
    dummyCoverage.GetCanvas().font.height = look.coverageHeight;
    s.colour = plat::PixelStamp::Capture(
        plat::PixelFormat::Rgb32, nullptr, size, size, [&](plat::Bitmap& b) {
            b.GetCanvas().font.height = look.colourHeight;
            PaintDiscOn(b, dummyCoverage, disc, look.family, look.bold);
        });
    s.coverage =
        plat::PixelStamp::Capture(plat::PixelFormat::Indexed8, &coveragePalette, 2 * size + 2,
                                  2 * size + 2, [&](plat::Bitmap& b) {
                                      b.GetCanvas().font.height = look.coverageHeight;
                                      PaintDiscOn(dummyColour, b, disc, look.family, look.bold);
                                  });
    kept.push_back(std::move(s));
    return kept.back();
}

} // namespace

void TInkEngine::PaintOrderDisc(const TOrderDisc& disc) {
    layersCleared_ = false;
    plat::Canvas& colour = PBitmap.GetCanvas();
    plat::Canvas& coverage = ABitmap.GetCanvas();
    const DiscLook look{disc.r,
                        disc.number,
                        disc.alpha,
                        colour.font.height,
                        coverage.font.height,
                        DigitsThickening(ink_),
                        disc.fill,
                        disc.line,
                        ink_.digitsFamily};
    if (!discStamps) {
        PaintDiscOn(PBitmap, ABitmap, disc, look.family, look.bold);
        return;
    }
    const DiscStamps& stamps = DiscStampsFor(look, ABitmap.GetPalette());
    if (!stamps.colour || !stamps.coverage) {
        PaintDiscOn(PBitmap, ABitmap, disc, look.family, look.bold);
        return;
    }
    const int32_t dx = disc.centre.x - stamps.half;
    const int32_t dy = disc.centre.y - stamps.half;
    stamps.colour->Draw(PBitmap.View(), dx, dy);
    stamps.coverage->Draw(ABitmap.View(), 2 * dx, 2 * dy);
    // The canvases are left as painting the disc leaves them.
    const bool darkLine = disc.line == 0;
    const plat::Color opaque = plat::PaletteIndex(255);
    const plat::Color pen = plat::PaletteIndex(disc.alpha);
    colour.font.family = look.family;
    colour.pen = {disc.line, 3, plat::PenStyle::Solid, plat::PenMode::Copy};
    colour.brush = {disc.fill, plat::BrushStyle::Clear};
    colour.font.color = disc.line;
    coverage.font.family = look.family;
    coverage.pen = {darkLine ? opaque : pen, 3, plat::PenStyle::Solid, plat::PenMode::Copy};
    coverage.brush = {darkLine ? pen : opaque, plat::BrushStyle::Clear};
    coverage.font.color = darkLine ? opaque : pen;
}

TComposeBox TInkEngine::DrawOrderNumber(int32_t x, int32_t y, plat::Color fillColor,
                                        plat::Color lineColor, bool keepClear) {
    plat::Canvas& colour = PBitmap.GetCanvas();
    colour.font.family = ink_.digitsFamily;
    // 1.5 times as large under classroom display, the disc with them.
    colour.font.height = ClassroomScaleOf(kDigitsHeight, ink_);
    ABitmap.GetCanvas().font.height = 2 * colour.font.height;
    const int32_t number = Counter();
    const plat::Size extent = colour.TextExtent(QString::number(number));
    const int32_t r = plat::Rnd(std::sqrt(static_cast<double>(extent.cx) * extent.cx +
                                          static_cast<double>(extent.cy) * extent.cy) /
                                2) +
                      2;
    // A start disc moves clear of the discs before it, so that no number hides another.
    const plat::Point start{x, y};
    if (keepClear) {
        const plat::Point at = surface::DiscCentreFor(PlacedDiscs, {x, y}, r, {0, 0, sw, sh});
        x = at.x;
        y = at.y;
    }
    PlacedDiscs.push_back({{x, y}, r});
    // The light parts take the opacity of the pen that draws the disc.
    TOrderDisc disc{{x, y}, r, number, fillColor, lineColor, InkAlphaGet(PenColor, PenAlpha, ink_)};
    // A disc moved off its start keeps a tie to it: a short leader from the start to the
    // disc, under the disc.
    const bool tied = DiscLeaderWanted(start, disc);
    if (tied) PaintDiscLeader(start, disc);
    PaintOrderDisc(disc);
    if (ink_.numbersOnTop) OrderDiscs.push_back(disc);

    // The segment is left on the disc's box, as live drawing and replay both leave it.
    xy0 = {x - r, y - r};
    xy1 = {x + r, y + r};
    if (!tied) return ComposeRect(ComposeBoxOf(xy0, xy1));
    const int32_t m = 3; // the leader's half width and a pixel
    const plat::Point corners[] = {xy0, xy1, {start.x - m, start.y - m}, {start.x + m, start.y + m}};
    return ComposeRect(ComposeBoxOf(corners));
}

bool TInkEngine::DiscLeaderWanted(plat::Point start, const TOrderDisc& disc) {
    // Only when the start shows beside the disc: a disc still over its start needs no tie.
    const double dx = static_cast<double>(disc.centre.x) - start.x;
    const double dy = static_cast<double>(disc.centre.y) - start.y;
    return dx * dx + dy * dy > static_cast<double>(disc.r + 2) * (disc.r + 2);
}

void TInkEngine::PaintDiscLeader(plat::Point start, const TOrderDisc& disc) {
    // In the disc's line colour, opaque where the line is dark, as the disc's outline is;
    // 2 pixels wide (3 under classroom display), twice that in the coverage layer.
    const int32_t width = ink_.classroom ? 3 : 2;
    const bool darkLine = disc.line == 0;
    plat::Canvas& colour = PBitmap.GetCanvas();
    plat::Canvas& coverage = ABitmap.GetCanvas();
    const plat::Pen colourPen = colour.pen;
    const plat::Pen coveragePen = coverage.pen;
    // It begins past the last disc on its way, so that it crosses no other number.
    const double dx = static_cast<double>(disc.centre.x) - start.x;
    const double dy = static_cast<double>(disc.centre.y) - start.y;
    const double length = std::hypot(dx, dy);
    double from = 0;
    for (double t = 0; t < length - disc.r; t += 1) {
        const plat::Point p{start.x + plat::Rnd(dx * t / length), start.y + plat::Rnd(dy * t / length)};
        for (const surface::PlacedDisc& other : PlacedDiscs) {
            if (other.centre == disc.centre && other.r == disc.r) continue;
            const double ox = static_cast<double>(p.x) - other.centre.x;
            const double oy = static_cast<double>(p.y) - other.centre.y;
            const double reach = other.r + 2 + width;
            if (ox * ox + oy * oy <= reach * reach) from = t + 1;
        }
    }
    if (from >= length - disc.r) return;
    const plat::Point begin{start.x + plat::Rnd(dx * from / length),
                            start.y + plat::Rnd(dy * from / length)};
    colour.pen = {disc.line, width, plat::PenStyle::Solid, plat::PenMode::Copy};
    const plat::Point ends[] = {begin, disc.centre};
    colour.Polyline(ends);
    coverage.pen = {plat::PaletteIndex(darkLine ? 255 : disc.alpha), 2 * width,
                    plat::PenStyle::Solid, plat::PenMode::Copy};
    const plat::Point doubled[] = {{2 * begin.x, 2 * begin.y},
                                   {2 * disc.centre.x, 2 * disc.centre.y}};
    coverage.Polyline(doubled);
    colour.pen = colourPen;
    coverage.pen = coveragePen;
    layersCleared_ = false;
}

void TInkEngine::OrderDiscsRaise(plat::Point a, plat::Point b, int32_t halfW, bool erasing) {
    // A disc the eraser touched no longer keeps later discs away.
    if (erasing)
        std::erase_if(PlacedDiscs, [&](const surface::PlacedDisc& d) {
            return DiscTouched({d.centre, d.r}, a, b, halfW);
        });
    if (OrderDiscs.empty() || !ink_.numbersOnTop) return;
    if (erasing) {
        // Discs raised by earlier ink are painted before the eraser forgets any.
        DiscRaisesFlush();
        std::erase_if(OrderDiscs,
                      [&](const TOrderDisc& disc) { return DiscTouched(disc, a, b, halfW); });
        return;
    }
    if (discRaisesDeferred_) {
        pendingInk_.push_back({a, b, halfW});
        return;
    }
    RepaintDiscs([&](const TOrderDisc& disc) { return DiscTouched(disc, a, b, halfW); });
}

void TInkEngine::DiscRaisesFlush() {
    if (pendingInk_.empty()) return;
    // The box of all the noted segments, widened by the widest half width, rules out
    // most discs before any distance is measured.
    int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN, halfW = 0;
    for (const InkSegment& s : pendingInk_) {
        x1 = std::min({x1, s.a.x, s.b.x});
        x2 = std::max({x2, s.a.x, s.b.x});
        y1 = std::min({y1, s.a.y, s.b.y});
        y2 = std::max({y2, s.a.y, s.b.y});
        halfW = std::max(halfW, s.halfW);
    }
    RepaintDiscs([&](const TOrderDisc& disc) {
        const int64_t reach = int64_t{disc.r} + 2 + halfW + 2;
        if (disc.centre.x + reach < x1 || disc.centre.x - reach > x2 ||
            disc.centre.y + reach < y1 || disc.centre.y - reach > y2)
            return false;
        for (const InkSegment& s : pendingInk_)
            if (DiscTouched(disc, s.a, s.b, s.halfW)) return true;
        return false;
    });
    pendingInk_.clear();
}

void TInkEngine::OrderDiscsRaiseBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (OrderDiscs.empty() || !ink_.numbersOnTop) return;
    DiscRaisesFlush();
    RepaintDiscs([&](const TOrderDisc& disc) {
        const int32_t reach = disc.r + 3;
        return disc.centre.x + reach >= x1 && disc.centre.x - reach <= x2 &&
               disc.centre.y + reach >= y1 && disc.centre.y - reach <= y2;
    });
}

void TInkEngine::RepaintDiscs(const std::function<bool(const TOrderDisc&)>& touched) {
    // Painting a disc again gives exactly its own pixels, so only what the ink changed
    // changes back. A disc painted again covers part of any later disc it overlaps, so
    // those are painted again after it, in drawing order: the later disc stays above.
    const plat::Pen colourPen = PBitmap.GetCanvas().pen;
    const plat::Pen coveragePen = ABitmap.GetCanvas().pen;
    std::vector<size_t> painted;
    bool flushed = false;
    for (size_t i = 0; i < OrderDiscs.size(); ++i) {
        const TOrderDisc& disc = OrderDiscs[i];
        bool repaint = touched(disc);
        for (size_t j = 0; !repaint && j < painted.size(); ++j) {
            const TOrderDisc& below = OrderDiscs[painted[j]];
            const double reach = static_cast<double>(disc.r) + below.r + 4;
            const double dx = static_cast<double>(disc.centre.x) - below.centre.x;
            const double dy = static_cast<double>(disc.centre.y) - below.centre.y;
            repaint = dx * dx + dy * dy <= reach * reach;
        }
        if (!repaint) continue;
        if (!flushed) {
            // A replay holds a stroke's segments back; the disc goes over them, as it
            // does over the segments drawn one by one live.
            InkBatchesFlush();
            flushed = true;
        }
        PaintOrderDisc(disc);
        painted.push_back(i);
        // Live, the disc may reach beyond the box the ink's own step composes.
        if (!composeDeferred_)
            BoxChanged(ComposeRect(ComposeBoxOf({disc.centre.x - disc.r, disc.centre.y - disc.r},
                                                {disc.centre.x + disc.r, disc.centre.y + disc.r})));
    }
    PBitmap.GetCanvas().pen = colourPen;
    ABitmap.GetCanvas().pen = coveragePen;
}

void TPenImage::StrokeOrderPenChoose() {
    DPenSet(FUDE_PEN);
    SetMMode(kModePen, true);
    PL_UP = PE_UP_ORDER;
    // The stroke-order pen writes characters stroke by stroke: freehand.
    ShapeChoose(surface::kGesturePen);
    Counter() = 0;
    if (PenList != nullptr) PenList->AddRCount(0);
}
