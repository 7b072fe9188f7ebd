// The converter of KanjiVG's stroke files: the path data read into cubics, the cubics
// flattened within the tolerance, the strokes of a file, a package folder, and the output
// on the pinned package equal to the committed data file.

#include "tools/KanjiVgSvg.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds the cubic that traces the segment from a to b exactly, with its control points at one
// third and two thirds of the way, so that a line read from path data can be compared as a cubic.
// For example, a=(0,0) and b=(9,3) give control points (3,1) and (6,2).
TSvgCubic LineCubic(TPointD a, TPointD b) {
    return {a,
            {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
            {a.x + (b.x - a.x) * 2 / 3, a.y + (b.y - a.y) * 2 / 3},
            b};
}

// Compares each coordinate within 1e-9 instead of exactly, because relative offsets and the thirds
// used for lines and quadratics give doubles that are not exact. The what text names the failing
// point.
void ExpectNear(TPointD got, TPointD want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// --- path data ---

TEST(SvgPath, ReadsEveryCommandAbsoluteAndRelative) {
    // One path string and the cubics it must read into, in order. An empty want means the data
    // parses but gives no segment.
    struct Case {
        const char* d;
        std::vector<TSvgCubic> want;
    };
    // Worked numbers: in the first case each c point is relative to the moveto (10,20), so 1,2
    // gives (11,22) and 5,6 gives (15,26). In the S case, c2 (10,10) reflected about (10,0) gives
    // (10,-10). For Q, the control (10,10) becomes the cubic control points
    // p0+2/3(q-p0)=(20/3,20/3) and p1+2/3(q-p1)=(40/3,20/3). T reflects q about (20,0) to give
    // (30,-10).
    const Case cases[] = {
        {"M10,20c1,2,3,4,5,6", {{{10, 20}, {11, 22}, {13, 24}, {15, 26}}}},
        {"M10,20C1,2,3,4,5,6", {{{10, 20}, {1, 2}, {3, 4}, {5, 6}}}},
        // Implicit repeats: each relative to the end of the one before.
        {"m10 20c1 2 3 4 5 6 1 1 2 2 3 3",
         {{{10, 20}, {11, 22}, {13, 24}, {15, 26}}, {{15, 26}, {16, 27}, {17, 28}, {18, 29}}}},
        {"M0,0C1,1,2,2,3,3,4,4,5,5,6,6",
         {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}}},
        // Numbers ended by the next sign or a second point; exponents.
        {"M-0.25-0.5L.5.5", {LineCubic({-0.25, -0.5}, {0.5, 0.5})}},
        {"M1e1,2E-1l-1.5e+0-.5", {LineCubic({10, 0.2}, {8.5, -0.3})}},
        {"M 1 , 2\n\tL 3 4", {LineCubic({1, 2}, {3, 4})}},
        {"M+1,2L3,4", {LineCubic({1, 2}, {3, 4})}},
        // S reflects the control point of the cubic before about the current point.
        {"M0,0C0,10,10,10,10,0S20,-10,20,0",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{10, 0}, {10, -10}, {20, -10}, {20, 0}}}},
        {"M0,0c0,10,10,10,10,0s10,-10,10,0",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{10, 0}, {10, -10}, {20, -10}, {20, 0}}}},
        {"M0,0c0,10,10,10,10,0s10,-10,10,0,5,5,5,5",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}},
          {{10, 0}, {10, -10}, {20, -10}, {20, 0}},
          {{20, 0}, {20, 10}, {25, 5}, {25, 5}}}},
        // ...and after anything else starts at the current point.
        {"M5,5S10,10,15,5", {{{5, 5}, {5, 5}, {10, 10}, {15, 5}}}},
        {"M0,0L5,5S10,10,15,5", {LineCubic({0, 0}, {5, 5}), {{5, 5}, {5, 5}, {10, 10}, {15, 5}}}},
        // Lines: pairs after a moveto, H, V, Z.
        {"M0,0 10,0 10,10", {LineCubic({0, 0}, {10, 0}), LineCubic({10, 0}, {10, 10})}},
        {"m1,1 2,0", {LineCubic({1, 1}, {3, 1})}},
        {"M1,1H5V7h-2v-3",
         {LineCubic({1, 1}, {5, 1}), LineCubic({5, 1}, {5, 7}), LineCubic({5, 7}, {3, 7}),
          LineCubic({3, 7}, {3, 4})}},
        {"M0,0L10,0L10,10Z",
         {LineCubic({0, 0}, {10, 0}), LineCubic({10, 0}, {10, 10}), LineCubic({10, 10}, {0, 0})}},
        // Quadratics as the cubics they equal, T reflecting.
        {"M0,0Q10,10,20,0", {{{0, 0}, {20.0 / 3, 20.0 / 3}, {40.0 / 3, 20.0 / 3}, {20, 0}}}},
        {"M0,0q10,10,20,0t20,0",
         {{{0, 0}, {20.0 / 3, 20.0 / 3}, {40.0 / 3, 20.0 / 3}, {20, 0}},
          {{20, 0}, {80.0 / 3, -20.0 / 3}, {100.0 / 3, -20.0 / 3}, {40, 0}}}},
        {"M3,4", {}},
    };
    // Each case must parse. The segment count and every point of every segment are then checked,
    // and the message names the path, the segment and the point.
    for (const Case& c : cases) {
        const std::optional<std::vector<TSvgCubic>> got = SvgPathParse(c.d);
        ASSERT_TRUE(got) << c.d;
        ASSERT_EQ(got->size(), c.want.size()) << c.d;
        for (size_t i = 0; i < got->size(); ++i) {
            const std::string what = std::string(c.d) + " segment " + std::to_string(i);
            ExpectNear((*got)[i].p0, c.want[i].p0, what + " p0");
            ExpectNear((*got)[i].c1, c.want[i].c1, what + " c1");
            ExpectNear((*got)[i].c2, c.want[i].c2, what + " c2");
            ExpectNear((*got)[i].p1, c.want[i].p1, what + " p1");
        }
    }
}

