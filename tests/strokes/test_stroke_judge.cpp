// Judging whole written strokes against the reference polylines of the committed data.

#include "strokes/StrokeJudge.h"
#include "strokes/StrokeOrderData.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

const TStrokeOrderData& Data() {
    static const std::optional<TStrokeOrderData> data = [] {
        std::ifstream in(INKWARDE_STROKE_DATA, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        return TStrokeOrderData::Parse(bytes);
    }();
    if (!data) ADD_FAILURE() << "the data file does not read: " << INKWARDE_STROKE_DATA;
    static const TStrokeOrderData none;
    return data ? *data : none;
}

// A character of 400 pixels on the page.
const TCharFit kFit{40, 30, 400 / 109.0, 400 / 109.0};
constexpr double kSize = 400;

// Stroke s as a hand writes it: points every 3 pixels along the placed polyline, pushed
// sideways by a wobble of amplitude wobble (parts of the size), optionally backwards,
// moved by (dx, dy) (parts of the size), rounded to whole pixels.
std::vector<TPointD> Traced(std::span<const TRefPoint> s, double wobble, bool reversed = false,
                            double dx = 0, double dy = 0) {
    std::vector<TPointD> path;
    for (const TRefPoint p : s) path.push_back(kFit.Map(p));
    if (reversed) std::reverse(path.begin(), path.end());
    std::vector<TPointD> out;
    double along = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const TPointD a = path[i - 1], b = path[i];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0)) continue;
        const int n = std::max(1, static_cast<int>(len / 3));
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / n;
            const double side = wobble * kSize * std::sin((along + len * t) / kSize * 20);
            out.push_back({std::round(a.x + (b.x - a.x) * t - (b.y - a.y) / len * side + dx * kSize),
                           std::round(a.y + (b.y - a.y) * t + (b.x - a.x) / len * side + dy * kSize)});
        }
        along += len;
    }
    out.push_back({std::round(path.back().x + dx * kSize), std::round(path.back().y + dy * kSize)});
    return out;
}

// A straight line from a to b, points every 3 pixels.
std::vector<TPointD> Line(TPointD a, TPointD b) {
    std::vector<TPointD> out;
    const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3));
    for (int k = 0; k <= n; ++k)
        out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    return out;
}

std::string Name(char32_t ch, int32_t number) {
    std::string out;
    const auto c = static_cast<uint32_t>(ch);
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out + " " + std::to_string(number);
}

// Every stroke of characters with bends, hooks, dots and close parallel strokes, traced with
// a wobble: right with its number, backwards its direction is wrong, and as the number of
// the stroke before or after it, it is that stroke out of order.
TEST(StrokeJudge, TracedStrokesAreRightReversedOnesBackwardsOthersOutOfOrder) {
    for (const char32_t ch : {U'山', U'川', U'木', U'森', U'右', U'左', U'必', U'書', U'三', U'量',
                              U'小', U'水', U'九', U'鬱', U'あ', U'ア'}) {
        const TRefChar ref = Data().Find(ch);
        ASSERT_FALSE(ref.Empty());
        const auto count = static_cast<int32_t>(ref.StrokeCount());
        for (int32_t n = 1; n <= count; ++n) {
            SCOPED_TRACE(Name(ch, n));
            const std::span<const TRefPoint> s = ref.Stroke(static_cast<size_t>(n - 1));
            for (const double wobble : {0.0, 0.012}) {
                TStrokeJudgement j = StrokeJudge(ref, kFit, n, Traced(s, wobble));
                EXPECT_EQ(j.verdict, TStrokeVerdict::Right) << wobble << " matched " << j.matched;
                EXPECT_EQ(j.expected, n);
                j = StrokeJudge(ref, kFit, n, Traced(s, wobble, true));
                EXPECT_EQ(j.verdict, TStrokeVerdict::WrongDirection) << wobble << " " << j.matched;
            }
            for (const int32_t other : {n - 1, n + 1}) {
                if (other < 1 || other > count) continue;
                const TStrokeJudgement j = StrokeJudge(ref, kFit, other, Traced(s, 0.012));
                EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder) << "as " << other;
                EXPECT_EQ(j.matched, n) << "as " << other;
                EXPECT_EQ(j.expected, other);
            }
            if (HasFailure()) return;
        }
    }
}

