#include "app/ModelDraw.h"

#include "pages/CharColumns.h"
#include "app/TemplateFit.h"
#include "platform/raster/Canvas.h"
#include "platform/text/FontResolve.h"
#include "platform/text/GlyphText.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/StrokeOrderData.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>

namespace {

constexpr plat::Color kLineColor = 0xE0A050;   // blue (0x00BBGGRR)
constexpr plat::Color kNumberColor = 0xB06A20; // its numbers, darker
constexpr plat::Color kHighlight = 0x1E8CFF;   // orange
// Sizes as parts of the character's size on the page.
constexpr double kLine = 0.03;
constexpr double kLineHighlighted = 0.042;
constexpr double kNumberCell = 0.135; // the digits' font cell (their ink is about 9 %)
// The arrowhead in line widths: its length and half its width.
constexpr double kHeadLength = 2.6;
constexpr double kHeadHalf = 1.25;
// At most this part of a stroke's length is its head (a short dot stays a line and a head).
constexpr double kHeadPart = 0.6;
// A head lies along the stroke's last straight run (a hook's), turning less than this
// (radians) from its last way, and is at least kHeadShortest line widths long.
constexpr double kRunTurn = 0.7;
constexpr double kHeadShortest = 1.6;

// Number placement, in character sizes: the gap kept from the start point, and the
// clearance kept from the strokes (about half the template's ink width and a little) and
// from the other numbers.
constexpr double kStartGap = 0.05;
constexpr double kStrokeClear = 0.04;
constexpr double kOwnClear = 0.035;
constexpr double kNumberGap = 0.04;
constexpr double kFrameMargin = 0.03;
// The spots tried: rings around the start, each of kAngles directions, the first pointing
// back against the stroke's way, then alternating sides.
constexpr double kRings[] = {1.0, 1.3, 1.65, 2.05, 2.5};
constexpr int kAngles = 24;
// Rounds of moving numbers after the first placement.
constexpr int kRounds = 3;

using TPath = std::vector<TPointD>;

double Dist(TPointD a, TPointD b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double DistToSegment(TPointD p, TPointD a, TPointD b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Dist(p, {a.x + t * dx, a.y + t * dy});
}

double DistToBox(TPointD p, const TBoxD& box) {
    const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
    const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
    return std::hypot(dx, dy);
}

// Whether segment a-b meets box (Liang-Barsky clipping).
bool SegmentMeetsBox(TPointD a, TPointD b, const TBoxD& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

double DistBoxToPath(const TBoxD& box, const TPath& path) {
    double best = 1e300;
    const TPointD corners[] = {
        {box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const TPointD a = path[i], b = path[i + 1];
        if (SegmentMeetsBox(a, b, box)) return 0;
        best = std::min({best, DistToBox(a, box), DistToBox(b, box)});
        for (const TPointD c : corners) best = std::min(best, DistToSegment(c, a, b));
    }
    if (path.size() == 1) best = DistToBox(path[0], box);
    return best;
}

double OverlapArea(const TBoxD& a, const TBoxD& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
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

struct TNumberLook {
    QString family;
    int32_t height = 0;
    int32_t bold = 0; // pixels the digits are thickened by (drawn again shifted right and down)
};

// 1.5 times as large and bold under classroom display.
TNumberLook NumberLookFor(double size) {
    const int32_t height = ClassroomScaleOf(
        std::max(8, static_cast<int32_t>(std::lround(size * kNumberCell))), InkContextCurrent());
    return {plat::SansSerifFamily(), height, ClassroomDisplay ? std::max(1, height / 16) : 0};
}

// Where the digits of text have ink inside their cell (pixel edges), thickening included.
TBoxD DigitsInk(const TNumberLook& look, const QString& text) {
    const plat::GlyphMask mask = plat::RenderTextMask(look.family, look.height, text);
    int32_t left = mask.width, top = mask.height, right = -1, bottom = -1;
    for (int32_t y = 0; y < mask.height; ++y)
        for (int32_t x = 0; x < mask.width; ++x)
            if (mask.Coverage(x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {0, 0, static_cast<double>(mask.width + look.bold),
                static_cast<double>(mask.height + look.bold)};
    return {static_cast<double>(left), static_cast<double>(top), right + 1.0 + look.bold,
            bottom + 1.0 + look.bold};
}

struct TNumberSpot {
    TBoxD box;          // the digits' ink on the page
    plat::Point textAt; // where their cell's top-left goes
};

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

// The spots of every number of the character, in stroke order: each the best of the ring
// spots around its start, against all the paths and the numbers placed before it.
std::vector<TNumberSpot> NumbersPlace(const std::vector<TPath>& paths, const TCharFit& fit,
                                      const TNumberLook& look) {
    const double size = fit.Size();
    const TBoxD frame{fit.Map(0, 0).x - kFrameMargin * size, fit.Map(0, 0).y - kFrameMargin * size,
                      fit.Map(109, 109).x + kFrameMargin * size,
                      fit.Map(109, 109).y + kFrameMargin * size};
    const size_t n = paths.size();
    std::vector<TBoxD> inks(n);
    std::vector<TBoxD> boxes(n);
    std::vector<bool> placed(n, false);
    // The cost of number k at box, against the strokes and the numbers placed.
    const auto scoreOf = [&](size_t k, const TBoxD& box, double spread) {
        double score = spread;
        for (size_t j = 0; j < n; ++j) {
            const double clear = (j == k ? kOwnClear : kStrokeClear) * size;
            const double dist = DistBoxToPath(box, paths[j]);
            if (dist < clear) score += 4 * (clear - dist) / clear + (dist == 0 ? 2 : 0);
        }
        const double gap = kNumberGap * size;
        for (size_t j = 0; j < n; ++j) {
            if (j == k || !placed[j]) continue;
            const TBoxD& other = boxes[j];
            const TBoxD wide{other.left - gap, other.top - gap, other.right + gap,
                             other.bottom + gap};
            const double overlap = OverlapArea(box, wide);
            if (overlap > 0) score += 3 + 10 * overlap / (box.Width() * box.Height());
        }
        const double out = std::max({frame.left - box.left, box.right - frame.right, 0.0}) +
                           std::max({frame.top - box.top, box.bottom - frame.bottom, 0.0});
        return score + 20 * out / size;
    };
    // The best spot of number k on the rings around its start, and its cost.
    const auto bestOf = [&](size_t k) {
        const TPath& path = paths[k];
        const double bw = inks[k].Width(), bh = inks[k].Height();
        const TPointD start = path.front();
        // The stroke's way at its start.
        const TPointD ahead = PathUpTo(path, 0.1 * size).back();
        double dx = ahead.x - start.x, dy = ahead.y - start.y;
        const double d = std::hypot(dx, dy);
        if (d > 0) {
            dx /= d;
            dy /= d;
        } else {
            dx = 0;
            dy = 1;
        }
        const double base = std::atan2(-dy, -dx);
        const double r0 = 0.5 * std::max(bw, bh) + kStartGap * size;
        std::pair<double, TBoxD> best{1e300, {}};
        for (size_t ring = 0; ring < std::size(kRings); ++ring) {
            for (int a = 0; a < kAngles; ++a) {
                // 0, +1, -1, +2, -2, ... steps from straight back.
                const int step = (a + 1) / 2 * (a % 2 == 1 ? 1 : -1);
                const double angle = base + step * (2 * M_PI / kAngles);
                const double r = r0 * kRings[ring];
                const double cx = start.x + r * std::cos(angle);
                const double cy = start.y + r * std::sin(angle);
                const TBoxD box{cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2};
                const double spread = 0.4 * static_cast<double>(ring) + 0.02 * std::abs(step);
                const double score = scoreOf(k, box, spread);
                if (score < best.first) best = {score, box};
            }
        }
        return best;
    };
    for (size_t k = 0; k < n; ++k) inks[k] = DigitsInk(look, QString::number(k + 1));
    // In stroke order, each against the numbers before it; then a few rounds in which each
    // number moves where it is better off against all the others.
    std::vector<double> scores(n);
    for (size_t k = 0; k < n; ++k) {
        std::tie(scores[k], boxes[k]) = bestOf(k);
        placed[k] = true;
    }
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (size_t k = 0; k < n; ++k) {
            const auto [score, box] = bestOf(k);
            if (score < scoreOf(k, boxes[k], 0) - 1e-9) {
                boxes[k] = box;
                moved = true;
            }
        }
        if (!moved) break;
    }
    std::vector<TNumberSpot> spots;
    for (size_t k = 0; k < n; ++k) {
        const plat::Point at = Rounded({boxes[k].left - inks[k].left, boxes[k].top - inks[k].top});
        // The box where the digits land once rounded.
        spots.push_back(
            {{at.x + inks[k].left, at.y + inks[k].top, at.x + inks[k].right, at.y + inks[k].bottom},
             at});
    }
    return spots;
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
    std::vector<TNumberSpot> spots = NumbersPlace(paths, fit, look);
    kept.push_front({fit, std::move(paths), look, std::move(spots)});
    return kept.front();
}

void NumberDraw(plat::Canvas& canvas, const TLayout& layout, size_t k, bool highlighted) {
    canvas.font.family = layout.look.family;
    canvas.font.height = layout.look.height;
    canvas.font.color = highlighted ? kHighlight : kNumberColor;
    canvas.font.quality = plat::FontQuality::Antialiased;
    canvas.brush.style = plat::BrushStyle::Clear;
    const plat::Point at = layout.spots[k].textAt;
    const QString text = QString::number(k + 1);
    // Thickened: drawn at every offset of a square bold + 1 pixels wide.
    for (int32_t dy = 0; dy <= layout.look.bold; ++dy)
        for (int32_t dx = 0; dx <= layout.look.bold; ++dx)
            canvas.TextOut(at.x + dx, at.y + dy, text);
}

} // namespace

void ModelStrokeDraw(plat::Canvas& canvas, const TRefChar& ref, const TCharFit& fit, size_t k,
                     double part, bool highlighted) {
    if (!fit.Valid() || k >= ref.StrokeCount() || !(part > 0)) return;
    const TLayout& layout = LayoutOf(ref, fit);
    PathDraw(canvas, layout.paths[k], fit.Size(), std::min(part, 1.0), highlighted);
    NumberDraw(canvas, layout, k, highlighted);
}

std::vector<TBoxD> ModelNumberBoxes(const TRefChar& ref, const TCharFit& fit) {
    std::vector<TBoxD> boxes;
    if (!fit.Valid() || ref.Empty()) return boxes;
    for (const TNumberSpot& spot : LayoutOf(ref, fit).spots) boxes.push_back(spot.box);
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
