#include "strokes/StrokeJudge.h"
#include "strokes/StrokeOrderData.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = INKWARDE_FIXTURES;
const std::string kRealData = "/usr/lib/python3/dist-packages/kanjidraw/data.json";

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const TStrokeOrderData& Fixture() {
    static const std::optional<TStrokeOrderData> data =
        TStrokeOrderData::Parse(FileText(kFixtures + "/strokeorder.json"));
    return *data;
}

// --- reading the data ---

TEST(StrokeOrderData, LooksUpCharactersOfTheFixture) {
    const TStrokeOrderData& data = Fixture();
    struct Case {
        char32_t ch;
        size_t strokes;
    };
    for (const Case& c :
         {Case{U'山', 3}, Case{U'川', 3}, Case{U'木', 4}, Case{U'森', 12}, Case{U'右', 5},
          Case{U'左', 5}, Case{U'必', 5}, Case{U'\U0002000B', 2}, Case{U'あ', 0}, Case{U'x', 0}})
        EXPECT_EQ(data.Find(c.ch).size(), c.strokes) << static_cast<uint32_t>(c.ch);
    EXPECT_EQ(data.CharCount(), 8u);
    // 山 begins with its middle vertical, top to bottom.
    EXPECT_EQ(data.Find(U'山')[0], (TRefStroke{122, 36, 127, 188}));
    // 右 begins with the falling stroke, 左 with the horizontal: the two differ in order.
    const TRefStroke migi = data.Find(U'右')[0];
    const TRefStroke hidari = data.Find(U'左')[0];
    EXPECT_GT(migi.y1 - migi.y0, 100);
    EXPECT_LT(std::abs(hidari.y1 - hidari.y0), 20);
    EXPECT_EQ(data.Find(U'右')[1].x1 - data.Find(U'右')[1].x0, 198);
    EXPECT_EQ(data.Find(U'左')[1], (TRefStroke{129, 29, 26, 212}));
    // 必's first stroke is the short dot at the top.
    const TRefStroke dot = data.Find(U'必')[0];
    EXPECT_LT(std::hypot(dot.x1 - dot.x0, dot.y1 - dot.y0), 30);
}

TEST(StrokeOrderData, AcceptsWellFormedVariants) {
    struct Case {
        const char* json;
        char32_t ch;
        size_t strokes;
    };
    const Case cases[] = {
        {"{}", U'山', 0},
        {" {\n\"1\" : { } }\n", U'一', 0},
        {"{\"1\": {\"一\": [[25, 126, 226, 116]]}}", U'一', 1}, // UTF-8 key
        {"{\"1\": {\"\\u4E00\": [[0,0,255,255]]}}", U'一', 1},  // upper-case hex
        {"{\"2\": {\"\\ud840\\udc0b\": [[1,2,3,4],[5,6,7,8]]}}", U'\U0002000B', 2},
        {"{\"1\": {\"\\u4e00\": []}}", U'一', 0}, // no strokes: no data
        {"{\"1\": {\"\\u4e00\": [[1,1,1,1]], \"\\u4e00\": [[2,2,2,2],[3,3,3,3]]}}", U'一', 1},
    };
    for (const Case& c : cases) {
        const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(c.json);
        ASSERT_TRUE(data) << c.json;
        EXPECT_EQ(data->Find(c.ch).size(), c.strokes) << c.json;
    }
}

