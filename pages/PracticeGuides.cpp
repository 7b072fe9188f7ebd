#include "pages/PracticeGuides.h"

#include <algorithm>
#include <numeric>

std::vector<TGuideSquare> GuideSquares(int32_t left, const std::vector<int32_t>& rightEdges,
                                       int32_t top, int32_t lineHeight) {
    std::vector<TGuideSquare> squares;
    int32_t x = left;
    for (const int32_t right : rightEdges) {
        const int32_t side = right - x;
        if (side > 0) squares.push_back({x, top + (lineHeight - side) / 2, side});
        x = std::max(x, right);
    }
    return squares;
}

namespace {

void CrossPaint(plat::Canvas& canvas, const TGuideSquare& s) {
    const int32_t cx = s.left + s.side / 2;
    const int32_t cy = s.top + s.side / 2;
    canvas.MoveTo(cx, s.top);
    canvas.LineTo(cx, s.top + s.side);
    canvas.MoveTo(s.left, cy);
    canvas.LineTo(s.left + s.side, cy);
}

} // namespace

void GuidesPaint(plat::Canvas& canvas, const std::vector<TGuideSquare>& squares) {
    const plat::Pen saved = canvas.pen;
    const plat::Brush savedBrush = canvas.brush;
    canvas.brush.style = plat::BrushStyle::Clear;
    for (const TGuideSquare& s : squares) {
        canvas.pen = {kGuideColor, 2, plat::PenStyle::Solid, plat::PenMode::Copy};
        canvas.Rectangle(s.left, s.top, s.left + s.side, s.top + s.side);
        canvas.pen = {kGuideColor, 2, plat::PenStyle::Dash, plat::PenMode::Copy};
        CrossPaint(canvas, s);
    }
    canvas.pen = saved;
    canvas.brush = savedBrush;
}

void GuidesPaintUnder(plat::Bitmap& page, const std::vector<TGuideSquare>& squares) {
    const int32_t w = page.Width();
    const int32_t h = page.Height();
    if (squares.empty() || w <= 0 || h <= 0) return;
    plat::Bitmap guides(plat::PixelFormat::Rgb32);
    guides.SetSize(w, h);
    plat::Canvas& canvas = guides.GetCanvas();
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.FillRect({0, 0, w, h});
    GuidesPaint(canvas, squares);
    constexpr uint32_t kRgb = 0xFFFFFF;
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = page.Row32(y);
        const uint32_t* guide = guides.Row32(y);
        for (int32_t x = 0; x < w; ++x)
            if ((row[x] & kRgb) == kRgb && (guide[x] & kRgb) != kRgb) row[x] = guide[x];
    }
}

void GuideFieldPaint(plat::Canvas& canvas, int32_t width, int32_t height, int32_t side) {
    if (side < 2) return; // no room for a cross
    std::vector<TGuideSquare> squares;
    for (int64_t y = 0; y < height; y += side)
        for (int64_t x = 0; x < width; x += side)
            squares.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), side});
    GuidesPaint(canvas, squares);
}

int32_t GuideFieldSide(int32_t hSpacing, int32_t vSpacing) {
    // A board larger than this is not drawn; neither is a square.
    constexpr int64_t kLargest = int64_t{1} << 20;
    const int64_t h = std::clamp<int64_t>(hSpacing, 0, kLargest);
    const int64_t v = std::clamp<int64_t>(vSpacing, 0, kLargest);
    const int64_t widest = std::max(h, v);
    if (widest == 0) return kGuideFieldMinSide;
    // The spacing the squares follow: the rows', or a multiple of both spacings when it is
    // at most twice the wider one (50 and 25, 60 and 40); lines of another rhythm the guides
    // cannot all meet.
    int64_t unit = h > 0 ? h : v;
    if (h > 0 && v > 0 && std::lcm(h, v) <= 2 * widest) unit = std::lcm(h, v);
    // Half a side, the distance between guide lines, is at least the wider spacing.
    const int64_t least = std::max<int64_t>(kGuideFieldMinSide, 2 * widest);
    const int64_t side = 2 * unit * ((least + 2 * unit - 1) / (2 * unit));
    return static_cast<int32_t>(std::min(side, kLargest));
}
