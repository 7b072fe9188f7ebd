// The model (お手本) on the template, with the committed reference data: where its lines
// lie against the template's ink in every template face installed, where its numbers go,
// and how a stroke is drawn in part or highlighted.

#include "pages/CharColumns.h"
#include "app/ModelDraw.h"
#include "app/TemplateFit.h"
#include "app/WordPages.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Color.h"
#include "platform/text/FontResolve.h"
#include "settings/Settings.h"
#include "strokes/StrokeOrderData.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The template faces the program offers, and IPA P明朝 as a face a user picks.
const char* const kFaces[] = {"Klee One", "IPAMincho", "KanjiStrokeOrders", "IPAPMincho"};
// One-character words: kanji whose model was far off the template before, and kana.
const char* const kWords[] = {"山", "川", "田", "口", "日", "木", "水", "火", "月", "本",
                              "子", "女", "手", "右", "左", "必", "書", "馬", "長", "糸",
                              "何", "学", "校", "気", "あ", "の", "ぬ", "き", "カ", "ア"};
// The page: a 1920 x 1080 screen less the window's top strip.
constexpr int32_t kPageW = 1920;
constexpr int32_t kPageH = 1000;
// A model pixel counts as on the template when it lies within this part of the
// character's size of the template's ink.
constexpr double kNear = 0.03;

uint32_t Pixel(const plat::Bitmap& b, int32_t x, int32_t y) {
    return b.Row32(y)[x] & 0xFFFFFF;
}

// For each row, how many template ink pixels (anything but white) lie left of each column:
// whether there is ink within a distance of a point is then a few lookups per row.
class InkNear {
public:
    explicit InkNear(const plat::Bitmap& page) : w_(page.Width()), h_(page.Height()) {
        before_.assign(static_cast<size_t>(w_ + 1) * static_cast<size_t>(h_), 0);
        for (int32_t y = 0; y < h_; ++y) {
            int32_t* row = &before_[static_cast<size_t>(y) * static_cast<size_t>(w_ + 1)];
            for (int32_t x = 0; x < w_; ++x) row[x + 1] = row[x] + (Pixel(page, x, y) != 0xFFFFFF);
        }
    }
    bool Within(int32_t x, int32_t y, double r) const {
        const auto ri = static_cast<int32_t>(std::floor(r));
        for (int32_t dy = -ri; dy <= ri; ++dy) {
            const int32_t yy = y + dy;
            if (yy < 0 || yy >= h_) continue;
            const auto half = static_cast<int32_t>(std::floor(std::sqrt(r * r - dy * dy)));
            const int32_t a = std::max(0, x - half), b = std::min(w_, x + half + 1);
            if (a >= b) continue;
            const int32_t* row = &before_[static_cast<size_t>(yy) * static_cast<size_t>(w_ + 1)];
            if (row[b] - row[a] > 0) return true;
        }
        return false;
    }

private:
    int32_t w_, h_;
    std::vector<int32_t> before_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class ModelDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        PracticeGuides = false;
        StrokeOrderRefReset({INKWARDE_STROKE_DATA});
        ASSERT_NE(StrokeOrderRef(), nullptr) << INKWARDE_STROKE_DATA;
    }
    bool Render(const char* face, const char* word, int32_t w = kPageW, int32_t h = kPageH) {
        if (!plat::IsFontInstalled(QString::fromUtf8(face))) return false;
        TextFont = QString::fromUtf8(face);
        return TemplateRender(plain, w, h, QString::fromUtf8(word), &chars);
    }
    plat::Bitmap plain{plat::PixelFormat::Rgb32};
    TCharTable chars; // the columns of the word rendered last
};

// The share of the pixels the model adds (its numbers left out) that lie on the template's
// ink or within kNear of the character's size of it.
double ModelOnTemplate(const TCharTable& chars, const plat::Bitmap& plain,
                       const plat::Bitmap& model) {
    const TCharFit fit = CharFitOf(chars, 0);
    const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[0]);
    std::vector<TBoxD> numbers = ModelNumberBoxes(ref, fit);
    const InkNear near(plain);
    const double r = kNear * fit.Size();
    int64_t added = 0, close = 0;
    for (int32_t y = 0; y < plain.Height(); ++y) {
        for (int32_t x = 0; x < plain.Width(); ++x) {
            if (Pixel(plain, x, y) == Pixel(model, x, y)) continue;
            bool inNumber = false;
            for (const TBoxD& b : numbers)
                inNumber = inNumber || (x >= b.left - 2 && x < b.right + 2 && y >= b.top - 2 &&
                                        y < b.bottom + 2);
            if (inNumber) continue;
            ++added;
            close += near.Within(x, y, r);
        }
    }
    return added == 0 ? 0 : static_cast<double>(close) / static_cast<double>(added);
}

