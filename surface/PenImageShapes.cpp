// TPenImage: shape gestures. A press in pen mode with modifier keys starts a straight
// line, a rectangle, a circle (an arc once Ctrl and Alt are no longer both held) or an
// ellipse; a press without them starts the shape chosen on the tool bar, if any, the
// same way. While the pointer moves, an XOR outline on the screen image follows it; at
// the release the outline is removed and the shape is drawn into the layers piece by
// piece, each piece composed and shown at once, and recorded as an ordinary stroke.
//
// The commits draw exactly what replay draws for the points they record (a dot for the
// first point, a segment to every further point), so a replayed shape equals the live one.

#include "platform/Rnd.h"
#include "platform/raster/Canvas.h"
#include "pens/PenModel.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"
#include "surface/PointerRules.h"
#include "surface/ShapeGeometry.h"
#include "surface/ViewMapping.h"

#include <algorithm>
#include <cmath>

using plat::Point;

namespace {

constexpr plat::Color kPreviewColor = 0x888888;
constexpr int32_t kRadiusMark = 5; // radius of the small circle marking a circle's radius point

bool IsRainbow(int32_t color) {
    return (static_cast<uint32_t>(color) & 0x08FFFFFFu) == static_cast<uint32_t>(RAINBOW);
}

} // namespace

double TPenImage::ArcAngle(Point a, Point b) {
    return surface::ArcAngle(a, b);
}

// --- previews ---

namespace {

// Sets up the screen canvas for a preview and puts its pen and brush back afterwards.
class PreviewPen {
public:
    PreviewPen(plat::Canvas& canvas, int32_t width, plat::PenMode mode)
        : canvas_(canvas), pen_(canvas.pen), brush_(canvas.brush) {
        canvas.pen = {kPreviewColor, width, plat::PenStyle::Solid, mode};
        canvas.brush.style = plat::BrushStyle::Clear;
    }
    ~PreviewPen() {
        canvas_.pen = pen_;
        canvas_.pen.mode = plat::PenMode::Copy;
        canvas_.brush = brush_;
        canvas_.brush.style = plat::BrushStyle::Solid;
    }
    PreviewPen(const PreviewPen&) = delete;
    PreviewPen& operator=(const PreviewPen&) = delete;

private:
    plat::Canvas& canvas_;
    plat::Pen pen_;
    plat::Brush brush_;
};

plat::Rect Around(Point a, Point b, int32_t reach) {
    return {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach + 1,
            std::max(a.y, b.y) + reach + 1};
}

} // namespace

void TPenImage::PreviewLine(plat::PenMode mode) {
    const surface::ViewState view{px, py, bai};
    const Point s0 = surface::PictureToScreen(view, xy0);
    const Point s1 = surface::PictureToScreen(view, xy1);
    const int32_t width = plat::Rnd(PenWidth * bai);
    {
        PreviewPen pen(ScreenCanvas(), width, mode);
        ScreenCanvas().MoveTo(s0.x, s0.y);
        ScreenCanvas().LineTo(s1.x, s1.y);
    }
    Invalidate(Around(s0, s1, width / 2 + 2));
}

void TPenImage::PreviewRect() {
    const surface::ViewState view{px, py, bai};
    const Point s0 = surface::PictureToScreen(view, xy0);
    const Point s1 = surface::PictureToScreen(view, xy1);
    const int32_t width = plat::Rnd(PenWidth * bai);
    {
        PreviewPen pen(ScreenCanvas(), width, plat::PenMode::Xor);
        ScreenCanvas().Rectangle(s0.x, s0.y, s1.x, s1.y);
    }
    Invalidate(Around(s0, s1, width / 2 + 2));
}

