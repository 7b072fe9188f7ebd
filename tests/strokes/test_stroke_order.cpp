/*
 * Tests the stroke-order reference data three ways: the committed data file read through
 * `TStrokeOrderData::Parse`, the loader that looks for that file in a list of places, and the
 * placing of reference points inside a character cell. `Fixture` parses the committed file once
 * and every data test shares the result. `StrokeOrderRefTest` resets the loader and removes its
 * temporary folder after each test, so a test that points the loader at other paths leaves no
 * state for the next one. The cell tests check `CellBoxOf` for the centred square and `CellFit`
 * for scaling reference units onto that square.
 */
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

// A path that does not open gives an empty vector, which `Parse` then rejects.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a file is never left with old bytes past the new end.
void FileWrite(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The committed data file.
const TStrokeOrderData& Fixture() {
    // Parsed on the first call only; later calls reuse the result.
    static const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(FileBytes(kDataFile));
    // When the file does not parse, every call reports a failure, and the tests go on with an
    // empty data set instead of dereferencing nothing.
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
    // Characters absent from the data, such as 〇 and U+2000B here, are expected to give 0 strokes
    // from `Find`. The code point is printed when a count differs.
    for (const Case& c :
         {Case{U'山', 3}, Case{U'川', 3}, Case{U'木', 4}, Case{U'森', 12}, Case{U'右', 5},
          Case{U'左', 5}, Case{U'必', 5}, Case{U'書', 10}, Case{U'あ', 3}, Case{U'ア', 2},
          Case{U'ン', 2}, Case{U'を', 3}, Case{U'〇', 0}, Case{U'x', 2}, Case{U'\U0002000B', 0}})
        EXPECT_EQ(data.Find(c.ch).StrokeCount(), c.strokes) << static_cast<uint32_t>(c.ch);
    // Totals of the committed file; any regenerated data file changes them.
    EXPECT_EQ(data.CharCount(), 6744u);
    EXPECT_EQ(data.StrokeCount(), 79745u);
    EXPECT_NE(data.Credit().find("KanjiVG"), std::string::npos);
    EXPECT_NE(data.Credit().find("Ulrich Apel"), std::string::npos);
    EXPECT_NE(data.Credit().find("CC BY-SA 3.0"), std::string::npos);

    // 山 begins with its middle vertical, top to bottom; its second stroke bends: down,
    // then right along the bottom.
    const TRefChar yama = data.Find(U'山');
    // Points are in reference-box units and are stored at 1/20 of a unit, so 0.05 is the tolerance
    // of a single grid step.
    const std::span<const TRefPoint> mid = yama.Stroke(0);
    EXPECT_NEAR(mid.front().x, 52.5, 0.05);
    EXPECT_NEAR(mid.front().y, 15.5, 0.05);
    EXPECT_NEAR(mid.back().x, 54.5, 0.05);
    EXPECT_NEAR(mid.back().y, 80.5, 0.05);
    const std::span<const TRefPoint> bend = yama.Stroke(1);
    // y grows downward, so the largest y is the lowest point, the corner of the bend.
    const auto lowest = std::max_element(bend.begin(), bend.end(),
                                         [](TRefPoint a, TRefPoint b) { return a.y < b.y; });
    EXPECT_LT(lowest->x - bend.front().x, 5);  // the corner lies below the start
    EXPECT_GT(bend.back().x - lowest->x, 50);  // and the stroke goes on to the right
    EXPECT_GT(bend.size(), 6u);
    // `Extent` is the bounding box of every point in every stroke of the character.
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
    // A single changed bit in the middle must fail the checksum or a structure check.
    bytes[bytes.size() / 2] ^= 0x10;
    EXPECT_FALSE(TStrokeOrderData::Parse(bytes));
    bytes = whole;
    bytes.pop_back();
    EXPECT_FALSE(TStrokeOrderData::Parse(bytes));
    // Empty input is no data too.
    EXPECT_FALSE(TStrokeOrderData::Parse({}));
}

class StrokeOrderRefTest : public ::testing::Test {
protected:
    void TearDown() override {
        StrokeOrderRefReset();
        std::filesystem::remove_all(dir);
    }
    // The folder is created when the fixture is built, so it exists before each test body runs.
    std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / "inkwarde-strokeorder-test";
        std::filesystem::create_directories(d);
        return d;
    }();
};

// The damaged file is the first third of the real one. The last case puts it ahead of the good
// file: the loader does not fall through to a later place once a file is found but does not read.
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
    // The missing first place is skipped and the copy, second, is loaded.
    StrokeOrderRefReset({(dir / "no-such-file.bin").string(), copy.string()});
    EXPECT_FALSE(StrokeOrderRefMissing());
    const TStrokeOrderData* first = StrokeOrderRef();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Find(U'森').StrokeCount(), 12u);
    // Later calls do not read the file again.
    std::filesystem::remove(copy);
    EXPECT_EQ(StrokeOrderRef(), first);
}

// Setting a share folder puts its file first among the places, ahead of the fixed system path;
// setting it empty removes that entry.
TEST_F(StrokeOrderRefTest, ThePlacesBeginWithTheProgramsSharedFiles) {
    StrokeOrderShareFolderSet((dir / "share").string());
    const std::vector<std::string> paths = StrokeOrderDataPaths();
    ASSERT_GE(paths.size(), 2u);
    // The same file, whichever separators (Windows has two).
    EXPECT_TRUE(std::filesystem::path(paths[0]) == dir / "share" / "kanjivg-strokes.bin")
        << paths[0];
    EXPECT_EQ(paths[1], "/usr/share/inkwarde/kanjivg-strokes.bin");
    std::filesystem::create_directories(dir / "share");
    std::filesystem::copy_file(kDataFile, dir / "share" / "kanjivg-strokes.bin");
    // With no paths given, the reset goes back to the default places, which now find the copy in
    // the share folder.
    StrokeOrderRefReset();
    ASSERT_NE(StrokeOrderRef(), nullptr);
    EXPECT_EQ(StrokeOrderRef()->CharCount(), 6744u);
    StrokeOrderShareFolderSet({});
    EXPECT_EQ(StrokeOrderDataPaths()[0], "/usr/share/inkwarde/kanjivg-strokes.bin");
}

// --- mapping onto a cell ---

TEST(CellBox, IsTheLargestSquareCentredInTheCell) {
    struct Case {
        int32_t left, right, top, height;
        TCellBox box;
    };
    // For example, a cell 200 wide and 260 tall gives a square of 200 at y = 50 + (260 - 200) / 2
    // = 80. A cell 300 wide and 200 tall gives x = (300 - 200) / 2 = 50. With no width, or right
    // before left, the size is 0 and the box sits at mid-height, so height 100 gives y = 50.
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
    // The square's side spans 109 reference units, so 218 gives a scale of 2. (109, 109) maps to y
    // = 20 + 218 = 238, and x = 51 maps to 10 + 51 * 2 = 112.
    const TCharFit fit = CellFit(TCellBox{10, 20, 218});
    EXPECT_DOUBLE_EQ(fit.Map(0, 0).x, 10);
    EXPECT_DOUBLE_EQ(fit.Map(109, 109).y, 238);
    EXPECT_DOUBLE_EQ(fit.Map(51, 102).x, 112);
    EXPECT_DOUBLE_EQ(fit.Size(), 218);
}

} // namespace
