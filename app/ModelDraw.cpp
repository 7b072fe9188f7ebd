#include "app/ModelDraw.h"

#include "app/ModelNumbers.h"
#include "app/TemplateFit.h"
#include "pages/CharColumns.h"
#include "platform/raster/Canvas.h"
#include "strokes/StrokeOrderData.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>

namespace {

// Neutral greys: the stroke-order pen's translucent ink over a grey keeps its hue (a mix of
// a colour with a grey shifts no channel against another), so a stroke reads in its
// number's colour over the model as over the page. Darker than the template's grey.
constexpr plat::Color kLineColor = 0x787878;
constexpr plat::Color kNumberColor = 0x404040; // its numbers, darker still
constexpr plat::Color kHighlight = 0x1E8CFF;   // orange
// Sizes as parts of the character's size on the page.
constexpr double kLine = 0.03;
constexpr double kLineHighlighted = 0.042;
constexpr double kLeader = 0.01; // a number's leader to its start
// The arrowhead in line widths: its length and half its width.
constexpr double kHeadLength = 2.6;
constexpr double kHeadHalf = 1.25;
// At most this part of a stroke's length is its head (a short dot stays a line and a head).
constexpr double kHeadPart = 0.6;
// A head lies along the stroke's last straight run (a hook's), turning less than this
// (radians) from its last way, and is at least kHeadShortest line widths long.
constexpr double kRunTurn = 0.7;
constexpr double kHeadShortest = 1.6;

using TPath = std::vector<TPointD>;

double Dist(TPointD a, TPointD b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double PathLength(const TPath& path) {
    double len = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) len += Dist(path[i], path[i + 1]);
    return len;
}

// The part of path from its start to length along it.
TPath PathUpTo(const TPath& path, double length) {
    TPath out;
    if (path.empty()) return out;
    out.push_back(path[0]);
    double run = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const double d = Dist(path[i], path[i + 1]);
        if (run + d >= length) {
            const double t = d > 0 ? (length - run) / d : 0;
            out.push_back({path[i].x + t * (path[i + 1].x - path[i].x),
                           path[i].y + t * (path[i + 1].y - path[i].y)});
            return out;
        }
        run += d;
        out.push_back(path[i + 1]);
    }
    return out;
}

// The point length back from the end of path (its start when the path is shorter).
TPointD PointBackFromEnd(const TPath& path, double length) {
    double run = 0;
    for (size_t i = path.size() - 1; i > 0; --i) {
        const double d = Dist(path[i], path[i - 1]);
        if (run + d >= length) {
            const double t = d > 0 ? (length - run) / d : 0;
            return {path[i].x + t * (path[i - 1].x - path[i].x),
                    path[i].y + t * (path[i - 1].y - path[i].y)};
        }
        run += d;
    }
    return path[0];
}

// The length of the last straight run of path: back from its end while its way turns less
// than kRunTurn from the way it ends in, up to limit.
double LastRunLength(const TPath& path, double limit) {
    double ex = 0, ey = 0;
    double run = 0;
    for (size_t i = path.size() - 1; i > 0; --i) {
        const double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        const double d = std::hypot(dx, dy);
        if (!(d > 0)) continue;
        if (ex == 0 && ey == 0) {
            ex = dx / d;
            ey = dy / d;
        } else if ((dx * ex + dy * ey) / d < std::cos(kRunTurn)) {
            break;
        }
        run += d;
        if (run >= limit) return limit;
    }
    return run;
}

