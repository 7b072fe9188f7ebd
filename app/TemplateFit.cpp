#include "app/TemplateFit.h"

#include "pages/CharColumns.h"
#include "platform/text/GlyphText.h"
#include "strokes/StrokeOrderData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

namespace {

// A separate piece of ink is a mark rather than a stroke when it is thinner than this part
// of the glyph's main stroke and smaller than kMarkSize of the cell height on both sides
// (KanjiStrokeOrders' stroke numbers; a dakuten or a dot is as thick as the strokes).
constexpr double kMarkThickness = 0.6;
constexpr double kMarkSize = 0.2;
// Pieces of at most this many pixels are edge noise of the mask.
constexpr int64_t kSpeck = 4;
// Runs longer than this many times the glyph's typical run lie along a stroke, not across.
constexpr double kAlongRun = 2.5;
// Answers kept before the cache starts over.
constexpr size_t kCacheLimit = 4096;

struct TPiece {
    int64_t pixels = 0;
    int32_t left = 0, top = 0, right = -1, bottom = -1; // pixel indices, inclusive
    std::vector<int32_t> across;                        // lengths of its runs along rows
    std::vector<int32_t> down;                          // lengths of its runs along columns
    double thickness = 0;
};

double Median(std::vector<int32_t> values) {
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    return values[mid];
}

// The pieces of 8-connected ink of mask, each with its runs.
std::vector<TPiece> PiecesOf(const plat::GlyphMask& mask, std::vector<int32_t>& label) {
    const int32_t w = mask.width;
    const int32_t h = mask.height;
    label.assign(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    std::vector<TPiece> pieces;
    std::vector<int32_t> stack;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (label[at] >= 0 || !mask.At(x, y)) continue;
            const auto id = static_cast<int32_t>(pieces.size());
            TPiece piece{0, x, y, x, y, {}, {}, 0};
            label[at] = id;
            stack.assign(1, static_cast<int32_t>(at));
            while (!stack.empty()) {
                const int32_t p = stack.back();
                stack.pop_back();
                const int32_t px = p % w, py = p / w;
                ++piece.pixels;
                piece.left = std::min(piece.left, px);
                piece.right = std::max(piece.right, px);
                piece.top = std::min(piece.top, py);
                piece.bottom = std::max(piece.bottom, py);
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = px + dx, ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const int32_t n = ny * w + nx;
                        if (label[static_cast<size_t>(n)] >= 0 || !mask.At(nx, ny)) continue;
                        label[static_cast<size_t>(n)] = id;
                        stack.push_back(n);
                    }
                }
            }
            pieces.push_back(std::move(piece));
        }
    }
    // Runs: a run of ink along a row or a column lies in one piece.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w;) {
            const int32_t id =
                label[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (id < 0) {
                ++x;
                continue;
            }
            int32_t end = x;
            while (end < w && mask.At(end, y)) ++end;
            pieces[static_cast<size_t>(id)].across.push_back(end - x);
            x = end;
        }
    }
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h;) {
            const int32_t id =
                label[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (id < 0) {
                ++y;
                continue;
            }
            int32_t end = y;
            while (end < h && mask.At(x, end)) ++end;
            pieces[static_cast<size_t>(id)].down.push_back(end - y);
            y = end;
        }
    }
    for (TPiece& piece : pieces) {
        std::vector<int32_t> runs = piece.across;
        runs.insert(runs.end(), piece.down.begin(), piece.down.end());
        piece.thickness = Median(std::move(runs));
    }
    return pieces;
}

// The median of the runs no longer than limit (the runs across strokes); all == none.
double MedianAcross(const std::vector<int32_t>& runs, double limit, double fallback) {
    std::vector<int32_t> short_;
    for (const int32_t r : runs)
        if (r <= limit) short_.push_back(r);
    return short_.empty() ? fallback : Median(std::move(short_));
}

struct TKeptInk {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> ink;
};

