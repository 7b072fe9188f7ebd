#include "app/ModelNumbers.h"

#include "platform/text/FontResolve.h"
#include "platform/text/GlyphText.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// Sizes as parts of the character's size on the page.
constexpr double kNumberCell = 0.135; // the digits' font cell (their ink is about 9 %)
// Clearance kept: from the template's ink, kInkGap; from the strokes' paths, kLineClear
// (the model's line and a gap), or kStrokeClear (about half the ink's width and a gap) when
// the template's ink is not known; from the number's own stroke, which it stands beside, a
// little less.
constexpr double kInkGap = 0.008;
constexpr double kLineClear = 0.03;
constexpr double kStrokeClear = 0.04;
constexpr double kOwnLess = 0.005;
// How much nearer its own start than any other start a number's middle must be.
constexpr double kNearerBy = 0.006;
// The frame numbers keep inside: the character's box and this margin.
constexpr double kFrameMargin = 0.03;
// Gaps tried between the digits' ink and the start along the way to it.
constexpr double kGaps[] = {0.035, 0.05, 0.07, 0.095, 0.125, 0.16, 0.2, 0.26, 0.34, 0.44};
// Beyond this gap the number gets a leader to its start; a leader ends this far short of
// the start.
constexpr double kLeaderGap = 0.1;
constexpr double kLeaderShort = 0.02;
// The sizes tried, as parts of the full size (the last is the least; see NumberLeastHeight).
constexpr double kScales[] = {1.0, 0.85, 0.72, 0.6, 0.5, 0.42, 0.35};
constexpr int32_t kLeastCellPixels = 40;
constexpr int32_t kLeastCellPixelsClassroom = 48; // bold digits: as readable as 60 plain
// Directions tried: kAngles around the start, the first straight back against the
// stroke's way at its start, then alternating sides.
constexpr int kAngles = 24;
// What a spot costs: shrinking (per part of the full size lost), distance (per character
// size of gap), turning away from straight back (per step of 15 degrees, and once more for
// a spot beside or ahead of the start rather than before it), leaving the frame.
constexpr double kShrinkCost = 1.0;
constexpr double kGapCost = 10.0;
constexpr double kTurnCost = 0.03;
constexpr double kAheadCost = 0.6;
constexpr double kOutCost = 20.0;
// How many sizes larger than the smallest number of a character the others may be, and
// how many more leaders that may cost before sizes far apart are let be.
constexpr size_t kLookSpread = 2;
constexpr size_t kAlikeLeaders = 2;
// Spots tried for a number moved where others make room.
constexpr int kRepairTries = 12;
// What each stroke a leader crosses costs.
constexpr double kCrossCost = 2.0;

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

double BoxGap(const TBoxD& a, const TBoxD& b) {
    const double dx = std::max({a.left - b.right, 0.0, b.left - a.right});
    const double dy = std::max({a.top - b.bottom, 0.0, b.top - a.bottom});
    return std::hypot(dx, dy);
}