TEST(StrokeOrderData, RefusesDamagedText) {
    const char* cases[] = {
        "",
        "[]",
        "{",
        "{\"1\": {\"\\u4e00\": [[25, 126, 226, 116]]}",          // cut short
        "{\"1\": {\"\\u4e00\": [[25, 126, 226, 116]]}} x",       // trailing text
        "{\"1\": {\"\\u4e00\": [[25, 126, 226]]}}",              // three numbers
        "{\"1\": {\"\\u4e00\": [[25, 126, 226, 116, 1]]}}",      // five numbers
        "{\"1\": {\"\\u4e00\": [[25, 126, 226, 256]]}}",         // outside the box
        "{\"1\": {\"\\u4e00\": [[25, -1, 226, 116]]}}",          // negative
        "{\"1\": {\"\\u4e00\": [[25, 1.5, 226, 116]]}}",         // not an integer
        "{\"1\": {\"\\u4e00\": [[25, 99999999999, 226, 116]]}}", // huge
        "{\"1\": {\"\\u4e00\": [\"a\"]}}",
        "{\"1\": {\"\\u4e00\\u4e01\": [[1, 2, 3, 4]]}}", // two characters as a key
        "{\"1\": {\"\\ud840\": [[1, 2, 3, 4]]}}",        // lone surrogate
        "{\"1\": {\"\\u4eXX\": [[1, 2, 3, 4]]}}",
        "{\"1\": {\"\xff\": [[1, 2, 3, 4]]}}",             // not UTF-8
        "{\"1\": {\"\xed\xa0\x80\": [[1, 2, 3, 4]]}}",     // a surrogate in UTF-8
        "{\"1\": {\"\xc1\x81\": [[1, 2, 3, 4]]}}",         // "A" in an overlong form
        "{\"1\": {\"\xe0\x80\xa2\": [[1, 2, 3, 4]]}}",     // '"' in an overlong form
        "{\"1\": {\"\xf4\x90\x80\x80\": [[1, 2, 3, 4]]}}", // above U+10FFFF
        "{\"1\": [[1, 2, 3, 4]]}",
        "{\"1\": {\"\\u4e00\": [[1, 2, 3, 4],]}}", // trailing comma
    };
    for (const char* json : cases) EXPECT_FALSE(TStrokeOrderData::Parse(json)) << json;
}

class StrokeOrderRefTest : public ::testing::Test {
protected:
    void TearDown() override { StrokeOrderRefReset(); }
};

TEST_F(StrokeOrderRefTest, MissingOrDamagedFileMeansNoData) {
    const std::string missing = kFixtures + "/no-such-file.json";
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{missing},
          {kFixtures + "/strokeorder-damaged.json"},
          {kFixtures}, // a folder, not a file
          {kFixtures + "/strokeorder-damaged.json", kFixtures + "/strokeorder.json"}}) {
        StrokeOrderRefReset(paths);
        EXPECT_EQ(StrokeOrderRef(), nullptr) << paths.front();
    }
}

TEST_F(StrokeOrderRefTest, LoadsTheFirstFileFoundOnceAndKeepsIt) {
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / "inkwarde-strokeorder-test.json";
    std::filesystem::copy_file(kFixtures + "/strokeorder.json", copy,
                               std::filesystem::copy_options::overwrite_existing);
    StrokeOrderRefReset({kFixtures + "/no-such-file.json", copy.string()});
    const TStrokeOrderData* first = StrokeOrderRef();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Find(U'森').size(), 12u);
    // Later calls do not read the file again.
    std::filesystem::remove(copy);
    EXPECT_EQ(StrokeOrderRef(), first);
}

TEST_F(StrokeOrderRefTest, RealDataFileWhenInstalled) {
    if (!std::filesystem::exists(kRealData)) GTEST_SKIP() << "python3-kanjidraw not installed";
    StrokeOrderRefReset({kRealData});
    const TStrokeOrderData* data = StrokeOrderRef();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->CharCount(), 6394u);
    EXPECT_EQ(data->Find(U'山').size(), 3u);
    EXPECT_EQ(data->Find(U'森').size(), 12u);
    EXPECT_EQ(data->Find(U'あ').size(), 0u);
}

