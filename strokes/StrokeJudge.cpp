#include "strokes/StrokeJudge.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double Distance(TPointD a, TPointD b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Resamples a polyline given point by point through at(i), i < count.
template <typename At> bool Resample(size_t count, At at, TJudgeSamples& out) {
    if (count == 0) return false;
    double length = 0;
    for (size_t i = 1; i < count; ++i) length += Distance(at(i - 1), at(i));
    if (!(length > 0) || !std::isfinite(length)) {
        out.fill(at(0));
        return true;
    }
    // Walk the pieces once, placing sample s at s / (n - 1) of the length.
    constexpr int n = kJudgeSamples;
    size_t piece = 1;
    TPointD a = at(0), b = count > 1 ? at(1) : at(0);
    double done = 0; // length before piece
    double pieceLength = Distance(a, b);
    for (int s = 0; s < n; ++s) {
        const double want = length * s / (n - 1);
        while (done + pieceLength < want && piece + 1 < count) {
            done += pieceLength;
            ++piece;
            a = b;
            b = at(piece);
            pieceLength = Distance(a, b);
        }
        const double t = pieceLength > 0 ? std::clamp((want - done) / pieceLength, 0.0, 1.0) : 0;
        out[static_cast<size_t>(s)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    out.back() = at(count - 1);
    return true;
}

double Length(const TJudgeSamples& s) {
    double length = 0;
    for (size_t i = 1; i < s.size(); ++i) length += Distance(s[i - 1], s[i]);
    return length;
}

// The direction a stroke of this length (parts of the size) needs.
double TurnNeeded(double length) {
    const double t = std::clamp((length - kJudgeShortLength) / (kJudgeLongLength - kJudgeShortLength),
                                0.0, 1.0);
    return kJudgeTurnShort + (kJudgeTurnLong - kJudgeTurnShort) * t;
}

bool Fits(const TStrokeFitness& f, double turnNeeded) {
    const bool worst = f.worst <= kJudgeWorstTolerance ||
                       (f.worst <= kJudgeWorstToleranceRunning && f.turn >= kJudgeRunningTurn);
    return f.mean <= kJudgeMeanTolerance && worst && f.turn >= turnNeeded;
}

double Cost(const TStrokeFitness& f) {
    return f.mean + kJudgeTurnWeight * (1 - f.turn);
}

// How a written stroke compares with a reference stroke apart from their places: the
// distance of their centroids, and the cost once the centroids are one.
struct ShapeFit {
    double offset = 0, cost = 0;
};

ShapeFit ShapeFitOf(const TJudgeSamples& w, const TJudgeSamples& r) {
    double dx = 0, dy = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        dx += w[i].x - r[i].x;
        dy += w[i].y - r[i].y;
    }
    dx /= static_cast<double>(w.size());
    dy /= static_cast<double>(w.size());
    TJudgeSamples moved = w;
    for (TPointD& p : moved) p = {p.x - dx, p.y - dy};
    return {std::hypot(dx, dy), Cost(JudgeFitness(moved, r, false))};
}

} // namespace

TCellBox CellBoxOf(int32_t left, int32_t right, int32_t top, int32_t height) {
    const double width = std::max(0, right - left);
    const double h = std::max(0, height);
    const double size = std::min(width, h);
    return {left + (width - size) / 2, top + (h - size) / 2, size};
}

TCharFit CellFit(const TCellBox& box) {
    // The reference box's edges are the square's.
    const double scale = box.size / 109.0;
    return {box.x, box.y, scale, scale};
}

bool JudgeResample(std::span<const TPointD> points, TJudgeSamples& out) {
    return Resample(points.size(), [&](size_t i) { return points[i]; }, out);
}

TStrokeFitness JudgeFitness(const TJudgeSamples& w, const TJudgeSamples& r, bool reversed) {
    constexpr size_t n = kJudgeSamples;
    const auto at = [&](size_t i) { return reversed ? r[n - 1 - i] : r[i]; };
    TStrokeFitness f;
    double sum = 0, turn = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = Distance(w[i], at(i));
        sum += d;
        f.worst = std::max(f.worst, d);
        if (i == 0) continue;
        const double ax = w[i].x - w[i - 1].x, ay = w[i].y - w[i - 1].y;
        const TPointD r0 = at(i - 1), r1 = at(i);
        const double bx = r1.x - r0.x, by = r1.y - r0.y;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // A piece without length (a tap, a point written twice) says nothing of direction.
        if (la > 0 && lb > 0) turn += (ax * bx + ay * by) / (la * lb);
    }
    f.mean = sum / n;
    f.turn = turn / (n - 1);
    return f;
}

