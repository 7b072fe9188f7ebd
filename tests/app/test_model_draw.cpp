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

#include <QFile>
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

// The share of the pixels the model adds (its numbers and their leaders' boxes left out) that lie on the template's
// ink or within kNear of the character's size of it.
double ModelOnTemplate(const TCharTable& chars, const plat::Bitmap& plain,
                       const plat::Bitmap& model) {
    const TCharFit fit = CharFitOf(chars, 0);
    const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[0]);
    const std::vector<TNumberSpot> spots = ModelNumberSpots(ref, fit);
    std::vector<TBoxD> numbers;
    for (const TNumberSpot& spot : spots) {
        numbers.push_back(spot.box);
        // A leader belongs to its number, not to the lines.
        if (spot.leader)
            numbers.push_back({std::min(spot.leaderFrom.x, spot.leaderTo.x),
                               std::min(spot.leaderFrom.y, spot.leaderTo.y),
                               std::max(spot.leaderFrom.x, spot.leaderTo.x),
                               std::max(spot.leaderFrom.y, spot.leaderTo.y)});
    }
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

// The path of stroke k as the model draws it.
std::vector<TPointD> PathOf(const TRefChar& ref, const TCharFit& fit, size_t k) {
    const TCharFit at = StrokeFitOf(ref, fit, k);
    std::vector<TPointD> path;
    for (const TRefPoint p : ref.Stroke(k)) path.push_back(at.Map(p));
    return path;
}

double DistToPath(const TBoxD& b, std::span<const TRefPoint> stroke, const TCharFit& fit) {
    std::vector<TPointD> path;
    for (const TRefPoint p : stroke) path.push_back(fit.Map(p));
    return BoxToPathDistance(b, path);
}

// What a reader could misread in the numbers of one character: a number whose nearest
// start is another stroke's and that has no leader to its own (or a leader that ends
// nearer another start), a number over a stroke's line (3 % of the size wide; touching its
// edge is no cover), two numbers nearer than a third of a digit's height ("4" and "10" side
// by side read as 410), a number smaller than the least size.
struct TNumberFaults {
    int numbers = 0, byOwnStart = 0, leaders = 0;
    int unpaired = 0, onLines = 0, onInk = 0, close = 0, tooSmall = 0;
    double farthest = 0; // from a number to its start, in character sizes
    std::string where;   // the faulty numbers, "議14 書3 "
    int Faults() const { return unpaired + onLines + onInk + close + tooSmall; }
};

// page: the template as drawn without the model, when the numbers are to be off its ink too.
void NumberFaultsAdd(TNumberFaults& f, const TRefChar& ref, const TCharFit& fit, char32_t ch,
                     const plat::Bitmap* page = nullptr) {
    const std::vector<TNumberSpot> spots = ModelNumberSpots(ref, fit);
    ASSERT_EQ(spots.size(), ref.StrokeCount());
    const double size = fit.Size();
    std::vector<TPointD> starts;
    std::vector<std::vector<TPointD>> paths;
    for (size_t k = 0; k < ref.StrokeCount(); ++k) {
        paths.push_back(PathOf(ref, fit, k));
        starts.push_back(paths.back().front());
    }
    const auto nearestIsOwn = [&](TPointD p, size_t k) {
        const double mine = std::hypot(p.x - starts[k].x, p.y - starts[k].y);
        for (size_t j = 0; j < starts.size(); ++j) {
            const double apart = std::hypot(starts[j].x - starts[k].x, starts[j].y - starts[k].y);
            if (j != k && apart >= kNumbersOneStart * size &&
                std::hypot(p.x - starts[j].x, p.y - starts[j].y) < mine)
                return false;
        }
        return true;
    };
    const int32_t least = NumberLeastHeight(NumberLookFor(size).height);
    for (size_t k = 0; k < spots.size(); ++k) {
        const TBoxD& box = spots[k].box;
        const TPointD mid{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        bool fault = false;
        ++f.numbers;
        if (nearestIsOwn(mid, k)) {
            ++f.byOwnStart;
        } else if (spots[k].leader && nearestIsOwn(spots[k].leaderTo, k)) {
            ++f.leaders;
        } else {
            ++f.unpaired;
            fault = true;
        }
        for (const auto& path : paths)
            if (BoxToPathDistance(box, path) < 0.012 * size) {
                ++f.onLines;
                fault = true;
                break;
            }
        if (page != nullptr) {
            int32_t ink = 0;
            for (auto y = static_cast<int32_t>(box.top); y < static_cast<int32_t>(box.bottom); ++y)
                for (auto x = static_cast<int32_t>(box.left); x < static_cast<int32_t>(box.right);
                     ++x)
                    if (x >= 0 && y >= 0 && x < page->Width() && y < page->Height())
                        ink += Pixel(*page, x, y) != 0xFFFFFF;
            if (ink > 0) {
                ++f.onInk;
                fault = true;
            }
        }
        for (size_t j = 0; j < k; ++j) {
            const TBoxD& b = spots[j].box;
            const double gap = (box.Height() + b.Height()) / 6;
            if (box.left < b.right + gap && b.left < box.right + gap && box.top < b.bottom + gap &&
                b.top < box.bottom + gap) {
                ++f.close;
                fault = true;
            }
        }
        if (spots[k].look.height < least) {
            ++f.tooSmall;
            fault = true;
        }
        const TPointD start = starts[k];
        f.farthest = std::max(f.farthest, BoxToPathDistance(box, std::span(&start, 1)) / size);
        if (fault) f.where += QString::fromUcs4(&ch, 1).toStdString() + std::to_string(k + 1) + " ";
    }
}

std::string FaultsText(const TNumberFaults& f) {
    return std::to_string(f.numbers) + " numbers, " + std::to_string(f.byOwnStart) +
           " by their own starts, " + std::to_string(f.leaders) + " with a leader; " +
           std::to_string(f.unpaired) + " unpaired, " + std::to_string(f.onLines) +
           " on a line, " + std::to_string(f.onInk) + " on the template's ink, " +
           std::to_string(f.close) + " too close, " +
           std::to_string(f.tooSmall) + " too small; farthest " + std::to_string(f.farthest) +
           " of the size";
}

// The kanji taught in primary school (grades 1 to 6) and the kana.
std::vector<char32_t> TaughtCharacters() {
    std::vector<char32_t> chars;
    QFile file(QStringLiteral(INKWARDE_KYOIKU_KANJI));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith('#') || line.size() < 3) continue;
            for (const char32_t c : QString::fromUtf8(line.mid(2)).trimmed().toUcs4())
                chars.push_back(c);
        }
    for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) chars.push_back(c);
    for (char32_t c = U'ァ'; c <= U'ヺ'; ++c) chars.push_back(c);
    return chars;
}

} // namespace