void TPenImage::PreviewCircle() {
    const surface::ViewState view{px, py, bai};
    const Point s0 = surface::PictureToScreen(view, xy0);
    const Point s1 = surface::PictureToScreen(view, xy1);
    const int32_t width = plat::Rnd(PenWidth * bai);
    const int32_t r =
        plat::Rnd(std::hypot(static_cast<double>(s1.x) - s0.x, static_cast<double>(s1.y) - s0.y));
    {
        PreviewPen pen(ScreenCanvas(), width, plat::PenMode::Xor);
        ScreenCanvas().Ellipse(s0.x - r, s0.y - r, s0.x + r, s0.y + r);
        if (s1.x != s0.x && s1.y != s0.y)
            ScreenCanvas().Ellipse(s1.x - kRadiusMark, s1.y - kRadiusMark, s1.x + kRadiusMark,
                                   s1.y + kRadiusMark);
    }
    Invalidate(Around({s0.x - r, s0.y - r}, {s0.x + r, s0.y + r}, width / 2 + kRadiusMark + 2));
}

void TPenImage::PreviewArc() {
    const surface::ViewState view{px, py, bai};
    const Point s0 = surface::PictureToScreen(view, xy0);
    const Point s1 = surface::PictureToScreen(view, xy1);
    const Point s2 = surface::PictureToScreen(view, xy2);
    const int32_t width = plat::Rnd(PenWidth * bai);
    const int32_t r =
        plat::Rnd(std::hypot(static_cast<double>(s1.x) - s0.x, static_cast<double>(s1.y) - s0.y));
    {
        PreviewPen pen(ScreenCanvas(), width, plat::PenMode::Xor);
        ScreenCanvas().Arc(s0.x - r, s0.y - r, s0.x + r, s0.y + r, s1.x, s1.y, s2.x, s2.y);
    }
    Invalidate(Around({s0.x - r, s0.y - r}, {s0.x + r, s0.y + r}, width / 2 + 2));
}

void TPenImage::PreviewEllipse() {
    const surface::ViewState view{px, py, bai};
    const Point s0 = surface::PictureToScreen(view, xy0);
    const Point s1 = surface::PictureToScreen(view, xy1);
    const int32_t width = plat::Rnd(PenWidth * bai);
    {
        PreviewPen pen(ScreenCanvas(), width, plat::PenMode::Xor);
        ScreenCanvas().Ellipse(std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x),
                               std::max(s0.y, s1.y));
    }
    Invalidate(Around(s0, s1, width / 2 + 2));
}

void TPenImage::PreviewShape() {
    switch (MouseF) {
    case surface::kGestureLine:
        PreviewLine(plat::PenMode::Xor);
        break;
    case surface::kGestureRect:
        PreviewRect();
        break;
    case surface::kGestureCircle:
        PreviewCircle();
        break;
    case surface::kGestureArc:
        PreviewArc();
        break;
    case surface::kGestureEllipse:
        PreviewEllipse();
        break;
    default:
        return;
    }
    previewShown_ = !previewShown_;
}

// --- the gesture ---

void TPenImage::ShapeChoose(uint8_t gesture) {
    shapeChosen_ = surface::IsChoosableShape(gesture) ? gesture : surface::kGesturePen;
}

void TPenImage::ShapeGestureStart() {
    previewShown_ = false;
    // The line shows itself at once (a dot's worth); the other shapes wait for a move.
    if (MouseF == surface::kGestureLine) PreviewShape();
}

void TPenImage::ShapeGestureMove(int32_t x, int32_t y, plat::ShiftState shift) {
    // Remove the outline that is shown (none before the first move of most shapes), move
    // the point that follows the pointer, draw the outline again.
    if (previewShown_) PreviewShape();
    const Point p = ScreenToPicture(x, y);
    switch (MouseF) {
    case surface::kGestureCircle: {
        xy1 = p;
        const plat::ShiftState held = shift | BShift;
        if (!shapeByChoice_ && ((held & plat::ssCtrl) == 0 || (held & plat::ssAlt) == 0)) {
            // Ctrl and Alt no longer both held: the radius is fixed, the pointer now
            // chooses where the arc ends.
            MouseF = surface::kGestureArc;
            xy2 = xy1;
        }
        break;
    }
    case surface::kGestureArc:
        xy2 = p;
        break;
    case surface::kGestureEllipse:
        xy1 = p;
        if ((shift & plat::ssShift) != 0) xy1.x = xy1.y - xy0.y + xy0.x; // a square box
        break;
    default:
        xy1 = p;
        break;
    }
    PreviewShape();
}