// Each string must give an empty optional. A string is refused as a whole even when a prefix such
// as "M1" or "M1,2" would read. 1e999 overflows a double to infinity, so it counts as not finite.
TEST(SvgPath, RefusesMalformedData) {
    for (const char* d : {
             "",
             "   ",
             "C1,2,3,4,5,6",          // no moveto
             "10,20",                 // no command
             "M1",                    // half a pair
             "M1,2c1,2,3",            // a cubic short of numbers
             "M1,2c1,2,3,4,5,6,7",    // a repeat short of numbers
             "M1,2A1,1,0,0,1,3,4",    // arcs
             "M0,0L1,1M5,5L6,6",      // a second subpath
             "M1,2x3",                // no such command
             "M1,2L--1,2",            // two signs
             "M1,2L.,2",              // a point without digits
             "M1e,2",                 // an exponent without digits
             "M0,0Z1,1",              // numbers after Z
             "M1,2L3,1e999",          // not finite
         })
        EXPECT_FALSE(SvgPathParse(d)) << d;
}

// --- flattening ---

// The distance of p from the polyline.
double PolylineDistance(TPointD p, const std::vector<TPointD>& line) {
    // Starts at infinity so that any segment lowers it. A line with fewer than two points leaves
    // it infinite, and that fails any tolerance check.
    double best = INFINITY;
    // Projects p onto each segment and clamps t to [0,1] so the foot stays on the segment. A
    // zero-length segment uses t=0, which is its one point. For example, p=(5,3) against
    // (0,0)-(10,0) gives t=0.5 and a distance of 3.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const TPointD a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

TEST(SvgFlatten, StaysWithinTheToleranceOfTheTrueCurve) {
    // The most field caps the point count, so a flattener that oversamples fails even when it
    // keeps within the tolerance.
    struct Case {
        const char* what;
        TSvgCubic c;
        double tolerance;
        size_t most; // at most this many points
    };
    // The two bows share one curve and differ only in tolerance, so the cap follows it: at most 9
    // points at 2 and at most 200 at 0.01. The point case must give exactly its two equal ends.
    std::vector<Case> cases = {
        {"straight", LineCubic({10, 10}, {90, 95}), 0.1, 2},
        {"gentle bow", {{10, 50}, {40, 45}, {70, 45}, {100, 50}}, 0.1, 9},
        {"hook", {{52.49, 15.5}, {53.87, 16.88}, {54.75, 19}, {54.75, 21.25}}, 0.1, 5},
        {"S", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 0.1, 80},
        {"loop", {{0, 0}, {120, 100}, {-20, 100}, {100, 0}}, 0.1, 100},
        {"cusp", {{0, 0}, {100, 100}, {0, 100}, {100, 0}}, 0.1, 100},
        {"control points past the ends", {{40, 40}, {0, 40}, {100, 40}, {60, 40}}, 0.1, 40},
        {"a point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 0.1, 2},
        {"bow, coarse", {{10, 50}, {40, 20}, {70, 20}, {100, 50}}, 2, 9},
        {"bow, fine", {{10, 50}, {40, 20}, {70, 20}, {100, 50}}, 0.01, 200},
    };
    // A fixed seed keeps the 40 random curves the same on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-10, 120);
    for (int i = 0; i < 40; ++i)
        cases.push_back({"random",
                         {{coord(rng), coord(rng)},
                          {coord(rng), coord(rng)},
                          {coord(rng), coord(rng)},
                          {coord(rng), coord(rng)}},
                         0.1,
                         300});
    // The polyline must start and end at the cubic's own ends. It must also lie within the
    // tolerance of 2001 evenly spaced samples of the true curve, measured from each sample to the
    // polyline, with 1e-9 allowed for rounding.
    for (const Case& c : cases) {
        const std::vector<TPointD> line = SvgFlatten({c.c}, c.tolerance);
        ASSERT_GE(line.size(), 2u) << c.what;
        EXPECT_LE(line.size(), c.most) << c.what;
        ExpectNear(line.front(), c.c.p0, c.what);
        ExpectNear(line.back(), c.c.p1, c.what);
        double worst = 0;
        for (int k = 0; k <= 2000; ++k)
            worst = std::max(worst, PolylineDistance(SvgCubicAt(c.c, k / 2000.0), line));
        EXPECT_LE(worst, c.tolerance + 1e-9) << c.what;
    }
    // A bend the tolerance cannot take as a line is split; segments follow one another.
    EXPECT_GT(SvgFlatten({{{10, 50}, {40, 45}, {70, 45}, {100, 50}}}, 0.1).size(), 2u);
    // Two joined segments flatten into one polyline that runs from the first start to the last
    // end.
    const std::vector<TSvgCubic> two = *SvgPathParse("M0,0c0,10,10,10,10,0s10,-10,10,0");
    const std::vector<TPointD> line = SvgFlatten(two, 0.1);
    ExpectNear(line.front(), {0, 0}, "two");
    ExpectNear(line.back(), {20, 0}, "two");
    // No cubics give no points, not a polyline of one point.
    EXPECT_TRUE(SvgFlatten({}, 0.1).empty());
}

// --- files ---

TEST(KanjiVgFile, ReadsTheStrokesOfAFileInOrder) {
    // Attributes are quoted both with double and with single quotes. The third stroke is a cubic
    // whose points are all equal.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"109\" height=\"109\">\n"
        "<path id=\"kvg:04e8c-s1\" d=\"M30.5,30.25c5.5,0.5,40,-1,48.01,-1.5\"/>\n"
        "<path id='kvg:04e8c-s2' d='M10,80L99,80'/>\n"
        "<path id=\"kvg:04e8c-s3\" d=\"M5,5c0,0,0,0,0,0\"/>\n"
        "</svg>";
    // The d attributes come back as they were written and in document order, before any path
    // parsing.
    const std::optional<std::vector<std::string>> d = SvgPathData(svg);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, (std::vector<std::string>{"M30.5,30.25c5.5,0.5,40,-1,48.01,-1.5",
                                            "M10,80L99,80", "M5,5c0,0,0,0,0,0"}));
    const auto strokes = KanjiVgStrokes(svg);
    ASSERT_TRUE(strokes);
    ASSERT_EQ(strokes->size(), 3u);
    // On the file's grid: 78.51 becomes 78.5.
    EXPECT_EQ((*strokes)[0].front(), (TRefPoint{30.5f, 30.25f}));
    // The end is 30.5+48.01=78.51 across and 30.25-1.5=28.75 down.
    EXPECT_EQ((*strokes)[0].back(), (TRefPoint{78.5f, 28.75f}));
    // More than two points show that the curve was flattened, not cut down to its chord.
    EXPECT_GT((*strokes)[0].size(), 2u);
    // A straight L stroke keeps only its two ends.
    EXPECT_EQ((*strokes)[1], (std::vector<TRefPoint>{{10, 80}, {99, 80}}));
    // A stroke that is a point keeps it twice.
    EXPECT_EQ((*strokes)[2], (std::vector<TRefPoint>{{5, 5}, {5, 5}}));
    // No inner point repeats the one before it. The last point is not compared, so the doubled
    // point of a point stroke passes.
    for (const auto& s : *strokes)
        for (size_t i = 1; i + 1 < s.size(); ++i) EXPECT_FALSE(s[i] == s[i - 1]);

    // Each file must give no strokes. "M1,2" parses into an empty list of cubics, yet it is still
    // refused here because a stroke needs a segment.
    for (const char* bad : {
             "<svg></svg>",                                  // no strokes
             "<svg><path id=\"kvg:1\"/></svg>",              // no d
             "<svg><path d=\"M1,2A1,1,0,0,1,3,4\"/></svg>",  // unreadable path
             "<svg><path d=\"M1,2\"/></svg>",                // a moveto alone
             "<svg><path d=\"M1,2L3,4\"",                    // cut short
         })
        EXPECT_FALSE(KanjiVgStrokes(bad)) << bad;
}

// Every test of this fixture uses one fixed folder under the system temp directory. TearDown
// removes it whatever the outcome.
class KanjiVgPackageTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }
    // Creates dist/main when needed and writes the text there. Only that folder is read as stroke
    // files.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(dir / "dist" / "main");
        std::ofstream(dir / "dist" / "main" / name) << text;
    }
    // The name is fixed, so two runs at the same time would share this folder.
    fs::path dir = fs::temp_directory_path() / "inkwarde-kanjivg-test";
};