// Every number of every taught character stands by its own start (or has a leader to it),
// off the lines and apart from the others, at normal size and under classroom display.
// The strokes lie as the reference data draws them, one character filling a 1080p page.
TEST_F(ModelDrawTest, EveryNumberOfEveryTaughtCharacterPairsWithItsOwnStroke) {
    const std::vector<char32_t> taught = TaughtCharacters();
    ASSERT_GE(taught.size(), 1026u + 150u) << INKWARDE_KYOIKU_KANJI;
    const TCharFit fit{120, 60, 850.0 / 109, 850.0 / 109};
    int characters = 0;
    for (const bool classroom : {false, true}) {
        ClassroomDisplay = classroom;
        TNumberFaults f;
        for (const char32_t c : taught) {
            const TRefChar ref = StrokeOrderRef()->Find(c);
            if (ref.Empty()) continue;
            ++characters;
            NumberFaultsAdd(f, ref, fit, c);
        }
        const std::string figures = FaultsText(f);
        std::printf("every taught character, %s: %s\n", classroom ? "classroom" : "normal",
                    figures.c_str());
        RecordProperty(classroom ? "classroom" : "normal", figures);
        EXPECT_EQ(f.Faults(), 0) << figures << "\n" << f.where;
    }
    ClassroomDisplay = false;
    EXPECT_GE(characters, 2 * 1100);
}