TEST_F(StrokeOrderRefTest, EveryCharacterOfTheRealDataIsJudgedSoundly) {
    if (!std::filesystem::exists(kRealData)) GTEST_SKIP() << "python3-kanjidraw not installed";
    StrokeOrderRefReset({kRealData});
    const TStrokeOrderData* data = StrokeOrderRef();
    ASSERT_NE(data, nullptr);
    // Every character of the file: each reference stroke as written is right, and each
    // stroke written in place of the one before it is not (unless the two lie within the
    // tie margin of each other, as in 實, 貫 and 慣: the measure cannot tell those apart).
    const TCellBox box{0, 0, 255};
    size_t strokes = 0;
    for (char32_t ch = 0x3000; ch < 0x30000; ++ch) {
        const std::span<const TRefStroke> refs = data->Find(ch);
        for (size_t k = 0; k < refs.size(); ++k) {
            ++strokes;
            const TRefStroke& r = refs[k];
            const auto number = static_cast<int32_t>(k + 1);
            EXPECT_EQ(
                StrokeJudge(refs, box, number, {1.0 * r.x0, 1.0 * r.y0}, {1.0 * r.x1, 1.0 * r.y1})
                    .verdict,
                TStrokeVerdict::Right)
                << "U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " " << number;
            if (k + 1 == refs.size()) continue;
            const TRefStroke& next = refs[k + 1];
            if (StrokeDistance(box, r, CellPoint(box, next.x0, next.y0),
                               CellPoint(box, next.x1, next.y1), false) <= kStrokeTieMargin)
                continue;
            EXPECT_NE(StrokeJudge(refs, box, number, {1.0 * next.x0, 1.0 * next.y0},
                                  {1.0 * next.x1, 1.0 * next.y1})
                          .verdict,
                      TStrokeVerdict::Right)
                << "U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " " << number;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(strokes, 70000u);
}

// --- mapping onto a cell ---

TEST(CellBox, IsTheLargestSquareCentredInTheCell) {
    struct Case {
        int32_t left, right, top, height;
        TCellBox box;
    };
    const Case cases[] = {
        {100, 300, 50, 260, {100, 80, 200}}, // taller than wide: centred vertically
        {0, 300, 10, 200, {50, 10, 200}},    // wider than tall: centred horizontally
        {20, 120, 30, 100, {20, 30, 100}},
        {50, 50, 0, 100, {50, 50, 0}}, // no width: an empty box
        {60, 40, 0, 100, {60, 50, 0}}, // right before left
    };
    for (const Case& c : cases) {
        const TCellBox b = CellBoxOf(c.left, c.right, c.top, c.height);
        EXPECT_DOUBLE_EQ(b.x, c.box.x) << c.left;
        EXPECT_DOUBLE_EQ(b.y, c.box.y) << c.left;
        EXPECT_DOUBLE_EQ(b.size, c.box.size) << c.left;
    }
    const TCellBox box{10, 20, 255};
    EXPECT_DOUBLE_EQ(CellPoint(box, 0, 0).x, 10);
    EXPECT_DOUBLE_EQ(CellPoint(box, 255, 255).y, 275);
    EXPECT_DOUBLE_EQ(CellPoint(box, 51, 102).x, 61);
}

// --- judging strokes ---

const TCellBox kBox{40, 30, 400};

// Reference stroke s as a hand would write it on kBox: a polyline of 24 points with a
// sideways wobble of amplitude wobble (box sides), begun early (before the start, along
// the stroke) and ended long (past the end) by the given parts of the box.
std::vector<TPointD> Written(const TRefStroke& s, double wobble, double early = 0,
                             double longer = 0, bool reversed = false) {
    TPointD a = CellPoint(kBox, s.x0, s.y0);
    TPointD b = CellPoint(kBox, s.x1, s.y1);
    if (reversed) std::swap(a, b);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = len > 0 ? (b.x - a.x) / len : 1;
    const double uy = len > 0 ? (b.y - a.y) / len : 0;
    a = {a.x - ux * early * kBox.size, a.y - uy * early * kBox.size};
    b = {b.x + ux * longer * kBox.size, b.y + uy * longer * kBox.size};
    std::vector<TPointD> points;
    constexpr int kPoints = 24;
    for (int i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i) / (kPoints - 1);
        const double side = wobble * kBox.size * std::sin(t * 3 * M_PI + 0.7);
        points.push_back({a.x + (b.x - a.x) * t - uy * side, a.y + (b.y - a.y) * t + ux * side});
    }
    return points;
}

TEST(StrokeJudge, ReferenceStrokesWrittenByHandAreRight) {
    struct Hand {
        const char* what;
        double wobble, early, longer;
    };
    const Hand hands[] = {
        {"steady", 0.0, 0, 0},
        {"wobbly", 0.03, 0, 0},
        {"begun early", 0.02, 0.08, 0},
        {"ended long", 0.02, 0, 0.1},
        {"early and long", 0.02, 0.06, 0.08},
    };
    for (const char32_t ch : {U'山', U'川', U'木', U'森', U'右', U'左', U'必'}) {
        const std::span<const TRefStroke> refs = Fixture().Find(ch);
        for (const Hand& hand : hands) {
            for (size_t k = 0; k < refs.size(); ++k) {
                const TStrokeJudgement j =
                    StrokeJudge(refs, kBox, static_cast<int32_t>(k + 1),
                                Written(refs[k], hand.wobble, hand.early, hand.longer));
                EXPECT_EQ(j.verdict, TStrokeVerdict::Right)
                    << "U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " stroke "
                    << k + 1 << " " << hand.what << " matched " << j.matched;
            }
        }
    }
}

TEST(StrokeJudge, SwappedStrokesAreWrongOrderNamingTheOther) {
    struct Case {
        char32_t ch;
        int32_t a, b; // strokes written in each other's place
    };
    const Case cases[] = {{U'木', 3, 4}, {U'木', 1, 2}, {U'川', 1, 2},   {U'山', 2, 3},
                          {U'右', 1, 2}, {U'左', 1, 2}, {U'森', 10, 11}, {U'必', 2, 3}};
    for (const Case& c : cases) {
        const std::span<const TRefStroke> refs = Fixture().Find(c.ch);
        for (const auto& [number, written] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
            const TStrokeJudgement j = StrokeJudge(
                refs, kBox, number, Written(refs[static_cast<size_t>(written - 1)], 0.02));
            EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder) << number;
            EXPECT_EQ(j.matched, written) << number;
            EXPECT_EQ(j.expected, number);
        }
    }
}

