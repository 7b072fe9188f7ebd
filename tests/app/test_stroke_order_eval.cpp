// The stroke-order check measured on writing from an independent source: the medians of
// hanzi-writer-data (Make Me a Hanzi, drawn from Chinese fonts, not from KanjiVG) for the
// kyōiku kanji, fitted to the glyph on the template as a teacher tracing it would, and
// written in hanzi-writer's order through the surface's own pointer handlers with the
// check on. Whether the two sources agree on the order is decided apart from the judge:
// by the assignment of hanzi strokes to reference strokes with the least total distance.
//
// A fixed sample runs by default; INKWARDE_ORDER_EVAL=all runs every character and prints
// the figures, =tune the half the judge's tolerances were chosen on (even code points),
// =holdout the other half, on which they are measured honestly. Skipped when the npm data
// has not been fetched (scripts/npm-data.sh).

#include "StrokeOrderWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/StrokeCheck.h"
#include "app/TemplateFit.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "settings/Settings.h"
#include "strokes/StrokeJudge.h"
#include "strokes/StrokeOrderData.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kHanziDir = std::string(INKWARDE_NPM_DATA) + "/hanzi-writer-data/package";

using TPolyline = std::vector<TPointD>;

// The kyōiku kanji of the fixture, in its order.
std::vector<char32_t> Kyoiku() {
    QFile file(INKWARDE_FIXTURES "/kyoiku-kanji.txt");
    std::vector<char32_t> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('#') || line.size() < 3) continue;
        for (const char32_t ch : line.mid(2).toUcs4()) out.push_back(ch);
    }
    return out;
}

// The medians of ch in hanzi-writer's order, in its 1024 box turned y down (y' = 900 - y)
// and scaled to the reference box (109): the fit treats thin axes alike in both.
std::vector<TPolyline> HanziMedians(char32_t ch) {
    QFile file(QString::fromStdString(kHanziDir) + "/" + QString::fromUcs4(&ch, 1) + ".json");
    std::vector<TPolyline> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QJsonArray medians =
        QJsonDocument::fromJson(file.readAll()).object()["medians"].toArray();
    for (const QJsonValue& m : medians) {
        TPolyline line;
        for (const QJsonValue& p : m.toArray()) {
            const QJsonArray xy = p.toArray();
            line.push_back({xy[0].toDouble() * 109 / 1024, (900 - xy[1].toDouble()) * 109 / 1024});
        }
        if (line.size() == 1) line.push_back(line.front());
        out.push_back(line);
    }
    return out;
}

TBoxD ExtentOf(const std::vector<TPolyline>& strokes) {
    TBoxD box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const TPolyline& s : strokes)
        for (const TPointD p : s) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