// The glyph's ink; with kept, also its mask with only the pieces kept (1 ink, 0 none).
TGlyphInk InkMeasure(const QString& family, int32_t cellHeight, char32_t ch, TKeptInk* kept) {
    TGlyphInk out;
    if (cellHeight <= 0) return out;
    const plat::GlyphMask mask =
        plat::RenderTextMask(family, cellHeight, QString::fromUcs4(&ch, 1));
    if (mask.width <= 0 || mask.height <= 0) return out;
    std::vector<int32_t> label;
    std::vector<TPiece> pieces = PiecesOf(mask, label);
    std::vector<bool> keep(pieces.size(), false);
    const TPiece* main = nullptr;
    for (const TPiece& piece : pieces)
        if (main == nullptr || piece.pixels > main->pixels) main = &piece;
    if (main == nullptr) return out;

    const double markSide = kMarkSize * std::max(cellHeight, 1);
    const double markThickness = kMarkThickness * main->thickness;
    std::vector<int32_t> across, down, all;
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (const TPiece& piece : pieces) {
        const bool small =
            piece.right - piece.left + 1 < markSide && piece.bottom - piece.top + 1 < markSide;
        if (piece.pixels <= kSpeck || (small && piece.thickness < markThickness)) {
            ++out.dropped;
            continue;
        }
        keep[static_cast<size_t>(&piece - pieces.data())] = true;
        if (!any) {
            left = piece.left, top = piece.top, right = piece.right, bottom = piece.bottom;
            any = true;
        } else {
            left = std::min(left, piece.left);
            top = std::min(top, piece.top);
            right = std::max(right, piece.right);
            bottom = std::max(bottom, piece.bottom);
        }
        across.insert(across.end(), piece.across.begin(), piece.across.end());
        down.insert(down.end(), piece.down.begin(), piece.down.end());
    }
    if (!any) return out;
    all = across;
    all.insert(all.end(), down.begin(), down.end());
    const double typical = Median(std::move(all));
    out.across = MedianAcross(across, kAlongRun * typical, typical);
    out.down = MedianAcross(down, kAlongRun * typical, typical);
    // Pixel (x, y) is centred on (x, y): the ink's edges lie half a pixel outside.
    out.ink = {left - 0.5, top - 0.5, right + 0.5, bottom + 0.5};
    // A stroke thinner than the inset keeps its middle.
    const double ix = std::min(out.across, out.ink.Width()) / 2;
    const double iy = std::min(out.down, out.ink.Height()) / 2;
    out.centre = {out.ink.left + ix, out.ink.top + iy, out.ink.right - ix, out.ink.bottom - iy};
    if (kept != nullptr) {
        kept->width = mask.width;
        kept->height = mask.height;
        kept->ink.assign(label.size(), 0);
        for (size_t i = 0; i < label.size(); ++i)
            kept->ink[i] = label[i] >= 0 && keep[static_cast<size_t>(label[i])] ? 1 : 0;
    }
    return out;
}

} // namespace

TGlyphInk GlyphInkMeasure(const QString& family, int32_t cellHeight, char32_t ch) {
    return InkMeasure(family, cellHeight, ch, nullptr);
}

TGlyphInk GlyphInkOf(const QString& family, int32_t cellHeight, char32_t ch) {
    static std::map<std::tuple<QString, int32_t, char32_t>, TGlyphInk> kept;
    const auto key = std::make_tuple(family, cellHeight, ch);
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= kCacheLimit) kept.clear();
    return kept.emplace(key, GlyphInkMeasure(family, cellHeight, ch)).first->second;
}

TBoxD CharInkExtent(const TCharTable& chars, size_t column) {
    const TCharRow& row = chars.Row;
    if (column >= chars.Columns.size() || column >= row.chars.size() || row.cellHeight <= 0)
        return {};
    const TGlyphInk ink = GlyphInkOf(row.family, row.cellHeight, row.chars[column]);
    if (ink.ink.Empty()) return {};
    const double x = chars.ColumnLeft(column);
    const double y = row.top;
    return {x + ink.centre.left, y + ink.centre.top, x + ink.centre.right, y + ink.centre.bottom};
}