TStrokeJudgement StrokeJudge(const TRefChar& ref, const TCharFit& fit, int32_t number,
                             std::span<const TPointD> points, std::span<const size_t> done,
                             std::span<const TCharFit> strokeFits,
                             std::span<const TWrittenStroke> written) {
    TStrokeJudgement j;
    j.expected = number;
    const auto count = static_cast<int32_t>(ref.StrokeCount());
    if (number > count) {
        j.verdict = TStrokeVerdict::TooMany;
        return j;
    }
    const double size = fit.Size();
    if (number < 1 || !fit.Valid() || !std::isfinite(size)) return j;

    // The written points in parts of the size (points that are no numbers left out).
    const TPointD origin = fit.Map(0, 0);
    const auto inParts = [&](std::span<const TPointD> in) {
        std::vector<TPointD> out;
        out.reserve(in.size());
        for (const TPointD p : in)
            if (std::isfinite(p.x) && std::isfinite(p.y))
                out.push_back({(p.x - origin.x) / size, (p.y - origin.y) / size});
        return out;
    };
    TJudgeSamples w;
    // A tap has no direction to judge.
    if (!JudgeResample(inParts(points), w) || !(Length(w) > 0)) return j;

    const double sx = fit.sx / size, sy = fit.sy / size;
    const double writtenLength = Length(w);
    int32_t best = 0;
    double bestCost = INFINITY, bestTurn = -1;
    TStrokeFitness ownForward, ownBackward;
    double ownNeed = 0;
    TJudgeSamples ownSamples{}, bestSamples{};
    for (int32_t k = 1; k <= count; ++k) {
        // A stroke already written right is no rival at its reference place: the writer has
        // put it elsewhere (its ink competes below).
        if (k != number && std::ranges::find(done, static_cast<size_t>(k - 1)) != done.end())
            continue;
        const auto at = static_cast<size_t>(k - 1);
        const std::span<const TRefPoint> stroke = ref.Stroke(at);
        TJudgeSamples r;
        const bool own = at < strokeFits.size() && strokeFits[at].Valid();
        const auto point = [&](size_t i) {
            if (!own) return TPointD{sx * stroke[i].x, sy * stroke[i].y};
            const TPointD p = strokeFits[at].Map(stroke[i]);
            return TPointD{(p.x - origin.x) / size, (p.y - origin.y) / size};
        };
        if (!Resample(stroke.size(), point, r)) continue;
        // The shorter of the two sets the direction needed: the sense of a stroke written as
        // a dot is a flick of the hand.
        const double need = TurnNeeded(std::min(Length(r), writtenLength));
        const TStrokeFitness forward = JudgeFitness(w, r, false);
        if (k == number) {
            ownForward = forward;
            ownBackward = JudgeFitness(w, r, true);
            ownNeed = need;
            ownSamples = r;
        }
        if (Fits(forward, need) && Cost(forward) < bestCost) {
            bestCost = Cost(forward);
            bestTurn = forward.turn;
            best = k;
            bestSamples = r;
        }
    }

    // The strokes written right, where the writer put them: a rival only when the written
    // stroke lies on that ink (written again).
    for (const TWrittenStroke& again : written) {
        const auto k = static_cast<int32_t>(again.stroke) + 1;
        if (k == number || k > count) continue;
        TJudgeSamples r;
        if (!JudgeResample(inParts(again.points), r) || !(Length(r) > 0)) continue;
        const TStrokeFitness forward = JudgeFitness(w, r, false);
        if (forward.mean <= kJudgeRetraceMean &&
            Fits(forward, TurnNeeded(std::min(Length(r), writtenLength))) &&
            Cost(forward) < bestCost) {
            bestCost = Cost(forward);
            bestTurn = forward.turn;
            best = k;
            bestSamples = r;
        }
    }

    // A rival that runs clearly more the written way wins by any amount.
    const bool turnLead = bestTurn - ownForward.turn > kJudgeTurnLead && best != number;
    const double margin = turnLead ? 0 : kJudgeTieMargin;
    const bool ownFits = Fits(ownForward, ownNeed);
    bool placeOnly = false;
    if (ownFits && !turnLead && best != 0 && best != number && Cost(ownForward) > bestCost + margin) {
        // The rival fits better by its place alone: the stroke with the number keeps it while
        // its shape fits as well, the written stroke lies within the shift a writer may have
        // (less as strokes are written right) and not on the rival's own place.
        const auto learnt = static_cast<double>(done.size());
        const double slack = kJudgeShiftSlack / (1 + learnt / kJudgeShiftStrokes);
        const ShapeFit own = ShapeFitOf(w, ownSamples), rival = ShapeFitOf(w, bestSamples);
        placeOnly = own.offset <= slack && rival.offset >= kJudgeOnRival && own.cost <= rival.cost;
    }
    if (ownFits && (Cost(ownForward) <= bestCost + margin || placeOnly)) {
        j.verdict = TStrokeVerdict::Right;
    } else if (Fits(ownBackward, ownNeed) && Cost(ownBackward) <= bestCost) {
        j.verdict = TStrokeVerdict::WrongDirection;
    } else if (best != 0 && best != number) {
        j.verdict = TStrokeVerdict::WrongOrder;
        j.matched = best;
    }
    return j;
}