plat::Point Rounded(TPointD p) {
    return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

TPath PathOf(const TRefChar& ref, const TCharFit& fit, size_t k) {
    TPath path;
    // Where the template's face draws this stroke.
    const TCharFit stroke = StrokeFitOf(ref, fit, k);
    for (const TRefPoint p : ref.Stroke(k)) path.push_back(stroke.Map(p));
    // On to the end of the template's ink: a sweep's tail.
    if (!path.empty()) {
        const TPointD end = path.back();
        for (const TPointD move : StrokeTailOf(ref, fit, k))
            path.push_back({end.x + move.x, end.y + move.y});
    }
    return path;
}

// Fills the triangle a, b, c row by row (pixels whose centres lie inside).
void TriangleFill(plat::Canvas& canvas, TPointD a, TPointD b, TPointD c, plat::Color color) {
    canvas.brush = {color, plat::BrushStyle::Solid};
    const double top = std::min({a.y, b.y, c.y});
    const double bottom = std::max({a.y, b.y, c.y});
    const TPointD edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (auto y = static_cast<int32_t>(std::ceil(top));
         y <= static_cast<int32_t>(std::floor(bottom)); ++y) {
        double lo = 1e300, hi = -1e300;
        for (const auto& e : edges) {
            const TPointD p = e[0], q = e[1];
            if ((y < std::min(p.y, q.y)) || (y > std::max(p.y, q.y))) continue;
            if (p.y == q.y) {
                lo = std::min({lo, p.x, q.x});
                hi = std::max({hi, p.x, q.x});
                continue;
            }
            const double x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        const auto x1 = static_cast<int32_t>(std::ceil(lo));
        const auto x2 = static_cast<int32_t>(std::floor(hi));
        if (x2 >= x1) canvas.FillRect({x1, y, x2 + 1, y + 1});
    }
}

// The line along path (up to part of its length) and, when whole, the head at its end.
void PathDraw(plat::Canvas& canvas, const TPath& path, double size, double part, bool highlighted) {
    if (path.empty() || !(part > 0)) return;
    const double lineWidth = std::max(1.0, size * (highlighted ? kLineHighlighted : kLine));
    const plat::Color color = highlighted ? kHighlight : kLineColor;
    const double length = PathLength(path);
    const bool whole = part >= 1;
    // Along a hook the head is as long as the hook.
    const double head = std::min(
        {lineWidth * kHeadLength, length * kHeadPart,
         std::max(lineWidth * kHeadShortest, LastRunLength(path, lineWidth * kHeadLength))});
    // The line ends inside the head, so that its round end leaves the tip sharp; a stroke
    // drawn in part never reaches beyond that either (the playback draws the whole stroke
    // over its parts).
    const double lineEnd = std::min(std::max(0.0, length - head * 0.6), length * part);
    canvas.pen = {color, static_cast<int32_t>(std::lround(lineWidth)), plat::PenStyle::Solid,
                  plat::PenMode::Copy};
    std::vector<plat::Point> points;
    for (const TPointD p : PathUpTo(path, lineEnd)) {
        const plat::Point q = Rounded(p);
        if (points.empty() || !(points.back() == q)) points.push_back(q);
    }
    if (points.size() == 1) points.push_back(points[0]); // a dot
    canvas.Polyline(points);
    if (!whole) return;

    const TPointD tip = path.back();
    const TPointD back = PointBackFromEnd(path, head);
    const double d = Dist(tip, back);
    if (!(d > 0)) return;
    const double ux = (tip.x - back.x) / d, uy = (tip.y - back.y) / d;
    const double half = lineWidth * kHeadHalf;
    const TPointD base{tip.x - ux * head, tip.y - uy * head};
    TriangleFill(canvas, tip, {base.x - uy * half, base.y + ux * half},
                 {base.x + uy * half, base.y - ux * half}, color);
}

struct TLayout {
    TCharFit fit;
    std::vector<TPath> paths;
    TNumberLook look;
    std::vector<TNumberSpot> spots;
};

bool SameFit(const TCharFit& a, const TCharFit& b) {
    return a.ox == b.ox && a.oy == b.oy && a.sx == b.sx && a.sy == b.sy;
}

bool SamePaths(const std::vector<TPath>& a, const std::vector<TPath>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].x != b[i][j].x || a[i][j].y != b[i][j].y) return false;
    }
    return true;
}

