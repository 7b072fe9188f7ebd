#include "strokes/StrokeJudge.h"
#include "strokes/StrokeOrderData.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kDataFile = INKWARDE_STROKE_DATA;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FileWrite(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The committed data file.
const TStrokeOrderData& Fixture() {
    static const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(FileBytes(kDataFile));
    if (!data) ADD_FAILURE() << "the data file does not read: " << kDataFile;
    static const TStrokeOrderData none;
    return data ? *data : none;
}

// --- the committed data ---

TEST(StrokeOrderData, TheCommittedFileHoldsKanjiAndKana) {
    const TStrokeOrderData& data = Fixture();
    struct Case {
        char32_t ch;
        size_t strokes;
    };
    for (const Case& c :
         {Case{U'山', 3}, Case{U'川', 3}, Case{U'木', 4}, Case{U'森', 12}, Case{U'右', 5},
          Case{U'左', 5}, Case{U'必', 5}, Case{U'書', 10}, Case{U'あ', 3}, Case{U'ア', 2},
          Case{U'ン', 2}, Case{U'を', 3}, Case{U'〇', 0}, Case{U'x', 2}, Case{U'\U0002000B', 0}})
        EXPECT_EQ(data.Find(c.ch).StrokeCount(), c.strokes) << static_cast<uint32_t>(c.ch);
    EXPECT_EQ(data.CharCount(), 6744u);
    EXPECT_EQ(data.StrokeCount(), 79745u);
    EXPECT_NE(data.Credit().find("KanjiVG"), std::string::npos);
    EXPECT_NE(data.Credit().find("Ulrich Apel"), std::string::npos);
    EXPECT_NE(data.Credit().find("CC BY-SA 3.0"), std::string::npos);

    // 山 begins with its middle vertical, top to bottom; its second stroke bends: down,
    // then right along the bottom.
    const TRefChar yama = data.Find(U'山');
    const std::span<const TRefPoint> mid = yama.Stroke(0);
    EXPECT_NEAR(mid.front().x, 52.5, 0.05);
    EXPECT_NEAR(mid.front().y, 15.5, 0.05);
    EXPECT_NEAR(mid.back().x, 54.5, 0.05);
    EXPECT_NEAR(mid.back().y, 80.5, 0.05);
    const std::span<const TRefPoint> bend = yama.Stroke(1);
    const auto lowest = std::max_element(bend.begin(), bend.end(),
                                         [](TRefPoint a, TRefPoint b) { return a.y < b.y; });
    EXPECT_LT(lowest->x - bend.front().x, 5);  // the corner lies below the start
    EXPECT_GT(bend.back().x - lowest->x, 50);  // and the stroke goes on to the right
    EXPECT_GT(bend.size(), 6u);
    const TBoxD extent = yama.Extent();
    EXPECT_NEAR(extent.left, 20.3, 0.5);
    EXPECT_NEAR(extent.right, 90.7, 0.5);
    EXPECT_NEAR(extent.top, 15.5, 0.05);
    EXPECT_NEAR(extent.bottom, 87, 0.5);
    // 右 begins with the falling stroke, 左 with the horizontal: the two differ in order.
    EXPECT_GT(data.Find(U'右').Stroke(0).back().y - data.Find(U'右').Stroke(0).front().y, 40);
    EXPECT_LT(std::abs(data.Find(U'左').Stroke(0).back().y - data.Find(U'左').Stroke(0).front().y),
              10);
    // Every stroke has at least two points, all near the box.
    for (const char32_t ch : data.Chars()) {
        const TRefChar ref = data.Find(ch);
        for (size_t k = 0; k < ref.StrokeCount(); ++k) {
            ASSERT_GE(ref.Stroke(k).size(), 2u) << static_cast<uint32_t>(ch);
            for (const TRefPoint p : ref.Stroke(k))
                ASSERT_TRUE(p.x > -10 && p.x < 119 && p.y > -10 && p.y < 119)
                    << static_cast<uint32_t>(ch);
        }
    }
}

TEST(StrokeOrderData, DamagedFilesAreNoData) {
    std::vector<uint8_t> bytes = FileBytes(kDataFile);
    ASSERT_TRUE(TStrokeOrderData::Parse(bytes));
    const std::vector<uint8_t> whole = bytes;
    bytes[bytes.size() / 2] ^= 0x10;
    EXPECT_FALSE(TStrokeOrderData::Parse(bytes));
    bytes = whole;
    bytes.pop_back();
    EXPECT_FALSE(TStrokeOrderData::Parse(bytes));
    EXPECT_FALSE(TStrokeOrderData::Parse({}));
}