TEST(StrokeJudge, VerdictsOfOddWriting) {
    const TRefChar yama = Data().Find(U'山');
    const TRefChar hitsu = Data().Find(U'必');
    const TRefChar ki = Data().Find(U'木');
    const TRefChar kawa = Data().Find(U'川');
    const auto start = [](std::span<const TRefPoint> s) { return kFit.Map(s.front()); };
    const auto end = [](std::span<const TRefPoint> s) { return kFit.Map(s.back()); };
    const auto mid = [](std::span<const TRefPoint> s) { return kFit.Map(s[s.size() / 2]); };
    // A zigzag over the box's bottom right corner, outside the character.
    std::vector<TPointD> scribble;
    for (int k = 0; k < 12; ++k)
        scribble.push_back({kFit.Map(95, 0).x + (k % 2) * 20.0, kFit.Map(0, 97).y + k * 4.0});
    const TPointD nan{std::nan(""), 0};
    // Stroke s traced with its end pulled aside by d (parts of the size), the more the
    // nearer the end: a sweep that one face draws further out than another.
    const auto Swept = [](std::span<const TRefPoint> s, double d) {
        std::vector<TPointD> t = Traced(s, 0);
        const TPointD a = t.front(), b = t.back();
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        for (size_t i = 0; i < t.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(t.size() - 1);
            t[i].x -= (b.y - a.y) / len * d * kSize * u * u;
            t[i].y += (b.x - a.x) / len * d * kSize * u * u;
        }
        return t;
    };
    // A short line of length (parts of the size) through the middle of s's chord, turned by
    // degrees from it.
    const auto Flick = [](std::span<const TRefPoint> s, double length, double degrees) {
        const TPointD a = kFit.Map(s.front()), b = kFit.Map(s.back());
        const double angle = std::atan2(b.y - a.y, b.x - a.x) + degrees * std::numbers::pi / 180;
        const TPointD m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double h = length * kSize / 2;
        return Line({m.x - h * std::cos(angle), m.y - h * std::sin(angle)},
                    {m.x + h * std::cos(angle), m.y + h * std::sin(angle)});
    };
    struct Case {
        const char* what;
        const TRefChar& ref;
        int32_t number;
        std::vector<TPointD> points;
        TStrokeVerdict verdict;
        int32_t matched = 0;
    };
    const Case cases[] = {
        // The bend is part of the stroke: 山's second stroke runs down, then right.
        {"山 2 as a straight line between its ends", yama, 2,
         Line(start(yama.Stroke(1)), end(yama.Stroke(1))), TStrokeVerdict::NotRecognised},
        {"山 2 as a line from its start to its corner", yama, 2,
         Line(start(yama.Stroke(1)), mid(yama.Stroke(1))), TStrokeVerdict::NotRecognised},
        {"山 2 traced 5 % of the size low", yama, 2, Traced(yama.Stroke(1), 0.01, false, 0, 0.05),
         TStrokeVerdict::Right},
        {"山 2 traced a third of the size low", yama, 2,
         Traced(yama.Stroke(1), 0.01, false, 0, 0.33), TStrokeVerdict::NotRecognised},
        {"川 1 with its sweep ending a quarter of the size further out", kawa, 1,
         Swept(kawa.Stroke(0), 0.26), TStrokeVerdict::Right},
        {"川 1 with its sweep ending a third of the size further out", kawa, 1,
         Swept(kawa.Stroke(0), 0.33), TStrokeVerdict::NotRecognised},
        {"山 3 in place of 2", yama, 2, Traced(yama.Stroke(2), 0.01), TStrokeVerdict::WrongOrder, 3},
        {"山 1 again as 3", yama, 3, Traced(yama.Stroke(0), 0.01), TStrokeVerdict::WrongOrder, 1},
        {"a fourth stroke of 山", yama, 4, Traced(yama.Stroke(0), 0), TStrokeVerdict::TooMany},
        {"a scribble beside the character", yama, 1, scribble, TStrokeVerdict::NotRecognised},
        {"木's horizontal as its vertical", ki, 2, Traced(ki.Stroke(0), 0.01),
         TStrokeVerdict::WrongOrder, 1},
        // Dots: their angle is free, their sense is not.
        {"必's dot", hitsu, 1, Traced(hitsu.Stroke(0), 0), TStrokeVerdict::Right},
        {"必's dot upwards", hitsu, 1, Traced(hitsu.Stroke(0), 0, true),
         TStrokeVerdict::WrongDirection},
        // Written as a dot, a stroke's sense is a flick of the hand: a dot across 必's
        // first stroke, a little against its way, is that stroke.
        {"必's dot as a flick across it", hitsu, 1, Flick(hitsu.Stroke(0), 0.035, 110),
         TStrokeVerdict::Right},
        // A tap has no direction to judge.
        {"a tap on 必's dot", hitsu, 1, {mid(hitsu.Stroke(0))}, TStrokeVerdict::NotRecognised},
        {"a tap on 山's middle stroke", yama, 1, {mid(yama.Stroke(0))},
         TStrokeVerdict::NotRecognised},
        {"a tap twice on one pixel", yama, 1, {start(yama.Stroke(0)), start(yama.Stroke(0))},
         TStrokeVerdict::NotRecognised},
        {"no points", yama, 1, {}, TStrokeVerdict::NotRecognised},
        {"only points that are no numbers", yama, 1, {nan, nan}, TStrokeVerdict::NotRecognised},
        {"a point that is no number among right ones", yama, 1,
         [&] {
             std::vector<TPointD> p = Traced(yama.Stroke(0), 0);
             p.insert(p.begin() + 3, nan);
             return p;
         }(),
         TStrokeVerdict::Right},
        {"number 0", yama, 0, Traced(yama.Stroke(0), 0), TStrokeVerdict::NotRecognised},
        {"a character without strokes", TRefChar{}, 1, Traced(yama.Stroke(0), 0),
         TStrokeVerdict::TooMany},
    };
    for (const Case& c : cases) {
        const TStrokeJudgement j = StrokeJudge(c.ref, kFit, c.number, c.points);
        EXPECT_EQ(j.verdict, c.verdict) << c.what << " (matched " << j.matched << ")";
        EXPECT_EQ(j.matched, c.matched) << c.what;
        EXPECT_EQ(j.expected, c.number) << c.what;
    }
    // Without a place on the page nothing is recognised.
    EXPECT_EQ(StrokeJudge(yama, TCharFit{}, 1, Traced(yama.Stroke(0), 0)).verdict,
              TStrokeVerdict::NotRecognised);
}