void TPenImage::ShapeGestureEnd() {
    if (previewShown_) PreviewShape();
    switch (MouseF) {
    case surface::kGestureLine:
        ShapeLine();
        break;
    case surface::kGestureRect:
        ShapeRect();
        break;
    case surface::kGestureCircle:
    case surface::kGestureArc:
        ShapeArc();
        break;
    case surface::kGestureEllipse:
        ShapeEllipse();
        break;
    default:
        break;
    }
}

// --- commits ---

void TPenImage::ShapeDot(Point q, int32_t p) {
    xy0 = xy1 = q;
    DrawSegment(p);
    RefreshRect(ComposeRect(true));
}

void TPenImage::ShapeTo(Point q) {
    xy1 = q;
    DrawSegment(PressureFull);
    RefreshRect(ComposeRect(true));
    xy0 = xy1;
    if (PenList) PenList->AddXY(q.x, q.y, PressureFull);
}

void TPenImage::ShapeEdge(Point s, Point e) {
    if (!IsRainbow(PenColor)) {
        ShapeTo(e);
        return;
    }
    // A new colour every 10 pixels; the whole edge is composed and shown at once.
    DrawRainbowLine(s, e);
    const Point last = xy1; // the last point recorded (s when the edge is too short)
    xy0 = s;
    xy1 = e;
    RefreshRect(ComposeRect(true));
    xy0 = xy1 = last;
}

void TPenImage::ShapeHeader(Point q, int32_t p) {
    if (PenList) PenList->AddPenDn(q.x, q.y, p, PenColor, 0, MMode, PenWidth, PenAlpha);
    ShapeDot(q, p);
}

void TPenImage::ShapeLine() {
    const Point s = xy0;
    const Point e = xy1;
    // The header and first point (pressure 0) were recorded at the press.
    ShapeDot(s, 0);
    ShapeEdge(s, e);
    if (PenList) PenList->AddPenUp(PL_UP);
    xy0 = s;
    xy1 = e;
    RefreshRect(ComposeRect(true));
    // A line of the stroke-order pen ends with the numbered pen-up like a freehand stroke
    // and gets its discs at once, as replay draws them.
    ShowStrokeDiscs();
}

void TPenImage::ShapeRect() {
    const Point c0 = xy0;
    const Point corners[4] = {{xy1.x, xy0.y}, xy1, {xy0.x, xy1.y}, c0};
    ShapeDot(c0, 0); // the first point, recorded at the press
    ShapeTo(c0);
    Point from = c0;
    for (int32_t k = 0; k < 4; ++k) {
        ShapeEdge(from, corners[k]);
        // Each corner is recorded three times, the closing one twice.
        ShapeTo(corners[k]);
        if (k < 3) ShapeTo(corners[k]);
        from = corners[k];
    }
    if (PenList) PenList->AddPenUp(PE_UP);
}

void TPenImage::ShapeArc() {
    const Point end = MouseF == surface::kGestureArc ? xy2 : xy1;
    const std::vector<Point> points = surface::ArcPoints(xy0, xy1, end);
    ShapeHeader(points.front(), PressureFull);
    for (size_t i = 1; i < points.size(); ++i) ShapeTo(points[i]);
    if (PenList) PenList->AddPenUp(PE_UP);
}

void TPenImage::ShapeEllipse() {
    const std::vector<Point> points = surface::EllipsePoints(xy0, xy1);
    ShapeHeader(points.front(), PressureFull);
    for (size_t i = 1; i < points.size(); ++i) ShapeTo(points[i]);
    if (PenList) PenList->AddPenUp(PE_UP);
}