TEST_F(ModelDrawTest, TheModelLiesOnTheTemplatesInkInEveryFace) {
    int faces = 0;
    for (const char* face : kFaces) {
        std::vector<double> shares;
        std::string worst;
        double worstShare = 2;
        for (const char* word : kWords) {
            if (!Render(face, word)) break;
            SCOPED_TRACE(std::string(face) + " " + word);
            plat::Bitmap model{plat::PixelFormat::Rgb32};
            model.SetSize(plain.Width(), plain.Height());
            model.GetCanvas().Draw(0, 0, plain);
            ModelTemplateDraw(model, chars);
            ASSERT_TRUE(CharFitOf(chars, 0).Valid());
            const double share = ModelOnTemplate(chars, plain, model);
            shares.push_back(share);
            if (share < worstShare) worstShare = share, worst = word;
            EXPECT_GE(share, 0.9);
        }
        if (shares.empty()) continue;
        ++faces;
        const std::string figures = std::string(face) + ": median " +
                                    std::to_string(Median(shares) * 100) + " %, least " +
                                    std::to_string(worstShare * 100) + " % (" + worst + ")";
        std::printf("model on the template, %s\n", figures.c_str());
        RecordProperty(face, figures);
        EXPECT_GE(Median(shares), 0.98) << face;
    }
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

} // namespace

namespace {

double DistToPath(const TBoxD& b, std::span<const TRefPoint> stroke, const TCharFit& fit) {
    // The distance from the box to the path, sampled finely along it.
    double best = 1e300;
    if (stroke.size() == 1) {
        const TPointD p = fit.Map(stroke[0]);
        return std::hypot(std::max({b.left - p.x, 0.0, p.x - b.right}),
                          std::max({b.top - p.y, 0.0, p.y - b.bottom}));
    }
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        const TPointD a = fit.Map(stroke[i]), c = fit.Map(stroke[i + 1]);
        for (int j = 0; j <= 20; ++j) {
            const double x = a.x + (c.x - a.x) * j / 20, y = a.y + (c.y - a.y) * j / 20;
            const double dx = std::max({b.left - x, 0.0, x - b.right});
            const double dy = std::max({b.top - y, 0.0, y - b.bottom});
            best = std::min(best, std::hypot(dx, dy));
        }
    }
    return best;
}

} // namespace

TEST_F(ModelDrawTest, NumbersCoverNeitherStrokesNorEachOther) {
    int faces = 0;
    for (const char* face : kFaces) {
        int numbers = 0, onStrokes = 0, overlaps = 0;
        double farthest = 0, apart = 0;
        for (const char* word : kWords) {
            if (!Render(face, word, 1200, 700)) break;
            SCOPED_TRACE(std::string(face) + " " + word);
            const TCharFit fit = CharFitOf(chars, 0);
            const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[0]);
            const std::vector<TBoxD> boxes = ModelNumberBoxes(ref, fit);
            ASSERT_EQ(boxes.size(), ref.StrokeCount());
            for (size_t k = 0; k < boxes.size(); ++k) {
                ++numbers;
                // Not over any stroke's line (3 % of the size wide; touching its edge is
                // no cover).
                double clear = 1e300;
                for (size_t j = 0; j < ref.StrokeCount(); ++j)
                    clear = std::min(clear,
                                     DistToPath(boxes[k], ref.Stroke(j), StrokeFitOf(ref, fit, j)));
                const bool on = clear < 0.012 * fit.Size();
                onStrokes += on;
                EXPECT_FALSE(on) << "number " << k + 1 << " on a stroke: " << clear / fit.Size();
                // Beside its own stroke's start.
                const TRefPoint start = ref.Stroke(k).front();
                const double d =
                    DistToPath(boxes[k], std::span(&start, 1), StrokeFitOf(ref, fit, k)) /
                    fit.Size();
                farthest = std::max(farthest, d);
                apart += d;
                for (size_t j = 0; j < k; ++j) {
                    const TBoxD& a = boxes[k];
                    const TBoxD& b = boxes[j];
                    // Apart by at least a third of a digit's height: "4" and "10" side by
                    // side would read as 410.
                    const double gap = (a.Height() + b.Height()) / 6;
                    overlaps += a.left < b.right + gap && b.left < a.right + gap &&
                                a.top < b.bottom + gap && b.top < a.bottom + gap;
                }
            }
        }
        if (numbers == 0) continue;
        ++faces;
        apart /= numbers;
        std::printf("numbers, %s: %d, %d on a stroke, %d overlapping; from their starts %.3f of "
                    "the size on average, %.3f at most\n",
                    face, numbers, onStrokes, overlaps, apart, farthest);
        EXPECT_EQ(overlaps, 0) << face;
        EXPECT_LT(apart, 0.08) << face;
        EXPECT_LT(farthest, 0.25) << face;
    }
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