void TWriterFit::Add(const TRefChar& ref, const TCharFit& fit, size_t k,
                     std::span<const TPointD> points, const TCharFit& strokeFit) {
    if (k >= ref.StrokeCount() || !fit.Valid()) return;
    const double size = fit.Size();
    const TPointD centre = fit.Map(54.5, 54.5);
    std::vector<TPointD> written;
    written.reserve(points.size());
    for (const TPointD p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            written.push_back({(p.x - centre.x) / size, (p.y - centre.y) / size});
    const std::span<const TRefPoint> stroke = ref.Stroke(k);
    TJudgeSamples w, r;
    if (!JudgeResample(written, w) ||
        !Resample(
            stroke.size(),
            [&](size_t i) {
                const TPointD p = (strokeFit.Valid() ? strokeFit : fit).Map(stroke[i]);
                return TPointD{(p.x - centre.x) / size, (p.y - centre.y) / size};
            },
            r))
        return;
    for (size_t i = 0; i < w.size(); ++i) {
        const double rv[2] = {r[i].x, r[i].y}, wv[2] = {w[i].x, w[i].y};
        for (size_t a = 0; a < 2; ++a) {
            r_[a] += rv[a];
            w_[a] += wv[a];
            rr_[a] += rv[a] * rv[a];
            rw_[a] += rv[a] * wv[a];
        }
    }
    n_ += static_cast<double>(w.size());
}

TCharFit TWriterFit::Adjusted(const TCharFit& fit) const {
    if (n_ <= 0 || !fit.Valid()) return fit;
    const double size = fit.Size();
    const TPointD centre = fit.Map(54.5, 54.5);
    // The spread that a stroke across the character has, weighed as kPrior pairs: holds the
    // scale of an axis toward 1 while the strokes written so far barely span it.
    constexpr double kSpread = 0.15;
    const double lambda = kPrior * kSpread * kSpread;
    TCharFit out = fit;
    for (size_t a = 0; a < 2; ++a) {
        const double mr = r_[a] / n_, mw = w_[a] / n_;
        const double covariance = rw_[a] - n_ * mr * mw;
        const double variance = rr_[a] - n_ * mr * mr;
        const double scale =
            std::clamp((covariance + lambda) / (variance + lambda), 1 - kScaleLimit, 1 + kScaleLimit);
        const double shift =
            std::clamp((mw - scale * mr) * n_ / (n_ + kPrior), -kShiftLimit, kShiftLimit);
        if (!std::isfinite(scale) || !std::isfinite(shift)) return fit;
        // page = centre + scale (reference page - centre) + shift size
        const double c = a == 0 ? centre.x : centre.y;
        double& o = a == 0 ? out.ox : out.oy;
        double& s = a == 0 ? out.sx : out.sy;
        o = c + scale * (o - c) + shift * size;
        s *= scale;
    }
    return out;
}