namespace {

// The largest distance off the ink that still counts, as a part of the cell height: a
// stroke the face draws elsewhere than the reference weighs no more than this.
constexpr double kFarOff = 0.08;
// The grid of points along the middle of the ink, at least this part of the cell height
// apart.
constexpr double kMiddleStep = 0.02;
// How far a single stroke may move onto its own ink (part of the size) and scale (part
// of the scales) beyond the character's fit.
constexpr double kStrokeMove = 0.03;
constexpr double kStrokeScale = 0.12;
// Points sampled along each reference stroke, one per this many box units.
constexpr double kSampleStep = 1.0;
// A stroke's end is carried on along its ink up to this part of the character's size; the
// way it ends in is taken over this part of that length back from its end.
constexpr double kTailLongest = 0.15;
constexpr double kTailWay = 0.3;
// The tail turns no further from the way the stroke ends in than this (cosine).
constexpr double kTailTurn = -0.5;

// Squared distances along one line to the nearest feature (f: 0 at a feature, large
// elsewhere), by the lower envelope of parabolas (Felzenszwalb and Huttenlocher).
void DistanceLine(const std::vector<float>& f, std::vector<float>& d, std::vector<int32_t>& v,
                  std::vector<float>& z) {
    const auto n = static_cast<int32_t>(f.size());
    const auto at = [](int32_t i) { return static_cast<size_t>(i); };
    const auto cross = [&](int32_t q, int32_t p) {
        const auto fq = static_cast<double>(f[at(q)]) + static_cast<double>(q) * q;
        const auto fp = static_cast<double>(f[at(p)]) + static_cast<double>(p) * p;
        return static_cast<float>((fq - fp) / (2.0 * (q - p)));
    };
    int32_t k = 0;
    v[0] = 0;
    z[0] = -1e30f;
    z[1] = 1e30f;
    for (int32_t q = 1; q < n; ++q) {
        float s = cross(q, v[at(k)]);
        while (s <= z[at(k)]) {
            --k;
            s = cross(q, v[at(k)]);
        }
        ++k;
        v[at(k)] = q;
        z[at(k)] = s;
        z[at(k) + 1] = 1e30f;
    }
    k = 0;
    for (int32_t q = 0; q < n; ++q) {
        while (z[at(k) + 1] < static_cast<float>(q)) ++k;
        const int32_t p = v[at(k)];
        d[at(q)] = static_cast<float>(static_cast<double>(q - p) * (q - p) + f[at(p)]);
    }
}

// The Euclidean distance of every cell to the nearest cell where feature is set.
std::vector<float> DistanceField(const std::vector<uint8_t>& feature, int32_t w, int32_t h,
                                 uint8_t value) {
    constexpr float kFar = 1e20f;
    std::vector<float> grid(feature.size());
    for (size_t i = 0; i < feature.size(); ++i) grid[i] = feature[i] == value ? 0 : kFar;
    const auto longest = static_cast<size_t>(std::max(w, h));
    std::vector<float> f(longest), d(longest), z(longest + 1);
    std::vector<int32_t> v(longest);
    for (int32_t x = 0; x < w; ++x) {
        f.resize(static_cast<size_t>(h));
        d.resize(static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y)
            f[static_cast<size_t>(y)] =
                grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        DistanceLine(f, d, v, z);
        for (int32_t y = 0; y < h; ++y)
            grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                d[static_cast<size_t>(y)];
    }
    for (int32_t y = 0; y < h; ++y) {
        f.assign(grid.begin() + static_cast<std::ptrdiff_t>(y) * w,
                 grid.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
        d.resize(static_cast<size_t>(w));
        DistanceLine(f, d, v, z);
        for (int32_t x = 0; x < w; ++x)
            grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                std::sqrt(d[static_cast<size_t>(x)]);
    }
    return grid;
}

// The cost field of a glyph's kept ink (cell coordinates): lowest on the middle of the
// strokes, rising towards their edges and on away from the ink, up to a limit.
TFitField FieldOf(const TKeptInk& kept, const TGlyphInk& ink, int32_t cellHeight) {
    TFitField field;
    field.width = kept.width;
    field.height = kept.height;
    const double half = std::max(ink.across, ink.down) / 2;
    const double far = kFarOff * cellHeight;
    field.outside = half + far;
    const std::vector<float> off = DistanceField(kept.ink, kept.width, kept.height, 1);
    const std::vector<float> depth = DistanceField(kept.ink, kept.width, kept.height, 0);
    field.cost.resize(kept.ink.size());
    for (size_t i = 0; i < kept.ink.size(); ++i) {
        field.cost[i] = kept.ink[i] != 0 ? static_cast<float>(std::max(0.0, half - depth[i]))
                                         : static_cast<float>(half + std::min<double>(off[i], far));
    }
    // The middle of the ink: in every square of a grid about a stroke's width apart, its
    // deepest ink pixel.
    field.far = far;
    const auto step = std::max<int32_t>(
        2, static_cast<int32_t>(std::lround(std::max(half, kMiddleStep * cellHeight))));
    for (int32_t gy = 0; gy < kept.height; gy += step) {
        for (int32_t gx = 0; gx < kept.width; gx += step) {
            float best = 0;
            TPointD at;
            for (int32_t y = gy; y < std::min(kept.height, gy + step); ++y) {
                for (int32_t x = gx; x < std::min(kept.width, gx + step); ++x) {
                    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(kept.width) +
                                     static_cast<size_t>(x);
                    if (kept.ink[i] != 0 && depth[i] > best) {
                        best = depth[i];
                        at = {static_cast<double>(x), static_cast<double>(y)};
                    }
                }
            }
            if (best > 0) field.middle.push_back(at);
        }
    }
    return field;
}

// Points along the reference strokes first .. last - 1, about kSampleStep apart, ends
// included.
std::vector<TRefPoint> SamplesOf(const TRefChar& ref, size_t first = 0, size_t last = SIZE_MAX) {
    std::vector<TRefPoint> out;
    for (size_t k = first; k < std::min(last, ref.StrokeCount()); ++k) {
        const std::span<const TRefPoint> stroke = ref.Stroke(k);
        if (stroke.empty()) continue;
        out.push_back(stroke[0]);
        for (size_t i = 1; i < stroke.size(); ++i) {
            const TRefPoint a = stroke[i - 1], b = stroke[i];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const auto n = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(len / kSampleStep)));
            for (int32_t j = 1; j <= n; ++j) {
                const float t = static_cast<float>(j) / static_cast<float>(n);
                out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            }
        }
    }
    return out;
}