TEST_F(ModelDrawTest, AStrokeDrawnInPartHasNoHeadAndTheHighlightIsOrange) {
    ASSERT_TRUE(Render("Klee One", "山") || Render("IPAMincho", "山"));
    const TCharFit fit = CharFitOf(chars, 0);
    const TRefChar ref = StrokeOrderRef()->Find(U'山');
    ASSERT_TRUE(fit.Valid());
    // Stroke 2 of 山: down, then along the bottom.
    const size_t k = 1;
    const std::span<const TRefPoint> path = ref.Stroke(k);
    const TCharFit placed = StrokeFitOf(ref, fit, k);
    const TBoxD number = ModelNumberBoxes(ref, fit)[k];
    const uint32_t blank = 0xFFFFFF;
    struct Drawn {
        int32_t changed = 0, wide = 0, orange = 0, inNumber = 0;
    };
    const auto draw = [&](double part, bool highlighted) {
        plat::Bitmap pict{plat::PixelFormat::Rgb32};
        pict.SetSize(plain.Width(), plain.Height());
        plat::Canvas& canvas = pict.GetCanvas();
        canvas.brush = {blank, plat::BrushStyle::Solid};
        canvas.FillRect({0, 0, pict.Width(), pict.Height()});
        ModelStrokeDraw(canvas, ref, fit, k, part, highlighted);
        Drawn d;
        for (int32_t y = 0; y < pict.Height(); ++y) {
            for (int32_t x = 0; x < pict.Width(); ++x) {
                const uint32_t p = Pixel(pict, x, y);
                if (p == blank) continue;
                ++d.changed;
                d.orange += p == (plat::ColorToPixel32(0x1E8CFF) & 0xFFFFFF);
                const bool inNumber =
                    x >= number.left && x < number.right && y >= number.top && y < number.bottom;
                d.inNumber += inNumber;
                // Wider than the line: the head.
                d.wide += !inNumber && DistToPath({x + 0.0, y + 0.0, x + 0.0, y + 0.0}, path,
                                                  placed) > 0.022 * fit.Size();
            }
        }
        return d;
    };
    EXPECT_EQ(draw(0, false).changed, 0);
    const Drawn half = draw(0.5, false);
    const Drawn most = draw(0.97, false);
    const Drawn whole = draw(1, false);
    const Drawn next = draw(1, true);
    EXPECT_GT(half.changed, 0);
    EXPECT_LT(half.changed, most.changed);
    // The head comes with the whole stroke, not before.
    EXPECT_EQ(half.wide, 0);
    EXPECT_EQ(most.wide, 0);
    EXPECT_GT(whole.wide, 20);
    // The number shows from the start of the playback on.
    EXPECT_GT(half.inNumber, 0);
    EXPECT_EQ(half.inNumber, whole.inNumber);
    EXPECT_EQ(whole.orange, 0);
    EXPECT_GT(next.orange, whole.changed / 2);
    EXPECT_GT(next.changed, whole.changed); // stronger
    // Nothing for a stroke the character does not have or an invalid fit.
    plat::Bitmap pict{plat::PixelFormat::Rgb32};
    pict.SetSize(10, 10);
    ModelStrokeDraw(pict.GetCanvas(), ref, fit, ref.StrokeCount(), 1, false);
    ModelStrokeDraw(pict.GetCanvas(), ref, TCharFit{}, 0, 1, false);
    EXPECT_TRUE(ModelNumberBoxes(ref, TCharFit{}).empty());
}