TEST(StrokeJudge, ReversedStrokesAreWrongDirection) {
    for (const char32_t ch : {U'山', U'川', U'木', U'右', U'左', U'必'}) {
        const std::span<const TRefStroke> refs = Fixture().Find(ch);
        for (size_t k = 0; k < refs.size(); ++k) {
            const TStrokeJudgement j = StrokeJudge(refs, kBox, static_cast<int32_t>(k + 1),
                                                   Written(refs[k], 0.02, 0, 0, true));
            EXPECT_EQ(j.verdict, TStrokeVerdict::WrongDirection)
                << "U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " " << k + 1;
        }
    }
}

TEST(StrokeJudge, StrokesOfOtherPartsTooManyAndStrayStrokes) {
    const std::span<const TRefStroke> mori = Fixture().Find(U'森');
    // The lower left 木 begins with stroke 5; writing the top 木's horizontal instead is
    // stroke 1 out of order, however well it is written.
    TStrokeJudgement j = StrokeJudge(mori, kBox, 5, Written(mori[0], 0.0));
    EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(j.matched, 1);
    // The lower right 木's vertical (10) where the lower left's (6) is due.
    j = StrokeJudge(mori, kBox, 6, Written(mori[9], 0.0));
    EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(j.matched, 10);
    // A 13th stroke, even one that looks like the first.
    j = StrokeJudge(mori, kBox, 13, Written(mori[0], 0.0));
    EXPECT_EQ(j.verdict, TStrokeVerdict::TooMany);
    EXPECT_EQ(j.expected, 13);
    // A stroke across the bottom edge matches nothing.
    const std::vector<TPointD> stray{{kBox.x, kBox.y + kBox.size},
                                     {kBox.x + kBox.size, kBox.y + kBox.size}};
    EXPECT_EQ(StrokeJudge(mori, kBox, 1, stray).verdict, TStrokeVerdict::NotRecognised);
    // No points, no box, no reference strokes, number 0.
    EXPECT_EQ(StrokeJudge(mori, kBox, 1, std::span<const TPointD>{}).verdict,
              TStrokeVerdict::NotRecognised);
    EXPECT_EQ(StrokeJudge(mori, TCellBox{0, 0, 0}, 1, Written(mori[0], 0)).verdict,
              TStrokeVerdict::NotRecognised);
    EXPECT_EQ(StrokeJudge({}, kBox, 1, Written(mori[0], 0)).verdict, TStrokeVerdict::TooMany);
    EXPECT_EQ(StrokeJudge(mori, kBox, 0, Written(mori[0], 0)).verdict,
              TStrokeVerdict::NotRecognised);
}

TEST(StrokeJudge, FarOffStrokesAreNotTakenForNeighbours) {
    // Moving a right stroke further and further away: right, then never right again.
    const std::span<const TRefStroke> ki = Fixture().Find(U'木');
    bool left = false;
    for (double shift = 0; shift <= 0.6; shift += 0.05) {
        std::vector<TPointD> points = Written(ki[1], 0.0);
        for (TPointD& p : points) p.x += shift * kBox.size;
        const TStrokeVerdict v = StrokeJudge(ki, kBox, 2, points).verdict;
        if (v != TStrokeVerdict::Right) left = true;
        if (left) {
            EXPECT_NE(v, TStrokeVerdict::Right) << shift;
        }
        if (shift <= 0.1) {
            EXPECT_EQ(v, TStrokeVerdict::Right) << shift;
        }
        if (shift >= 0.25) {
            EXPECT_EQ(v, TStrokeVerdict::NotRecognised) << shift;
        }
    }
}

} // namespace