// A character's place on its glyph (cell coordinates): the fit of all its strokes, each
// stroke's own, and how far each stroke's end lies short of the end of its ink.
struct TGlyphPlace {
    TCharFit fit;
    std::vector<TCharFit> strokes;
    std::vector<std::vector<TPointD>> tails;
    // The glyph it was found on.
    QString family;
    int32_t cellHeight = 0;
    char32_t ch = 0;
};

// From the end of path (cell coordinates) on along the way it ends in, as far as the ink
// goes: the tail of a sweep the reference's centre line stops short of, as points a few
// pixels apart (moves from the end). Up to limit pixels; nothing when the end does not lie
// on ink.
std::vector<TPointD> TailOf(const std::vector<TPointD>& path, const TKeptInk& kept,
                            double limit) {
    if (path.size() < 2) return {};
    const TPointD end = path.back();
    // The way it ends in: from a point a few pixels back along it.
    TPointD back = end;
    double run = 0;
    for (size_t i = path.size() - 1; i > 0 && run < kTailWay * limit; --i) {
        run += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        back = path[i - 1];
    }
    const double len = std::hypot(end.x - back.x, end.y - back.y);
    if (!(len > 0)) return {};
    double ux = (end.x - back.x) / len, uy = (end.y - back.y) / len;
    const auto inkAt = [&](TPointD p) {
        const auto x = static_cast<int32_t>(std::lround(p.x));
        const auto y = static_cast<int32_t>(std::lround(p.y));
        return x >= 0 && y >= 0 && x < kept.width && y < kept.height &&
               kept.ink[static_cast<size_t>(y) * static_cast<size_t>(kept.width) +
                        static_cast<size_t>(x)] != 0;
    };
    TPointD at = end;
    if (!inkAt(at)) return {};
    // Half a pixel at a time, straight on while there is ink ahead, turning a little
    // towards the ink where the tail curves; never back on itself.
    std::vector<TPointD> tail;
    constexpr double kStep = 0.5;
    constexpr int kStepsKept = 8; // a point of the tail every 4 pixels
    constexpr double kTurns[] = {0.0, 0.2, -0.2, 0.4, -0.4};
    for (double walked = 0; walked < limit; walked += kStep) {
        bool on = false;
        for (const double turn : kTurns) {
            const double vx = ux * std::cos(turn) - uy * std::sin(turn);
            const double vy = ux * std::sin(turn) + uy * std::cos(turn);
            const TPointD next{at.x + vx * kStep, at.y + vy * kStep};
            if (!inkAt(next) || (vx * (end.x - back.x) + vy * (end.y - back.y)) / len < kTailTurn)
                continue;
            // The way turns only a quarter of the turn tried, so that it follows the tail's
            // curve rather than the edge of the ink.
            const double tx = ux * std::cos(turn / 4) - uy * std::sin(turn / 4);
            const double ty = ux * std::sin(turn / 4) + uy * std::cos(turn / 4);
            ux = tx, uy = ty;
            at = next;
            on = true;
            break;
        }
        if (!on) break;
        if (static_cast<int>(std::lround(walked / kStep)) % kStepsKept == kStepsKept - 1)
            tail.push_back({at.x - end.x, at.y - end.y});
    }
    if (at.x != end.x || at.y != end.y) tail.push_back({at.x - end.x, at.y - end.y});
    if (tail.size() >= 2 && tail[tail.size() - 1].x == tail[tail.size() - 2].x &&
        tail[tail.size() - 1].y == tail[tail.size() - 2].y)
        tail.pop_back();
    return tail;
}