TEST_F(KanjiVgPackageTest, ReadsEveryFileOfTheMainFolder) {
    // Clears what an earlier run may have left, because TearDown runs only after a test.
    fs::remove_all(dir);
    Write("04e00.svg", "<svg><path id=\"kvg:04e00-s1\" d=\"M11,54.25c10,1,78,-1,88,-1\"/></svg>");
    Write("20b9f.svg", "<svg><path d=\"M10,10L90,90\"/><path d=\"M90,10L10,90\"/></svg>");
    Write("04e00.json", "[]"); // not a stroke file
    // The variations file holds "<svg></svg>", which KanjiVgStrokes refuses. The read passes only
    // because that folder is not read.
    fs::create_directories(dir / "dist" / "variations");
    std::ofstream(dir / "dist" / "variations" / "04e00-Kaisho.svg") << "<svg></svg>";
    std::string error;
    std::optional<TStrokeOrderData> data = KanjiVgPackageRead(dir, error);
    ASSERT_TRUE(data) << error;
    // Each file's character is the code point its hexadecimal name spells. 20b9f lies above
    // U+FFFF, so both planes are covered.
    EXPECT_EQ(data->Chars(), (std::vector<char32_t>{U'一', U'\U00020B9F'}));
    EXPECT_EQ(data->Find(U'\U00020B9F').StrokeCount(), 2u);
    EXPECT_EQ(data->Credit(), kKanjiVgCredit);

    // Any file that cannot be read fails the whole package.
    Write("0xyz1.svg", "<svg><path d=\"M10,10L90,90\"/></svg>");
    EXPECT_FALSE(KanjiVgPackageRead(dir, error));
    EXPECT_NE(error.find("0xyz1.svg"), std::string::npos);
    // Removed so that the next failure comes only from 04e01's path, which ends in a Q with no
    // numbers.
    fs::remove(dir / "dist" / "main" / "0xyz1.svg");
    Write("04e01.svg", "<svg><path d=\"M10,10Q\"/></svg>");
    EXPECT_FALSE(KanjiVgPackageRead(dir, error));
    EXPECT_NE(error.find("04e01.svg"), std::string::npos);
    // A folder with no dist/main fails as well.
    EXPECT_FALSE(KanjiVgPackageRead(dir / "nowhere", error));
}