class StrokeOrderRefTest : public ::testing::Test {
protected:
    void TearDown() override {
        StrokeOrderRefReset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / "inkwarde-strokeorder-test";
        std::filesystem::create_directories(d);
        return d;
    }();
};

TEST_F(StrokeOrderRefTest, MissingOrDamagedFileMeansNoData) {
    std::vector<uint8_t> damaged = FileBytes(kDataFile);
    damaged.resize(damaged.size() / 3);
    FileWrite(dir / "damaged.bin", damaged);
    const std::string missing = (dir / "no-such-file.bin").string();
    const std::string broken = (dir / "damaged.bin").string();
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{missing},
          {broken},
          {dir.string()}, // a folder, not a file
          {broken, kDataFile}}) {
        StrokeOrderRefReset(paths);
        EXPECT_EQ(StrokeOrderRef(), nullptr) << paths.front();
        EXPECT_TRUE(StrokeOrderRefMissing());
    }
}

TEST_F(StrokeOrderRefTest, LoadsTheFirstFileFoundOnceAndKeepsIt) {
    const std::filesystem::path copy = dir / "copy.bin";
    std::filesystem::copy_file(kDataFile, copy);
    StrokeOrderRefReset({(dir / "no-such-file.bin").string(), copy.string()});
    EXPECT_FALSE(StrokeOrderRefMissing());
    const TStrokeOrderData* first = StrokeOrderRef();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Find(U'森').StrokeCount(), 12u);
    // Later calls do not read the file again.
    std::filesystem::remove(copy);
    EXPECT_EQ(StrokeOrderRef(), first);
}

TEST_F(StrokeOrderRefTest, ThePlacesBeginWithTheProgramsSharedFiles) {
    StrokeOrderShareFolderSet((dir / "share").string());
    const std::vector<std::string> paths = StrokeOrderDataPaths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], (dir / "share" / "kanjivg-strokes.bin").string());
    EXPECT_EQ(paths[1], "/usr/share/inkwarde/kanjivg-strokes.bin");
    std::filesystem::create_directories(dir / "share");
    std::filesystem::copy_file(kDataFile, dir / "share" / "kanjivg-strokes.bin");
    StrokeOrderRefReset();
    ASSERT_NE(StrokeOrderRef(), nullptr);
    EXPECT_EQ(StrokeOrderRef()->CharCount(), 6744u);
    StrokeOrderShareFolderSet({});
    EXPECT_EQ(StrokeOrderDataPaths()[0], "/usr/share/inkwarde/kanjivg-strokes.bin");
}