// The place of ref on the glyph of ch: its extent onto the centre extent of the ink, then
// moved and scaled so that the centre lines run along the middle of the strokes; then each
// stroke a little more onto its own ink.
TGlyphPlace GlyphPlace(const QString& family, int32_t cellHeight, char32_t ch,
                       const TRefChar& ref) {
    TKeptInk kept;
    const TGlyphInk ink = InkMeasure(family, cellHeight, ch, &kept);
    if (ink.ink.Empty()) return {};
    const TCharFit start = FitExtent(ref.Extent(), ink.centre);
    if (!start.Valid()) return {};
    TFitField field = FieldOf(kept, ink, cellHeight);
    TGlyphPlace place;
    place.family = family;
    place.cellHeight = cellHeight;
    place.ch = ch;
    place.fit = FitRefine(SamplesOf(ref), field, start);
    // A stroke alone is judged by its own points only: the rest of the glyph's middle is
    // other strokes' ink.
    field.middle.clear();
    for (size_t k = 0; k < ref.StrokeCount(); ++k)
        place.strokes.push_back(
            FitRefine(SamplesOf(ref, k, k + 1), field, place.fit, kStrokeMove, kStrokeScale));
    const double limit = kTailLongest * place.fit.Size();
    for (size_t k = 0; k < ref.StrokeCount(); ++k) {
        std::vector<TPointD> path;
        for (const TRefPoint p : ref.Stroke(k)) path.push_back(place.strokes[k].Map(p));
        place.tails.push_back(TailOf(path, kept, limit));
    }
    return place;
}