TEST(KanjiVgConvert, OutputEqualsTheCommittedFile) {
    // The test is skipped, not failed, when the package has not been fetched into the build's npm
    // cache.
    const fs::path package = fs::path(INKWARDE_NPM_CACHE) / "kanjivg" / "package";
    if (!fs::exists(package / "dist" / "main"))
        GTEST_SKIP() << "the npm package @madcat/kanjivg has not been fetched "
                        "(scripts/npm-data.sh kanjivg)";
    std::string error;
    const std::optional<TStrokeOrderData> data = KanjiVgPackageRead(package, error);
    ASSERT_TRUE(data) << error;
    // Read in binary so that the bytes compare as they are.
    std::ifstream in(INKWARDE_STROKE_DATA, std::ios::binary);
    const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const std::vector<uint8_t> made = data->Encode();
    // Sizes are compared first so that a mismatch prints both lengths. The whole comparison goes
    // through EXPECT_TRUE, so the two vectors themselves are not printed.
    EXPECT_EQ(made.size(), committed.size());
    EXPECT_TRUE(made == committed)
        << "data/strokeorder/kanjivg-strokes.bin differs from the converter's output: "
           "make it again with the build target kanjivg_data";
    // Fixed totals for the pinned package, so a change in which files are read shows up even after
    // the data file is made again.
    EXPECT_EQ(data->CharCount(), 6744u);
    EXPECT_EQ(data->StrokeCount(), 79745u);
}

} // namespace