// The layout of ref placed by fit, kept for the last few characters (a template draws
// every stroke of a character in turn; the playback draws them again and again).
const TLayout& LayoutOf(const TRefChar& ref, const TCharFit& fit) {
    static std::deque<TLayout> kept;
    std::vector<TPath> paths;
    for (size_t k = 0; k < ref.StrokeCount(); ++k) paths.push_back(PathOf(ref, fit, k));
    const TNumberLook look = NumberLookFor(fit.Size());
    for (const TLayout& layout : kept)
        if (SameFit(layout.fit, fit) && layout.look.family == look.family &&
            layout.look.height == look.height && layout.look.bold == look.bold &&
            SamePaths(layout.paths, paths))
            return layout;
    if (kept.size() >= 16) kept.pop_back();
    std::vector<TNumberSpot> spots =
        NumbersPlace(paths, fit, look, TemplateInkOf(ref, fit));
    kept.push_front({fit, std::move(paths), look, std::move(spots)});
    return kept.front();
}

void NumberDraw(plat::Canvas& canvas, const TLayout& layout, size_t k, bool highlighted) {
    canvas.font.family = layout.look.family;
    canvas.font.color = highlighted ? kHighlight : kNumberColor;
    canvas.font.quality = plat::FontQuality::Antialiased;
    canvas.brush.style = plat::BrushStyle::Clear;
    const TNumberSpot& spot = layout.spots[k];
    canvas.font.height = spot.look.height;
    const plat::Point at = spot.textAt;
    const QString text = QString::number(k + 1);
    // Thickened: drawn at every offset of a square bold + 1 pixels wide.
    for (int32_t dy = 0; dy <= spot.look.bold; ++dy)
        for (int32_t dx = 0; dx <= spot.look.bold; ++dx)
            canvas.TextOut(at.x + dx, at.y + dy, text);
    if (spot.leader) {
        const double width = std::max(1.0, layout.fit.Size() * kLeader);
        canvas.pen = {canvas.font.color, static_cast<int32_t>(std::lround(width)),
                      plat::PenStyle::Solid, plat::PenMode::Copy};
        const plat::Point ends[] = {Rounded(spot.leaderFrom), Rounded(spot.leaderTo)};
        canvas.Polyline(ends);
    }
}

} // namespace

void ModelStrokeDraw(plat::Canvas& canvas, const TRefChar& ref, const TCharFit& fit, size_t k,
                     double part, bool highlighted) {
    if (!fit.Valid() || k >= ref.StrokeCount() || !(part > 0)) return;
    const TLayout& layout = LayoutOf(ref, fit);
    PathDraw(canvas, layout.paths[k], fit.Size(), std::min(part, 1.0), highlighted);
    NumberDraw(canvas, layout, k, highlighted);
}

std::vector<TPointD> ModelStrokePath(const TRefChar& ref, const TCharFit& fit, size_t k) {
    if (!fit.Valid() || k >= ref.StrokeCount()) return {};
    return LayoutOf(ref, fit).paths[k];
}

std::vector<TNumberSpot> ModelNumberSpots(const TRefChar& ref, const TCharFit& fit) {
    if (!fit.Valid() || ref.Empty()) return {};
    return LayoutOf(ref, fit).spots;
}

std::vector<TBoxD> ModelNumberBoxes(const TRefChar& ref, const TCharFit& fit) {
    std::vector<TBoxD> boxes;
    for (const TNumberSpot& spot : ModelNumberSpots(ref, fit)) boxes.push_back(spot.box);
    return boxes;
}

void ModelTemplateDraw(plat::Bitmap& pict, const TCharTable& table) {
    const TStrokeOrderData* data = StrokeOrderRef();
    if (data == nullptr) return;
    plat::Canvas& canvas = pict.GetCanvas();
    std::vector<std::pair<TRefChar, TCharFit>> chars;
    for (size_t i = 0; i < table.Columns.size() && i < table.Row.chars.size(); ++i) {
        const TRefChar ref = data->Find(table.Row.chars[i]);
        const TCharFit fit = CharFitOf(table, i);
        if (!ref.Empty() && fit.Valid()) chars.emplace_back(ref, fit);
    }
    for (const auto& [ref, fit] : chars) {
        const TLayout& layout = LayoutOf(ref, fit);
        for (const TPath& path : layout.paths) PathDraw(canvas, path, fit.Size(), 1, false);
    }
    for (const auto& [ref, fit] : chars) {
        const TLayout& layout = LayoutOf(ref, fit);
        for (size_t k = 0; k < layout.spots.size(); ++k) NumberDraw(canvas, layout, k, false);
    }
}