double OverlapArea(const TBoxD& a, const TBoxD& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

double Dist2ToSegment(TPointD p, TPointD a, TPointD b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

double Dist2ToBox(TPointD p, const TBoxD& box) {
    const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
    const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
    return dx * dx + dy * dy;
}

// Whether the polyline path comes nearer to box than clear.
bool PathWithin(const TBoxD& box, std::span<const TPointD> path, double clear) {
    const double clear2 = clear * clear;
    if (path.size() == 1) return Dist2ToBox(path[0], box) < clear2;
    const TBoxD near{box.left - clear, box.top - clear, box.right + clear, box.bottom + clear};
    const TPointD corners[] = {
        {box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const TPointD a = path[i], b = path[i + 1];
        if (std::max(a.x, b.x) < near.left || std::min(a.x, b.x) > near.right ||
            std::max(a.y, b.y) < near.top || std::min(a.y, b.y) > near.bottom)
            continue;
        if (SegmentMeetsBox(a, b, box)) return true;
        if (Dist2ToBox(a, box) < clear2 || Dist2ToBox(b, box) < clear2) return true;
        for (const TPointD c : corners)
            if (Dist2ToSegment(c, a, b) < clear2) return true;
    }
    return false;
}

TBoxD Grown(const TBoxD& b, double by) {
    return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// Where the digits of text have ink inside their cell (pixel edges), thickening included;
// kept per look and text, as the same digits are measured again for every character.
TBoxD DigitsInk(const TNumberLook& look, const QString& text) {
    static std::map<std::tuple<QString, int32_t, int32_t, QString>, TBoxD> kept;
    const auto key = std::make_tuple(look.family, look.height, look.bold, text);
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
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
    const TBoxD box = right < 0 ? TBoxD{0, 0, static_cast<double>(mask.width + look.bold),
                                        static_cast<double>(mask.height + look.bold)}
                                : TBoxD{static_cast<double>(left), static_cast<double>(top),
                                        right + 1.0 + look.bold, bottom + 1.0 + look.bold};
    if (kept.size() > 4096) kept.clear();
    kept.emplace(key, box);
    return box;
}

// The same estimated from the digits drawn once at a large size, scaled: what the spots
// tried are measured by (drawing every size tried would take longer than placing).
TBoxD DigitsInkEstimate(const TNumberLook& look, const QString& text) {
    constexpr int32_t kMeasured = 240;
    const TBoxD big = DigitsInk({look.family, kMeasured, 0}, text);
    const double scale = static_cast<double>(look.height) / kMeasured;
    // A pixel more on each side for the hinting of small sizes.
    return {big.left * scale - 1, big.top * scale - 1, big.right * scale + look.bold + 1,
            big.bottom * scale + look.bold + 1};
}

// The looks numbers are tried in, largest first; thickening goes with the height.
std::vector<TNumberLook> LooksTried(const TNumberLook& full) {
    std::vector<TNumberLook> looks;
    const int32_t least = NumberLeastHeight(full.height);
    for (const double scale : kScales) {
        const auto height =
            std::max(least, static_cast<int32_t>(std::lround(full.height * scale)));
        if (!looks.empty() && looks.back().height == height) continue;
        const int32_t bold = full.bold > 0 ? std::max(1, full.bold * height / full.height) : 0;
        looks.push_back({full.family, height, bold});
    }
    return looks;
}

// One spot tried for a number: its look, its box, where its middle is and its cost.
struct TCandidate {
    double cost = 0;
    size_t look = 0;
    TBoxD box;
    double gap = 0; // from the digits' ink to the start, in pixels
    // What does not change while the numbers move, found when first asked: whether the
    // spot is clear of the strokes and by its own start (-1: not known yet).
    mutable int8_t clear = -1, own = -1;
    mutable double shortfall = -1; // PathsShortfall in full
};

// Whether segments a-b and c-d cross.
bool SegmentsCross(TPointD a, TPointD b, TPointD c, TPointD d) {
    const auto side = [](TPointD p, TPointD q, TPointD r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A number's spot as chosen: how good it is (1 by its own start, clear of strokes and
// numbers; 2 clear of them but nearer another start, or far from its own; 3 the least bad
// spot there was; 0 not placed yet) and whether a leader ties it to its start.
struct TChosen {
    TCandidate spot;
    int tier = 0;
    bool leader = false;
    TPointD from, to; // the leader: from the digits' ink to the start
};

class TPlacer {
public:
    TPlacer(const std::vector<std::vector<TPointD>>& paths, const TCharFit& fit,
            const TNumberLook& full, const TTemplateInk& ink)
        : paths_(paths), n_(paths.size()), size_(fit.Size()), looks_(LooksTried(full)) {
        strokeClear_ = (ink.Empty() ? kStrokeClear : kLineClear) * size_;
        ownClear_ = strokeClear_ - kOwnLess * size_;
        InkSumsMake(ink);
        const double m = kFrameMargin * size_;
        frame_ = {fit.Map(0, 0).x - m, fit.Map(0, 0).y - m, fit.Map(109, 109).x + m,
                  fit.Map(109, 109).y + m};
        for (const auto& path : paths_) {
            TBoxD b{1e300, 1e300, -1e300, -1e300};
            for (const TPointD p : path)
                b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
                     std::max(b.bottom, p.y)};
            pathBoxes_.push_back(b);
            starts_.push_back(path.empty() ? TPointD{} : path.front());
        }
        inks_.resize(looks_.size());
        for (size_t l = 0; l < looks_.size(); ++l)
            for (size_t k = 0; k < n_; ++k)
                inks_[l].push_back(DigitsInkEstimate(looks_[l], QString::number(k + 1)));
        for (size_t k = 0; k < n_; ++k) candidates_.push_back(CandidatesOf(k));
    }

    std::vector<TNumberSpot> Place() {
        // Greedily in stroke order, each number at the cheapest spot left for it.
        std::vector<size_t> order(n_);
        for (size_t k = 0; k < n_; ++k) order[k] = k;
        std::vector<TChosen> placing = PlaceBothWays(order);
        // Numbers of one character look alike: when some had to shrink, the others come no
        // more than a few sizes larger, unless that leaves many more numbers away from their
        // starts.
        size_t smallest = 0;
        for (const TChosen& c : placing)
            if (c.tier == 1) smallest = std::max(smallest, c.spot.look);
        if (smallest > kLookSpread) {
            largest_ = smallest - kLookSpread;
            std::vector<TChosen> alike = PlaceBothWays(order);
            if (Failed(alike) <= Failed(placing) + kAlikeLeaders) {
                placing = std::move(alike);
            } else {
                largest_ = 0;
            }
        }
        std::vector<TNumberSpot> spots;
        for (size_t k = 0; k < n_; ++k) spots.push_back(SpotOf(k, placing[k]));
        return spots;
    }

private:
    // Placed in order; when numbers are left without a spot by their start, placed again
    // with those first and the others after them in order, and the better placing stays.
    std::vector<TChosen> PlaceBothWays(const std::vector<size_t>& order) const {
        std::vector<TChosen> placing = PlaceInOrder(order);
        if (Failed(placing) == 0) return placing;
        std::vector<size_t> again;
        for (const size_t k : order)
            if (placing[k].tier > 1) again.push_back(k);
        for (const size_t k : order)
            if (placing[k].tier == 1) again.push_back(k);
        std::vector<TChosen> other = PlaceInOrder(again);
        return Failed(other) < Failed(placing) ? other : placing;
    }

    std::vector<TCandidate> CandidatesOf(size_t k) const {
        const std::vector<TPointD>& path = paths_[k];
        std::vector<TCandidate> out;
        if (path.empty()) return out;
        const TPointD start = path.front();
        // The stroke's way at its start.
        TPointD ahead = start;
        double run = 0;
        for (size_t i = 1; i < path.size() && run < 0.1 * size_; ++i) {
            run += Dist(path[i - 1], path[i]);
            ahead = path[i];
        }
        double dx = ahead.x - start.x, dy = ahead.y - start.y;
        const double d = std::hypot(dx, dy);
        if (d > 0) {
            dx /= d;
            dy /= d;
        } else {
            dx = 0;
            dy = 1;
        }
        const double back = std::atan2(-dy, -dx);
        for (size_t l = 0; l < looks_.size(); ++l) {
            const double w = inks_[l][k].Width(), h = inks_[l][k].Height();
            const double shrink = kShrinkCost * (1 - static_cast<double>(looks_[l].height) /
                                                         static_cast<double>(looks_[0].height));
            for (int a = 0; a < kAngles; ++a) {
                // 0, +1, -1, +2, -2, ... steps from straight back.
                const int step = (a + 1) / 2 * (a % 2 == 1 ? 1 : -1);
                const double angle = back + step * (2 * M_PI / kAngles);
                const double ux = std::cos(angle), uy = std::sin(angle);
                // From the box's middle to its edge along the way to the start.
                const double half = std::min(std::abs(ux) > 1e-9 ? w / 2 / std::abs(ux) : 1e300,
                                             std::abs(uy) > 1e-9 ? h / 2 / std::abs(uy) : 1e300);
                const double turn = kTurnCost * std::abs(step) +
                                    (std::abs(step) > kAngles / 4 ? kAheadCost : 0);
                for (const double gap : kGaps) {
                    const double r = gap * size_ + half;
                    const double cx = start.x + r * ux, cy = start.y + r * uy;
                    const TBoxD box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
                    const double outside =
                        std::max({frame_.left - box.left, box.right - frame_.right, 0.0}) +
                        std::max({frame_.top - box.top, box.bottom - frame_.bottom, 0.0});
                    out.push_back({shrink + kGapCost * gap + turn + kOutCost * outside / size_,
                                   l, box, gap * size_});
                }
            }
        }
        std::ranges::stable_sort(out, {}, &TCandidate::cost);
        return out;
    }

    // Sums of the template's ink over every rectangle from the mask's top-left, so that the
    // ink under any box is four lookups.
    void InkSumsMake(const TTemplateInk& ink) {
        if (ink.Empty()) return;
        inkW_ = ink.width;
        inkH_ = ink.height;
        inkOx_ = ink.ox;
        inkOy_ = ink.oy;
        const auto w1 = static_cast<size_t>(inkW_ + 1);
        inkSums_.assign(w1 * static_cast<size_t>(inkH_ + 1), 0);
        for (int32_t y = 0; y < inkH_; ++y) {
            int32_t row = 0;
            for (int32_t x = 0; x < inkW_; ++x) {
                row += ink.ink[static_cast<size_t>(y) * static_cast<size_t>(inkW_) +
                               static_cast<size_t>(x)];
                inkSums_[static_cast<size_t>(y + 1) * w1 + static_cast<size_t>(x + 1)] =
                    inkSums_[static_cast<size_t>(y) * w1 + static_cast<size_t>(x + 1)] + row;
            }
        }
    }
    // The template's ink pixels whose centres lie inside box.
    int64_t InkIn(const TBoxD& box) const {
        if (inkSums_.empty()) return 0;
        const auto clampX = [&](double v) {
            return std::clamp(static_cast<int32_t>(std::ceil(v - inkOx_)), 0, inkW_);
        };
        const auto clampY = [&](double v) {
            return std::clamp(static_cast<int32_t>(std::ceil(v - inkOy_)), 0, inkH_);
        };
        const int32_t x1 = clampX(box.left), x2 = clampX(box.right);
        const int32_t y1 = clampY(box.top), y2 = clampY(box.bottom);
        if (x2 <= x1 || y2 <= y1) return 0;
        const auto w1 = static_cast<size_t>(inkW_ + 1);
        const auto at = [&](int32_t x, int32_t y) {
            return static_cast<int64_t>(inkSums_[static_cast<size_t>(y) * w1 + static_cast<size_t>(x)]);
        };
        return at(x2, y2) - at(x1, y2) - at(x2, y1) + at(x1, y1);
    }

    // Whether a number whose digits' middle is c is nearer to start k than to every other.
    bool NearestIsOwn(size_t k, const TBoxD& box) const {
        const TPointD c{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        const double mine = Dist(c, starts_[k]);
        for (size_t j = 0; j < n_; ++j) {
            if (j == k || Dist(starts_[j], starts_[k]) < kNumbersOneStart * size_) continue;
            if (Dist(c, starts_[j]) < mine + kNearerBy * size_) return false;
        }
        return true;
    }

    // How far box falls short of the clearance from the strokes (0: clear of all), in
    // parts of the clearances; at the first shortfall when only whether there is one counts.
    double PathsShortfall(size_t k, const TBoxD& box, bool any) const {
        double shortfall = 0;
        if (const int64_t ink = InkIn(Grown(box, kInkGap * size_)); ink > 0) {
            if (any) return 1;
            shortfall += 1 + static_cast<double>(ink) / std::max(1.0, box.Width() * box.Height());
        }
        for (size_t j = 0; j < n_; ++j) {
            const double clear = j == k ? ownClear_ : strokeClear_;
            if (BoxGap(box, pathBoxes_[j]) >= clear) continue;
            if (any) {
                if (PathWithin(box, paths_[j], clear)) return 1;
                continue;
            }
            const double dist = BoxToPathDistance(box, paths_[j]);
            if (dist >= clear) continue;
            shortfall += (clear - dist) / clear + (dist == 0 ? 1 : 0);
            if (any) return shortfall;
        }
        return shortfall;
    }

    bool ClearOfStrokes(size_t k, const TCandidate& c) const {
        if (c.clear < 0) c.clear = PathsShortfall(k, c.box, true) > 0 ? 0 : 1;
        return c.clear == 1;
    }
    bool ByOwnStart(size_t k, const TCandidate& c) const {
        if (c.own < 0) c.own = NearestIsOwn(k, c.box) ? 1 : 0;
        return c.own == 1;
    }

    // The leader of number k at box: from the edge of the digits' ink nearest the start to
    // just short of the start. Nothing when the number stands close to it.
    // A number not by its own start always gets one (unless it touches the start); its end
    // stays nearer its own start than any other.
    bool LeaderOf(size_t k, const TBoxD& box, bool always, TPointD& from, TPointD& to) const {
        const TPointD start = starts_[k];
        from = {std::clamp(start.x, box.left, box.right), std::clamp(start.y, box.top, box.bottom)};
        const double length = Dist(from, start);
        double shortOf = kLeaderShort * size_;
        if (!always && length <= 2 * shortOf) return false;
        for (size_t j = 0; j < n_; ++j)
            if (j != k) shortOf = std::min(shortOf, 0.3 * Dist(starts_[j], start));
        if (length <= shortOf + 1) return false;
        to = {start.x + (from.x - start.x) * shortOf / length,
              start.y + (from.y - start.y) * shortOf / length};
        return true;
    }

    // How much box clashes with the numbers placed, each grown by a third of the two digits'
    // heights together, about two thirds of a digit ("1" and "5" side by side would read as
    // 15), and with their leaders; 0: clear of all.
    double NumbersClash(size_t k, const TBoxD& box, const std::vector<TChosen>& chosen,
                        bool any) const {
        double clash = 0;
        for (size_t j = 0; j < n_; ++j) {
            if (j == k || chosen[j].tier == 0) continue;
            clash += ClashWith(box, chosen[j]);
            if (any && clash > 0) return clash;
        }
        return clash;
    }
    double ClashWith(const TBoxD& box, const TChosen& other) const {
        double clash = 0;
        const double gap = (box.Height() + other.spot.box.Height()) / 3;
        const double area = OverlapArea(box, Grown(other.spot.box, gap));
        if (area > 0) clash += 1 + area / (box.Width() * box.Height());
        if (other.leader && SegmentMeetsBox(other.from, other.to, Grown(box, 0.01 * size_)))
            clash += 1;
        return clash;
    }

    // Whether the leader from-to runs through another number, and how many other strokes
    // it crosses.
    bool LeaderBlocked(size_t k, TPointD from, TPointD to, const std::vector<TChosen>& chosen) const {
        for (size_t j = 0; j < n_; ++j)
            if (j != k && chosen[j].tier != 0 &&
                SegmentMeetsBox(from, to, Grown(chosen[j].spot.box, 0.01 * size_)))
                return true;
        return false;
    }
    int LeaderCrossings(size_t k, TPointD from, TPointD to) const {
        int crossings = 0;
        for (size_t j = 0; j < n_; ++j) {
            if (j == k) continue;
            const auto& path = paths_[j];
            bool crosses = false;
            for (size_t i = 0; i + 1 < path.size() && !crosses; ++i)
                crosses = SegmentsCross(from, to, path[i], path[i + 1]);
            // Running along a stroke is as bad as crossing it.
            for (const double t : {0.25, 0.5, 0.75}) {
                const TPointD p{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
                crosses = crosses || PathWithin({p.x, p.y, p.x, p.y}, path, strokeClear_ / 2);
            }
            crossings += crosses;
        }
        return crossings;
    }

    TChosen Chosen(size_t k, const TCandidate& c, int tier) const {
        TChosen out{c, tier, false, {}, {}};
        if (tier > 1 || c.gap > kLeaderGap * size_) out.leader = LeaderOf(k, c.box, tier > 1, out.from, out.to);
        return out;
    }

    // The best spot for number k against the numbers placed.
    TChosen Choose(size_t k, const std::vector<TChosen>& chosen) const {
        const std::vector<TCandidate>& tried = candidates_[k];
        if (tried.empty()) return {TCandidate{}, 1, false, {}, {}};
        std::vector<const TCandidate*> clear;
        for (const TCandidate& c : tried) {
            if (c.look < largest_ || !ClearOfStrokes(k, c)) continue;
            if (NumbersClash(k, c.box, chosen, true) > 0) continue;
            if (ByOwnStart(k, c)) {
                const TChosen out = Chosen(k, c, 1);
                if (!out.leader || !LeaderBlocked(k, out.from, out.to, chosen)) return out;
            }
            clear.push_back(&c);
        }
        // Clear but not by its own start: the one whose leader is cheapest, crossing as few
        // strokes as may be and no number.
        const TCandidate* best = nullptr;
        double bestCost = 1e300;
        for (const TCandidate* c : clear) {
            if (c->cost >= bestCost) break;
            TPointD from, to;
            double cost = c->cost;
            if (LeaderOf(k, c->box, true, from, to)) {
                if (LeaderBlocked(k, from, to, chosen)) continue;
                cost += kCrossCost * LeaderCrossings(k, from, to);
            }
            if (cost < bestCost) bestCost = cost, best = c;
        }
        if (best != nullptr) return Chosen(k, *best, 2);
        const TCandidate* least = &tried.back();
        double leastBad = 1e300;
        // Nothing clear: the least bad of the smallest spots.
        for (const TCandidate& c : tried) {
            if (c.look + 1 != looks_.size()) continue;
            if (c.shortfall < 0) c.shortfall = PathsShortfall(k, c.box, false);
            const double bad = 4 * c.shortfall +
                               3 * NumbersClash(k, c.box, chosen, false) + c.cost;
            if (bad < leastBad) leastBad = bad, least = &c;
        }
        return Chosen(k, *least, 3);
    }

    static size_t Failed(const std::vector<TChosen>& placing) {
        return static_cast<size_t>(
            std::ranges::count_if(placing, [](const TChosen& c) { return c.tier > 1; }));
    }

    // Number k moved to a spot by its own start that only other numbers stand in the way
    // of, those numbers placed again around it: kept when all of them find spots by their
    // own starts too. Tries the cheapest few such spots.
    bool Repair(size_t k, std::vector<TChosen>& chosen) const {
        int tries = 0;
        for (const TCandidate& c : candidates_[k]) {
            if (c.look < largest_ || !ByOwnStart(k, c) || !ClearOfStrokes(k, c)) continue;
            const TChosen mine = Chosen(k, c, 1);
            if (mine.leader) continue;
            if (++tries > kRepairTries) break;
            std::vector<size_t> moved;
            for (size_t j = 0; j < n_; ++j) {
                if (j == k || chosen[j].tier == 0) continue;
                // Those it stands on, and those whose spot stands on its leader-free place.
                if (ClashWith(c.box, chosen[j]) > 0 || ClashWith(chosen[j].spot.box, mine) > 0)
                    moved.push_back(j);
            }
            if (moved.size() > 2) continue;
            std::vector<TChosen> trial = chosen;
            trial[k] = mine;
            for (const size_t j : moved) trial[j].tier = 0;
            bool all = true;
            for (const size_t j : moved) {
                trial[j] = Choose(j, trial);
                if (trial[j].tier != 1) {
                    all = false;
                    break;
                }
            }
            if (!all) continue;
            chosen = std::move(trial);
            return true;
        }
        return false;
    }

    // Each number in order against those before it, then once more each against all, then
    // those left without a spot by their starts moved there where others can make room.
    std::vector<TChosen> PlaceInOrder(const std::vector<size_t>& order) const {
        std::vector<TChosen> chosen(n_);
        for (const size_t k : order) chosen[k] = Choose(k, chosen);
        for (const size_t k : order) chosen[k] = Choose(k, chosen);
        for (const size_t k : order)
            if (chosen[k].tier > 1) Repair(k, chosen);
        return chosen;
    }

    TNumberSpot SpotOf(size_t k, const TChosen& c) const {
        // The digits' ink as drawn, around the middle of the spot chosen.
        const TBoxD drawn = DigitsInk(looks_[c.spot.look], QString::number(k + 1));
        const double cx = (c.spot.box.left + c.spot.box.right) / 2 - (drawn.left + drawn.right) / 2;
        const double cy = (c.spot.box.top + c.spot.box.bottom) / 2 - (drawn.top + drawn.bottom) / 2;
        const TBoxD ink{drawn.left, drawn.top, drawn.right, drawn.bottom};
        const TBoxD placed{cx + ink.left, cy + ink.top, cx + ink.right, cy + ink.bottom};
        const plat::Point at{static_cast<int32_t>(std::lround(placed.left - ink.left)),
                             static_cast<int32_t>(std::lround(placed.top - ink.top))};
        TNumberSpot spot;
        spot.box = {at.x + ink.left, at.y + ink.top, at.x + ink.right, at.y + ink.bottom};
        spot.textAt = at;
        spot.look = looks_[c.spot.look];
        spot.leader = c.leader;
        spot.leaderFrom = c.from;
        spot.leaderTo = c.to;
        return spot;
    }

    const std::vector<std::vector<TPointD>>& paths_;
    size_t n_;
    double size_;
    std::vector<TNumberLook> looks_;
    TBoxD frame_;
    std::vector<TBoxD> pathBoxes_;
    std::vector<TPointD> starts_;
    std::vector<std::vector<TBoxD>> inks_; // per look, per number
    std::vector<std::vector<TCandidate>> candidates_;
    size_t largest_ = 0; // the largest look numbers may take (an index into looks_)
    double strokeClear_ = 0, ownClear_ = 0; // pixels
    // The template's ink as sums (InkSumsMake), its size and where its pixel (0, 0) lies.
    std::vector<int32_t> inkSums_;
    int32_t inkW_ = 0, inkH_ = 0;
    double inkOx_ = 0, inkOy_ = 0;
};

} // namespace

TNumberLook NumberLookFor(double size) {
    const int32_t height = ClassroomScaleOf(
        std::max(8, static_cast<int32_t>(std::lround(size * kNumberCell))), InkContextCurrent());
    return {plat::SansSerifFamily(), height, ClassroomDisplay ? std::max(1, height / 16) : 0};
}

int32_t NumberLeastHeight(int32_t fullHeight) {
    return std::min(fullHeight, ClassroomDisplay ? kLeastCellPixelsClassroom : kLeastCellPixels);
}

std::vector<TNumberSpot> NumbersPlace(const std::vector<std::vector<TPointD>>& paths,
                                      const TCharFit& fit, const TNumberLook& look,
                                      const TTemplateInk& ink) {
    if (paths.empty() || !fit.Valid()) return {};
    return TPlacer(paths, fit, look, ink).Place();
}

double BoxToPathDistance(const TBoxD& box, std::span<const TPointD> path) {
    if (path.empty()) return 1e300;
    if (path.size() == 1) return DistToBox(path[0], box);
    double best = 1e300;
    const TPointD corners[] = {
        {box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const TPointD a = path[i], b = path[i + 1];
        if (SegmentMeetsBox(a, b, box)) return 0;
        best = std::min({best, DistToBox(a, box), DistToBox(b, box)});
        for (const TPointD c : corners) best = std::min(best, DistToSegment(c, a, b));
    }
    return best;
}