// The assignment of rows to columns with the least total cost (Hungarian method).
std::vector<size_t> Assignment(const std::vector<std::vector<double>>& cost) {
    const size_t n = cost.size();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> u(n + 1), v(n + 1);
    std::vector<size_t> p(n + 1), way(n + 1);
    for (size_t i = 1; i <= n; ++i) {
        p[0] = i;
        size_t j0 = 0;
        std::vector<double> minv(n + 1, inf);
        std::vector<bool> used(n + 1, false);
        do {
            used[j0] = true;
            const size_t i0 = p[j0];
            double delta = inf;
            size_t j1 = 0;
            for (size_t j = 1; j <= n; ++j) {
                if (used[j]) continue;
                const double cur = cost[i0 - 1][j - 1] - u[i0] - v[j];
                if (cur < minv[j]) {
                    minv[j] = cur;
                    way[j] = j0;
                }
                if (minv[j] < delta) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            for (size_t j = 0; j <= n; ++j) {
                if (used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            }
            j0 = j1;
        } while (p[j0] != 0);
        do {
            const size_t j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    std::vector<size_t> rowToCol(n);
    for (size_t j = 1; j <= n; ++j) rowToCol[p[j] - 1] = j - 1;
    return rowToCol;
}

// The mean distance of two polylines resampled alike, whichever way round fits better.
double PolylineDistance(const TPolyline& a, const TPolyline& b) {
    TJudgeSamples sa, sb;
    JudgeResample(a, sa);
    JudgeResample(b, sb);
    double forward = 0, backward = 0;
    for (size_t i = 0; i < sa.size(); ++i) {
        forward += std::hypot(sa[i].x - sb[i].x, sa[i].y - sb[i].y);
        const TPointD r = sb[sb.size() - 1 - i];
        backward += std::hypot(sa[i].x - r.x, sa[i].y - r.y);
    }
    return std::min(forward, backward);
}

// A quicker hand: the character moved by up to 4 % of its size and scaled by up to ±6 %
// about its centre, each stroke's ends moved by up to 3 %, the move spread along the
// stroke in proportion to its length.
void QuickHand(std::vector<TPolyline>& strokes, double size, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(-1, 1);
    const TBoxD box = ExtentOf(strokes);
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double dx = 0.04 * size * unit(rng), dy = 0.04 * size * unit(rng);
    const double scale = 1 + 0.06 * unit(rng);
    for (TPolyline& s : strokes) {
        const TPointD e0{0.03 * size * unit(rng), 0.03 * size * unit(rng)};
        const TPointD e1{0.03 * size * unit(rng), 0.03 * size * unit(rng)};
        double length = 0;
        for (size_t i = 1; i < s.size(); ++i)
            length += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
        double along = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if (i > 0) along += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
            const double t = length > 0 ? along / length : 0;
            s[i] = {cx + (s[i].x - cx) * scale + dx + e0.x * (1 - t) + e1.x * t,
                    cy + (s[i].y - cy) * scale + dy + e0.y * (1 - t) + e1.y * t};
        }
    }
}

// Agreeing characters: the strokes written while due and how many were circled, the
// characters without a cross, the strokes written in order after a cross (another stroke
// still due) and how many were crossed. Disagreeing characters: the strokes written while
// another was due and how many were crossed, the strokes written while due (the second of
// a swapped pair) and how many were circled.
struct TFigures {
    int32_t agreeChars = 0, agreeStrokes = 0, agreeRight = 0, agreeClean = 0;
    int32_t agreeAfterCross = 0, agreeAfterCrossCrossed = 0;
    int32_t disagreeChars = 0, outOfOrder = 0, outOfOrderCrossed = 0;
    int32_t disagreeDue = 0, disagreeDueRight = 0;
    double StrokesRight() const { return 100.0 * agreeRight / std::max(1, agreeStrokes); }
    double CharsClean() const { return 100.0 * agreeClean / std::max(1, agreeChars); }
    double Crossed() const { return 100.0 * outOfOrderCrossed / std::max(1, outOfOrder); }
};

class StrokeOrderEvalTest : public StrokeOrderWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        if (!std::filesystem::exists(kHanziDir + "/" + "山.json"))
            GTEST_SKIP() << "hanzi-writer-data not fetched (scripts/npm-data.sh hanzi-writer-data)";
        WindowOpen(INKWARDE_STROKE_DATA);
    }

    // The characters of both sources with equal stroke counts, split by whether the
    // sources agree on the order; placed on the template of the word ch.
    struct TChar {
        char32_t ch;
        std::vector<TPolyline> medians;
    };
    std::vector<TChar> Candidates() {
        std::vector<TChar> out;
        for (const char32_t ch : Kyoiku()) {
            const TRefChar ref = StrokeOrderRef()->Find(ch);
            std::vector<TPolyline> medians = HanziMedians(ch);
            if (ref.Empty() || medians.size() != ref.StrokeCount()) continue;
            out.push_back({ch, std::move(medians)});
        }
        return out;
    }

    // Shows ch as a one-character word with the stroke-order pen and the check on.
    void Show(char32_t ch) {
        const QString path = dir.filePath("word.txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write((QString::fromUcs4(&ch, 1) + "\n").toUtf8());
        file.close();
        frm->WordPages->WordListLoad(path);
        frm->Commands->ActFudeExecute(*frm->Commands->ActFude);
        if (!OrderCheck) {
            frm->Commands->ActOrderCheck->Execute();
            frm->Commands->ActOrderCheck->Update();
        }
    }

    // Writes a polyline (picture coordinates) with a point every 3 pixels, through the
    // pointer handlers in control coordinates.
    void Write(const TPolyline& s) {
        const surface::ViewState view{surface->px, surface->py, surface->bai};
        std::vector<plat::Point> points;
        const auto add = [&](TPointD p) {
            const plat::Point q =
                surface::PictureToScreen(view, {static_cast<int32_t>(std::lround(p.x)),
                                                static_cast<int32_t>(std::lround(p.y))});
            if (points.empty() || points.back().x != q.x || points.back().y != q.y)
                points.push_back(q);
        };
        add(s.front());
        for (size_t i = 1; i < s.size(); ++i) {
            const TPointD a = s[i - 1], b = s[i];
            const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3));
            for (int k = 1; k <= n; ++k)
                add({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
        }
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, points.front().x,
                           points.front().y);
        for (size_t i = 1; i < points.size(); ++i)
            surface->MouseMove(plat::ssLeft, points[i].x, points[i].y);
        surface->MouseUp(plat::MouseButton::Left, 0, points.back().x, points.back().y);
    }

    // A character shown and both sources placed on its glyph: the reference fit, the
    // medians as traced, and whether the sources agree on the order (hanzi stroke i is
    // reference stroke assigned[i]).
    struct TPlaced {
        TCharFit fit;
        std::vector<TPolyline> written;
        std::vector<size_t> assigned;
        bool agree = false;
    };
    std::optional<TPlaced> Place(const TChar& c) {
        Show(c.ch);
        const TRefChar ref = StrokeOrderRef()->Find(c.ch);
        TPlaced p;
        p.fit = CharFitOf(frm->Doc.CharTable, 0);
        const TCharFit hanziFit =
            FitExtent(ExtentOf(c.medians), CharInkExtent(frm->Doc.CharTable, 0));
        if (!p.fit.Valid() || !hanziFit.Valid()) return std::nullopt;
        for (const TPolyline& m : c.medians) {
            TPolyline s;
            for (const TPointD q : m) s.push_back(hanziFit.Map(q.x, q.y));
            p.written.push_back(s);
        }
        const size_t n = ref.StrokeCount();
        std::vector<std::vector<double>> cost(n, std::vector<double>(n));
        for (size_t j = 0; j < n; ++j) {
            TPolyline r;
            for (const TRefPoint q : ref.Stroke(j)) r.push_back(p.fit.Map(q));
            for (size_t i = 0; i < n; ++i) cost[i][j] = PolylineDistance(p.written[i], r);
        }
        p.assigned = Assignment(cost);
        p.agree = true;
        for (size_t i = 0; i < n; ++i) p.agree = p.agree && p.assigned[i] == i;
        return p;
    }

    // Writes every character of chars with the hand and tallies the verdicts.
    TFigures Measure(const std::vector<TChar>& chars, bool quick, bool verbose) {
        TFigures f;
        for (const TChar& c : chars) {
            std::optional<TPlaced> placed = Place(c);
            if (!placed) {
                ADD_FAILURE() << "no fit for " << QString::fromUcs4(&c.ch, 1).toStdString();
                continue;
            }
            const TCharFit fit = placed->fit;
            std::vector<TPolyline>& written = placed->written;
            const std::vector<size_t>& assigned = placed->assigned;
            const bool agree = placed->agree;
            const size_t n = written.size();
            Show(c.ch);
            if (quick) {
                std::mt19937 rng(static_cast<uint32_t>(c.ch));
                QuickHand(written, fit.Size(), rng);
            }
            for (const TPolyline& s : written) Write(s);
            const std::vector<TScreenMark>& marks = surface->ScreenMarks();
            EXPECT_EQ(marks.size(), n) << QString::fromUcs4(&c.ch, 1).toStdString();
            if (marks.size() != n) continue;
            // The check judges each stroke against the stroke due: the lowest not yet judged
            // right (as the check counts them, a stroke circled wrongly included). A stroke
            // written while it is due must be circled, any other crossed.
            std::string wrong;
            size_t due = 0;
            bool clean = true;
            for (size_t i = 0; i < n; ++i) {
                const bool right = marks[i].right;
                const bool isDue = assigned[i] == due;
                if (right) ++due;
                clean = clean && right;
                if (agree && isDue) {
                    ++f.agreeStrokes;
                    f.agreeRight += right;
                    if (!right) wrong += " " + std::to_string(i + 1);
                } else if (agree) {
                    // Written in order after a cross: another stroke is still due.
                    ++f.agreeAfterCross;
                    f.agreeAfterCrossCrossed += !right;
                } else if (!isDue) {
                    ++f.outOfOrder;
                    f.outOfOrderCrossed += !right;
                    if (right)
                        wrong += " " + std::to_string(i + 1) +
                                 "(=" + std::to_string(assigned[i] + 1) + ")";
                } else {
                    ++f.disagreeDue;
                    f.disagreeDueRight += right;
                }
            }
            if (agree) {
                ++f.agreeChars;
                f.agreeClean += clean;
            } else {
                ++f.disagreeChars;
            }
            if (verbose && !wrong.empty())
                std::printf("  %s %s:%s\n", QString::fromUcs4(&c.ch, 1).toUtf8().constData(),
                            agree ? "crossed" : "circled while another was due", wrong.c_str());
        }
        return f;
    }

    static void Print(const char* what, const TFigures& f) {
        std::printf("%s: agreeing %d characters, %d strokes written when due, %.2f %% right, "
                    "%.2f %% of characters without a cross, %d strokes after a cross (%d "
                    "crossed); disagreeing %d characters, %d strokes written while another was "
                    "due, %.2f %% crossed, %d written when due (%d right)\n",
                    what, f.agreeChars, f.agreeStrokes, f.StrokesRight(), f.CharsClean(),
                    f.agreeAfterCross, f.agreeAfterCrossCrossed, f.disagreeChars, f.outOfOrder,
                    f.Crossed(), f.disagreeDue, f.disagreeDueRight);
    }
};

TEST_F(StrokeOrderEvalTest, IndependentWritingIsJudgedAsTheSourcesAgree) {
    std::vector<TChar> chars = Candidates();
    ASSERT_GT(chars.size(), 800u);
    const QString eval = qEnvironmentVariable("INKWARDE_ORDER_EVAL");
    const bool all = eval == QStringLiteral("all") || eval == QStringLiteral("tune") ||
                     eval == QStringLiteral("holdout");
    if (eval == QStringLiteral("tune") || eval == QStringLiteral("holdout")) {
        // The tolerances were chosen on the even code points only.
        const char32_t odd = eval == QStringLiteral("holdout") ? 1 : 0;
        std::erase_if(chars, [&](const TChar& c) { return c.ch % 2 != odd; });
        std::printf("%s half: %zu characters\n", eval.toUtf8().constData(), chars.size());
    }
    if (!all) {
        // A fixed sample spread over the grades: 80 characters on whose order the sources
        // agree and 30 on which they do not, each evenly spaced in the kyōiku order.
        std::vector<TChar> agreeing, disagreeing;
        for (const TChar& c : chars) {
            const std::optional<TPlaced> p = Place(c);
            if (p) (p->agree ? agreeing : disagreeing).push_back(c);
        }
        ASSERT_GE(agreeing.size(), 80u);
        ASSERT_GE(disagreeing.size(), 30u);
        std::vector<TChar> sample;
        for (size_t i = 0; i < 80; ++i) sample.push_back(agreeing[i * agreeing.size() / 80]);
        for (size_t i = 0; i < 30; ++i) sample.push_back(disagreeing[i * disagreeing.size() / 30]);
        chars = std::move(sample);
    }
    const TFigures exact = Measure(chars, false, all);
    const TFigures quick = Measure(chars, true, all);
    Print("exact hand", exact);
    Print("quicker hand", quick);
    EXPECT_GE(exact.StrokesRight(), 99.0);
    EXPECT_GE(exact.CharsClean(), 93.0);
    EXPECT_GE(exact.Crossed(), 95.0);
    // The quicker hand: within two points of the same marks.
    EXPECT_GE(quick.StrokesRight(), 99.0 - 2);
    EXPECT_GE(quick.CharsClean(), 93.0 - 2);
    EXPECT_GE(quick.Crossed(), 95.0 - 2);
}

} // namespace