// The same in every template face, on the template's own fit, for dense characters and
// those whose model was far off before; and no number on the template's ink.
TEST_F(ModelDrawTest, NumbersPairWithTheirStrokesInEveryFace) {
    int faces = 0;
    for (const char* face : kFaces) {
        for (const bool classroom : {false, true}) {
            ClassroomDisplay = classroom;
            TNumberFaults f;
            for (const char* word : kWords) {
                if (!Render(face, word, 1200, 700)) break;
                NumberFaultsAdd(f, StrokeOrderRef()->Find(chars.Row.chars[0]), CharFitOf(chars, 0),
                                chars.Row.chars[0], &plain);
            }
            for (const char* word : {"議", "曜", "飛", "観", "題", "鏡"}) {
                if (!Render(face, word)) break;
                NumberFaultsAdd(f, StrokeOrderRef()->Find(chars.Row.chars[0]), CharFitOf(chars, 0),
                                chars.Row.chars[0], &plain);
            }
            if (f.numbers == 0) continue;
            faces += !classroom;
            const std::string figures = FaultsText(f);
            std::printf("numbers, %s, %s: %s\n", face, classroom ? "classroom" : "normal",
                        figures.c_str());
            EXPECT_EQ(f.Faults(), 0) << face << ": " << figures << "\n" << f.where;
            EXPECT_LT(f.farthest, 0.5) << face;
        }
    }
    ClassroomDisplay = false;
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

// How far the template's ink (anything not white on the page) goes on beyond the end of
// path along the way it ends in, in pixels; -1 when the end lies off the ink.
double InkBeyondEnd(const plat::Bitmap& page, const std::vector<TPointD>& path, double size) {
    if (path.size() < 2) return 0;
    const TPointD end = path.back();
    TPointD back = end;
    double run = 0;
    for (size_t i = path.size() - 1; i > 0 && run < 0.03 * size; --i) {
        run += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        back = path[i - 1];
    }
    const double len = std::hypot(end.x - back.x, end.y - back.y);
    if (!(len > 0)) return 0;
    const auto inkAt = [&](double t) {
        const auto x = static_cast<int32_t>(std::lround(end.x + (end.x - back.x) / len * t));
        const auto y = static_cast<int32_t>(std::lround(end.y + (end.y - back.y) / len * t));
        return x >= 0 && y >= 0 && x < page.Width() && y < page.Height() &&
               Pixel(page, x, y) != 0xFFFFFF;
    };
    if (!inkAt(0)) return -1;
    double reach = 0;
    for (double t = 0; t < 0.5 * size && inkAt(t); t += 0.5) reach = t;
    return reach;
}

// The model's strokes end where the template's do: a sweep's line runs on to the tip of
// its tail. The share of stroke ends within 3 % of the character's size of the end of the
// ink, for the reference's centre lines as placed and for the model as drawn (of the ends
// that lie on the ink: where a face draws a stroke elsewhere, there is no end to reach).
TEST_F(ModelDrawTest, StrokesEndWhereTheTemplatesInkEnds) {
    int faces = 0;
    for (const char* face : kFaces) {
        int ends = 0, referenceNear = 0, modelNear = 0, offInk = 0;
        double worst = 0;
        std::string worstAt, shortOf;
        for (const char* word : kWords) {
            if (!Render(face, word)) break;
            const TCharFit fit = CharFitOf(chars, 0);
            const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[0]);
            ASSERT_TRUE(fit.Valid());
            const double near = 0.03 * fit.Size();
            for (size_t k = 0; k < ref.StrokeCount(); ++k) {
                const double before = InkBeyondEnd(plain, PathOf(ref, fit, k), fit.Size());
                const double beyond = InkBeyondEnd(plain, ModelStrokePath(ref, fit, k), fit.Size());
                if (before < 0) {
                    ++offInk;
                    continue;
                }
                ++ends;
                referenceNear += before <= near;
                modelNear += beyond >= 0 && beyond <= near;
                if (beyond > near) shortOf += std::string(word) + std::to_string(k + 1) + " ";
                if (beyond / fit.Size() > worst)
                    worst = beyond / fit.Size(), worstAt = std::string(word) + std::to_string(k + 1);
            }
        }
        if (ends == 0) continue;
        ++faces;
        const std::string figures =
            std::string(face) + ": " + std::to_string(ends) + " ends on the ink (" +
            std::to_string(offInk) + " off it); within 3 % of the ink's end: reference " +
            std::to_string(100.0 * referenceNear / ends) + " %, model " +
            std::to_string(100.0 * modelNear / ends) + " %; the model's farthest " +
            std::to_string(worst) + " of the size (" + worstAt + "); short of the ink's end: " +
            shortOf;
        std::printf("stroke ends, %s\n", figures.c_str());
        RecordProperty(face, figures);
        EXPECT_GE(modelNear, ends * 97 / 100) << figures;
        EXPECT_GT(modelNear, referenceNear) << figures;
    }
    if (faces == 0) GTEST_SKIP() << "none of the template faces is installed";
}

TEST(ModelNumbersGeometry, BoxToPathDistance) {
    const std::vector<TPointD> path{{0, 0}, {100, 0}, {100, 100}};
    struct Case {
        TBoxD box;
        double distance;
    } const cases[] = {
        {{40, -5, 60, 5}, 0},        // across the first segment
        {{40, 10, 60, 20}, 10},      // below its middle
        {{-30, -4, -10, 4}, 10},     // before its start
        {{110, 40, 120, 60}, 10},    // beside the second segment
        {{60, 10, 90, 40}, 10},      // inside the corner: nearest the second segment
        {{103, -10, 110, -4}, 5},    // off the corner: to the corner point
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BoxToPathDistance(c.box, path), c.distance, 1e-9)
            << c.box.left << "," << c.box.top;
    const TPointD dot{5, 5};
    EXPECT_NEAR(BoxToPathDistance({8, 9, 10, 10}, std::span(&dot, 1)), 5, 1e-9);
    EXPECT_GT(BoxToPathDistance({0, 0, 1, 1}, std::span<const TPointD>{}), 1e9);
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