// Places kept per face, character and the data the strokes come from; and by the data and
// the scales of the fit, for StrokeFitOf.
using TPlaceKey = std::tuple<QString, int32_t, char32_t, const TRefPoint*, size_t>;
using TScaleKey = std::tuple<const TRefPoint*, size_t, double, double>;
std::map<TPlaceKey, TGlyphPlace> PlacesKept;
std::map<TScaleKey, const TGlyphPlace*> PlacesByScale;

const TGlyphPlace& PlaceOf(const QString& family, int32_t cellHeight, char32_t ch,
                           const TRefChar& ref) {
    const TPlaceKey key{family, cellHeight, ch, ref.Stroke(0).data(), ref.StrokeCount()};
    if (const auto it = PlacesKept.find(key); it != PlacesKept.end()) return it->second;
    if (PlacesKept.size() >= kCacheLimit) {
        PlacesKept.clear();
        PlacesByScale.clear();
    }
    const TGlyphPlace& place =
        PlacesKept.emplace(key, GlyphPlace(family, cellHeight, ch, ref)).first->second;
    if (place.fit.Valid())
        PlacesByScale[{ref.Stroke(0).data(), ref.StrokeCount(), place.fit.sx, place.fit.sy}] =
            &place;
    return place;
}

} // namespace

TCharFit GlyphFitOf(const QString& family, int32_t cellHeight, char32_t ch, const TRefChar& ref) {
    if (ref.Empty()) return {};
    return PlaceOf(family, cellHeight, ch, ref).fit;
}

TCharFit StrokeFitOf(const TRefChar& ref, const TCharFit& fit, size_t k) {
    if (ref.Empty() || k >= ref.StrokeCount()) return fit;
    const auto it = PlacesByScale.find({ref.Stroke(0).data(), ref.StrokeCount(), fit.sx, fit.sy});
    if (it == PlacesByScale.end() || k >= it->second->strokes.size()) return fit;
    // The place was found in the glyph's cell; fit lies where the cell is on the page.
    TCharFit stroke = it->second->strokes[k];
    stroke.ox += fit.ox - it->second->fit.ox;
    stroke.oy += fit.oy - it->second->fit.oy;
    return stroke;
}

TTemplateInk TemplateInkOf(const TRefChar& ref, const TCharFit& fit) {
    if (ref.Empty()) return {};
    const auto it = PlacesByScale.find({ref.Stroke(0).data(), ref.StrokeCount(), fit.sx, fit.sy});
    if (it == PlacesByScale.end()) return {};
    const TGlyphPlace& place = *it->second;
    const plat::GlyphMask mask =
        plat::RenderTextMask(place.family, place.cellHeight, QString::fromUcs4(&place.ch, 1));
    TTemplateInk out;
    out.width = mask.width;
    out.height = mask.height;
    out.ox = fit.ox - place.fit.ox;
    out.oy = fit.oy - place.fit.oy;
    out.ink.resize(mask.coverage.size());
    for (size_t i = 0; i < mask.coverage.size(); ++i) out.ink[i] = mask.coverage[i] > 0 ? 1 : 0;
    return out;
}

std::vector<TPointD> StrokeTailOf(const TRefChar& ref, const TCharFit& fit, size_t k) {
    if (ref.Empty() || k >= ref.StrokeCount()) return {};
    const auto it = PlacesByScale.find({ref.Stroke(0).data(), ref.StrokeCount(), fit.sx, fit.sy});
    if (it == PlacesByScale.end() || k >= it->second->tails.size()) return {};
    return it->second->tails[k];
}

TCharFit CharFitOf(const TCharTable& chars, size_t column) {
    const TStrokeOrderData* data = StrokeOrderRef();
    const TCharRow& row = chars.Row;
    if (data == nullptr || column >= chars.Columns.size() || column >= row.chars.size()) return {};
    const TRefChar ref = data->Find(row.chars[column]);
    TCharFit fit = GlyphFitOf(row.family, row.cellHeight, row.chars[column], ref);
    if (!fit.Valid()) return {};
    fit.ox += chars.ColumnLeft(column);
    fit.oy += row.top;
    return fit;
}