// The same judgement at any size: distances count in parts of the character's size.
TEST(StrokeJudge, VerdictsDoNotDependOnTheSizeOnThePage) {
    const TRefChar ref = Data().Find(U'書');
    for (const double size : {60.0, 400.0, 2000.0}) {
        const TCharFit fit{7, 11, size / 109.0, size / 109.0};
        for (size_t k = 0; k < ref.StrokeCount(); ++k) {
            std::vector<TPointD> points;
            for (const TRefPoint p : ref.Stroke(k)) points.push_back(fit.Map(p.x + 2, p.y + 1));
            const auto n = static_cast<int32_t>(k + 1);
            EXPECT_EQ(StrokeJudge(ref, fit, n, points).verdict, TStrokeVerdict::Right) << size << " " << n;
        }
    }
}

// A stroke already written right is no rival of the next: the second stroke of 三 written
// high, nearer the first than its own place, is the second stroke once the first is
// written; the first written twice is not the second.
TEST(StrokeJudge, StrokesWrittenRightAreNoRivals) {
    const TRefChar ref = Data().Find(U'三');
    ASSERT_EQ(ref.StrokeCount(), 3u);
    const auto meanY = [&](size_t k) {
        double sum = 0;
        for (const TRefPoint p : ref.Stroke(k)) sum += p.y;
        return sum / static_cast<double>(ref.Stroke(k).size()) / 109;
    };
    const std::vector<TPointD> high =
        Traced(ref.Stroke(1), 0.005, false, 0, 0.6 * (meanY(0) - meanY(1)));
    const std::vector<size_t> first{0};

    const TStrokeJudgement before = StrokeJudge(ref, kFit, 2, high);
    EXPECT_EQ(before.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(before.matched, 1);
    EXPECT_EQ(StrokeJudge(ref, kFit, 2, high, first).verdict, TStrokeVerdict::Right);

    const std::vector<TPointD> again = Traced(ref.Stroke(0), 0.005);
    EXPECT_NE(StrokeJudge(ref, kFit, 2, again, first).verdict, TStrokeVerdict::Right);
    // The stroke with the number counts even when listed as written (taken back and
    // written again).
    const std::vector<size_t> all{0, 1};
    EXPECT_EQ(StrokeJudge(ref, kFit, 2, Traced(ref.Stroke(1), 0.005), all).verdict,
              TStrokeVerdict::Right);
}

// A written stroke between its place and a parallel neighbour's, nearer the neighbour, is
// still its own stroke while within the shift a writer may have; written on the
// neighbour's place, it is the neighbour.
TEST(StrokeJudge, ParallelNeighbourBetterOnlyByPlace) {
    const TRefChar ref = Data().Find(U'言');
    ASSERT_EQ(ref.StrokeCount(), 7u);
    const auto meanY = [&](size_t k) {
        double sum = 0;
        for (const TRefPoint p : ref.Stroke(k)) sum += p.y;
        return sum / static_cast<double>(ref.Stroke(k).size()) / 109;
    };
    // Strokes 3 and 4: short horizontals one above the other.
    const double gap = meanY(3) - meanY(2);
    ASSERT_GT(gap, 0.08);
    ASSERT_LT(gap, 0.16);
    const std::vector<size_t> done{0, 1};
    const std::vector<TPointD> between = Traced(ref.Stroke(2), 0.003, false, 0, 0.6 * gap);
    EXPECT_EQ(StrokeJudge(ref, kFit, 3, between, done).verdict, TStrokeVerdict::Right);

    const std::vector<TPointD> onFourth = Traced(ref.Stroke(2), 0.003, false, 0, gap);
    const TStrokeJudgement j = StrokeJudge(ref, kFit, 3, onFourth, done);
    EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(j.matched, 4);
}

// A stroke written again over its own ink is that stroke again, even where the stroke due
// beside it would otherwise take it (言's short horizontals, a small gap apart); the due
// stroke written a little toward that ink is still the due stroke.
TEST(StrokeJudge, AStrokeWrittenAgainOverItsInkIsThatStroke) {
    const TRefChar ref = Data().Find(U'言');
    ASSERT_EQ(ref.StrokeCount(), 7u);
    const auto meanY = [&](size_t k) {
        double sum = 0;
        for (const TRefPoint p : ref.Stroke(k)) sum += p.y;
        return sum / static_cast<double>(ref.Stroke(k).size()) / 109;
    };
    const double gap = meanY(3) - meanY(2);
    const std::vector<size_t> done{0, 1, 2};
    const std::vector<TPointD> third = Traced(ref.Stroke(2), 0.003);
    const TWrittenStroke ink[] = {{2, third}};
    const std::vector<TPointD> again = Traced(ref.Stroke(2), 0.003, false, 0, 0.3 * gap);
    // Without the ink, nothing but the due stroke is near.
    EXPECT_EQ(StrokeJudge(ref, kFit, 4, again, done).verdict, TStrokeVerdict::Right);
    const TStrokeJudgement j = StrokeJudge(ref, kFit, 4, again, done, {}, ink);
    EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(j.expected, 4);
    EXPECT_EQ(j.matched, 3);
    const std::vector<TPointD> fourth = Traced(ref.Stroke(3), 0.003, false, 0, -0.3 * gap);
    EXPECT_EQ(StrokeJudge(ref, kFit, 4, fourth, done, {}, ink).verdict, TStrokeVerdict::Right);
}

// A character written a little low and large all through: its later strokes lie closer to
// the reference's next strokes than to their own, until the writer's fit has learnt the
// hand from the strokes before.
TEST(WriterFit, LearnsWhereTheWriterPutsTheCharacter) {
    const TRefChar ref = Data().Find(U'書');
    const TPointD centre = kFit.Map(54.5, 54.5);
    const auto hand = [&](std::span<const TRefPoint> s) {
        std::vector<TPointD> out = Traced(s, 0.005);
        for (TPointD& p : out)
            p = {centre.x + (p.x - centre.x) * 1.06 + 0.03 * kSize,
                 centre.y + (p.y - centre.y) * 1.08 + 0.06 * kSize};
        return out;
    };
    TWriterFit writer;
    EXPECT_TRUE(writer.Empty());
    const TCharFit same = writer.Adjusted(kFit);
    EXPECT_EQ(same.ox, kFit.ox);
    EXPECT_EQ(same.sy, kFit.sy);
    int32_t wrongWithout = 0;
    for (size_t k = 0; k < ref.StrokeCount(); ++k) {
        const std::vector<TPointD> points = hand(ref.Stroke(k));
        const auto n = static_cast<int32_t>(k + 1);
        wrongWithout += StrokeJudge(ref, kFit, n, points).verdict != TStrokeVerdict::Right;
        const TStrokeJudgement j = StrokeJudge(ref, writer.Adjusted(kFit), n, points);
        EXPECT_EQ(j.verdict, TStrokeVerdict::Right) << n << " matched " << j.matched;
        if (j.verdict == TStrokeVerdict::Right) writer.Add(ref, kFit, k, points);
    }
    EXPECT_GT(wrongWithout, 0);
    // What it learnt: larger and lower, within its limits.
    const TCharFit learnt = writer.Adjusted(kFit);
    EXPECT_GT(learnt.sx, kFit.sx);
    EXPECT_LE(learnt.sx, kFit.sx * (1 + TWriterFit::kScaleLimit) + 1e-9);
    EXPECT_GT(learnt.Map(54.5, 54.5).y, centre.y + 0.02 * kSize);

    // Strokes far off teach no more than the limits allow.
    TWriterFit far;
    std::vector<TPointD> points = Traced(ref.Stroke(0), 0);
    for (TPointD& p : points) p.y += kSize;
    far.Add(ref, kFit, 0, points);
    far.Add(ref, kFit, 99, points); // no such stroke: ignored
    const TCharFit moved = far.Adjusted(kFit);
    EXPECT_NEAR(moved.Map(54.5, 54.5).y - centre.y, TWriterFit::kShiftLimit * kFit.Size(), 1e-6);
}

} // namespace