TEST(StrokeJudge, EveryCharacterOfTheDataIsJudgedSoundly) {
    const TStrokeOrderData& data = Fixture();
    // Every character of the file: each reference stroke as written is right, and each
    // stroke written in place of the one before it is not (unless the two lie within the
    // tie margin of each other: the measure cannot tell those apart).
    const TCharFit fit{0, 0, 1, 1};
    size_t strokes = 0;
    for (const char32_t ch : data.Chars()) {
        const TRefChar ref = data.Find(ch);
        for (size_t k = 0; k < ref.StrokeCount(); ++k) {
            ++strokes;
            const std::span<const TRefPoint> r = ref.Stroke(k);
            const auto number = static_cast<int32_t>(k + 1);
            const auto at = [&](TRefPoint p) { return fit.Map(p); };
            EXPECT_EQ(StrokeJudge(ref, fit, number, at(r.front()), at(r.back())).verdict,
                      TStrokeVerdict::Right)
                << "U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " " << number;
            if (k + 1 == ref.StrokeCount()) continue;
            const std::span<const TRefPoint> next = ref.Stroke(k + 1);
            if (StrokeDistance(fit, r, at(next.front()), at(next.back()), false) <=
                kStrokeTieMargin)
                continue;
            EXPECT_NE(StrokeJudge(ref, fit, number, at(next.front()), at(next.back())).verdict,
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
    const TCharFit fit = CellFit(TCellBox{10, 20, 218});
    EXPECT_DOUBLE_EQ(fit.Map(0, 0).x, 10);
    EXPECT_DOUBLE_EQ(fit.Map(109, 109).y, 238);
    EXPECT_DOUBLE_EQ(fit.Map(51, 102).x, 112);
    EXPECT_DOUBLE_EQ(fit.Size(), 218);
}

// --- judging strokes ---

const TCellBox kBox{40, 30, 400};
const TCharFit kFit = CellFit(kBox);

// Reference stroke s as a hand would write it on kBox: a polyline of 24 points with a
// sideways wobble of amplitude wobble (box sides), begun early (before the start, along
// the stroke) and ended long (past the end) by the given parts of the box.
std::vector<TPointD> Written(std::span<const TRefPoint> s, double wobble, double early = 0,
                             double longer = 0, bool reversed = false) {
    TPointD a = kFit.Map(s.front());
    TPointD b = kFit.Map(s.back());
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
        const TRefChar ref = Fixture().Find(ch);
        for (const Hand& hand : hands) {
            for (size_t k = 0; k < ref.StrokeCount(); ++k) {
                const TStrokeJudgement j =
                    StrokeJudge(ref, kFit, static_cast<int32_t>(k + 1),
                                Written(ref.Stroke(k), hand.wobble, hand.early, hand.longer));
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
        const TRefChar ref = Fixture().Find(c.ch);
        for (const auto& [number, written] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
            const TStrokeJudgement j = StrokeJudge(
                ref, kFit, number, Written(ref.Stroke(static_cast<size_t>(written - 1)), 0.02));
            EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder) << number;
            EXPECT_EQ(j.matched, written) << number;
            EXPECT_EQ(j.expected, number);
        }
    }
}

TEST(StrokeJudge, ReversedStrokesAreWrongDirection) {
    for (const char32_t ch : {U'山', U'川', U'木', U'右', U'左', U'必'}) {
        const TRefChar ref = Fixture().Find(ch);
        for (size_t k = 0; k < ref.StrokeCount(); ++k) {
            const TStrokeJudgement j = StrokeJudge(ref, kFit, static_cast<int32_t>(k + 1),
                                                   Written(ref.Stroke(k), 0.02, 0, 0, true));
            EXPECT_EQ(j.verdict, TStrokeVerdict::WrongDirection)
                << "U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " " << k + 1;
        }
    }
}

TEST(StrokeJudge, StrokesOfOtherPartsTooManyAndStrayStrokes) {
    const TRefChar mori = Fixture().Find(U'森');
    // The lower left 木 begins with stroke 5; writing the top 木's horizontal instead is
    // stroke 1 out of order, however well it is written.
    TStrokeJudgement j = StrokeJudge(mori, kFit, 5, Written(mori.Stroke(0), 0.0));
    EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(j.matched, 1);
    // The lower right 木's vertical (10) where the lower left's (6) is due.
    j = StrokeJudge(mori, kFit, 6, Written(mori.Stroke(9), 0.0));
    EXPECT_EQ(j.verdict, TStrokeVerdict::WrongOrder);
    EXPECT_EQ(j.matched, 10);
    // A 13th stroke, even one that looks like the first.
    j = StrokeJudge(mori, kFit, 13, Written(mori.Stroke(0), 0.0));
    EXPECT_EQ(j.verdict, TStrokeVerdict::TooMany);
    EXPECT_EQ(j.expected, 13);
    // A stroke across the bottom edge matches nothing.
    const std::vector<TPointD> stray{{kBox.x, kBox.y + kBox.size},
                                     {kBox.x + kBox.size, kBox.y + kBox.size}};
    EXPECT_EQ(StrokeJudge(mori, kFit, 1, stray).verdict, TStrokeVerdict::NotRecognised);
    // No points, no box, no reference strokes, number 0.
    EXPECT_EQ(StrokeJudge(mori, kFit, 1, std::span<const TPointD>{}).verdict,
              TStrokeVerdict::NotRecognised);
    EXPECT_EQ(StrokeJudge(mori, TCharFit{}, 1, Written(mori.Stroke(0), 0)).verdict,
              TStrokeVerdict::NotRecognised);
    EXPECT_EQ(StrokeJudge(TRefChar{}, kFit, 1, Written(mori.Stroke(0), 0)).verdict, TStrokeVerdict::TooMany);
    EXPECT_EQ(StrokeJudge(mori, kFit, 0, Written(mori.Stroke(0), 0)).verdict,
              TStrokeVerdict::NotRecognised);
}

TEST(StrokeJudge, FarOffStrokesAreNotTakenForNeighbours) {
    // Moving a right stroke further and further away: right, then never right again.
    const TRefChar ki = Fixture().Find(U'木');
    bool left = false;
    for (double shift = 0; shift <= 0.6; shift += 0.05) {
        std::vector<TPointD> points = Written(ki.Stroke(1), 0.0);
        for (TPointD& p : points) p.x += shift * kBox.size;
        const TStrokeVerdict v = StrokeJudge(ki, kFit, 2, points).verdict;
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
