// Character columns: which character of the word a pen-down belongs to.

#include "pages/CharColumns.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct ColumnsTest : ::testing::Test {
    plat::Bitmap page;
    plat::Canvas& canvas = page.GetCanvas();
    void SetUp() override {
        page.SetSize(10, 10);
        canvas.font.height = 100;
    }
    TCharTable chars;
};

TEST_F(ColumnsTest, EdgesAreThePrefixWidths) {
    const QString word = QStringLiteral("山川");
    chars.Set(canvas, word, 40);
    ASSERT_EQ(chars.Columns.size(), 2u);
    EXPECT_EQ(chars.Columns[0].XRight, 40 + canvas.TextExtent(QStringLiteral("山")).cx);
    EXPECT_EQ(chars.Columns[1].XRight, 40 + canvas.TextExtent(word).cx);
}

// The edges come from one layout of the word, not from measuring every prefix: in kanji
// and kana they are each prefix's advance, in every size. Latin letters are kerned against
// the next one in the word as drawn, which the edges follow: there they only rise to the
// whole word's advance.
TEST_F(ColumnsTest, EdgesOfOneLayoutAreEachPrefixsAdvance) {
    const QString japanese[] = {QStringLiteral("山川あいうえお書議曜"),
                                QStringLiteral("ひらがなとカタカナ、。「」")};
    const QString latin[] = {QStringLiteral("AVAWAY office ffi 12345"),
                             QStringLiteral("漢字とABCの混ざった語")};
    for (const int32_t height : {17, 100, 333}) {
        canvas.font.height = height;
        for (const QString& word : japanese) {
            const std::vector<int32_t> edges = CharRightEdges(canvas, word, 7);
            ASSERT_EQ(edges.size(), static_cast<size_t>(word.size()));
            for (qsizetype i = 0; i < word.size(); ++i)
                EXPECT_NEAR(edges[static_cast<size_t>(i)],
                            7 + canvas.TextExtent(word.left(i + 1)).cx, 1)
                    << word.toStdString() << " " << i << " at " << height;
        }
        for (const QString& word : latin) {
            const std::vector<int32_t> edges = CharRightEdges(canvas, word, 7);
            ASSERT_EQ(edges.size(), static_cast<size_t>(word.size()));
            EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end())) << word.toStdString();
            EXPECT_NEAR(edges.back(), 7 + canvas.TextExtent(word).cx, 1) << word.toStdString();
        }
    }
    // A line of ten thousand kanji: its last edge is the whole line's advance.
    QString line;
    for (int i = 0; i < 10000; ++i) line += QChar(0x4E00 + (i * 37) % 20000);
    canvas.font.height = 40;
    const std::vector<int32_t> edges = CharRightEdges(canvas, line, 0);
    ASSERT_EQ(edges.size(), 10000u);
    EXPECT_NEAR(edges.back(), canvas.TextExtent(line).cx, 1);
    EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
}

TEST_F(ColumnsTest, StrokesAreCountedPerCharacter) {
    chars.Set(canvas, QStringLiteral("山川"), 40);
    const int32_t edge = chars.Columns[0].XRight;
    struct Press {
        int32_t x;
        int32_t expected;
    } presses[] = {
        {edge - 1, 0}, {edge - 1, 1}, // the first character
        {edge, 0},                    // exactly on the edge: the character on its right
        {-1000, 2},                   // left of the word: the first character
        {100000, 1},                  // right of the word: the last character
    };
    for (const Press& p : presses) EXPECT_EQ(chars.CountGet(p.x), p.expected) << p.x;
    chars.CountClear();
    EXPECT_EQ(chars.CountGet(edge - 1), 0);
}

TEST_F(ColumnsTest, OneCharacterIsNotCounted) {
    chars.Set(canvas, QStringLiteral("山"), 0);
    EXPECT_EQ(chars.CountGet(5), -1);
    chars.Columns.clear();
    EXPECT_EQ(chars.CountGet(5), -1);
}

TEST_F(ColumnsTest, ACharacterOutsideTheBasicPlaneGivesAnExtraLastColumn) {
    const QString word = QString::fromUtf8("\xF0\xA0\xAE\xB7野"); // U+20BB7 then 野
    ASSERT_EQ(word.size(), 3);
    chars.Set(canvas, word, 0);
    ASSERT_EQ(chars.Columns.size(), 3u);
    EXPECT_EQ(chars.Columns[0].XRight, canvas.TextExtent(word.left(2)).cx); // the pair is one
    EXPECT_EQ(chars.Columns[1].XRight, canvas.TextExtent(word).cx);
    EXPECT_EQ(chars.Columns[2].XRight, chars.Columns[1].XRight); // starts at the right edge
}

TEST_F(ColumnsTest, TheRowKnowsItsCharactersAndColumnEdges) {
    const QString word = QStringLiteral("森林木");
    canvas.font.family = QStringLiteral("IPAMincho");
    chars.Set(canvas, word, 40, 25);
    EXPECT_EQ(chars.Row.left, 40);
    EXPECT_EQ(chars.Row.top, 25);
    EXPECT_EQ(chars.Row.height, canvas.TextExtent(word).cy);
    EXPECT_EQ(chars.Row.chars, U"森林木");
    // The face, so that a glyph of the row can be drawn again alone.
    EXPECT_EQ(chars.Row.family, canvas.font.family);
    EXPECT_EQ(chars.Row.cellHeight, canvas.font.height);
    EXPECT_EQ(chars.ColumnLeft(0), 40);
    EXPECT_EQ(chars.ColumnLeft(1), chars.Columns[0].XRight);
    EXPECT_EQ(chars.ColumnLeft(2), chars.Columns[1].XRight);
    struct Press {
        int32_t x;
        int32_t column;
    } presses[] = {{-5, 0},
                   {chars.Columns[0].XRight - 1, 0},
                   {chars.Columns[0].XRight, 1},
                   {chars.Columns[1].XRight, 2},
                   {99999, 2}};
    for (const Press& p : presses) EXPECT_EQ(chars.ColumnAt(p.x), p.column) << p.x;
    // Looking a column up counts nothing.
    for (const TCharColumn& column : chars.Columns) EXPECT_EQ(column.StrokeCount, 0);

    // A character outside the basic plane is one character of the row.
    chars.Set(canvas, QString::fromUcs4(U"\U0002000B山"), 0);
    EXPECT_EQ(chars.Row.chars, U"\U0002000B山");
    chars.RowClear();
    EXPECT_TRUE(chars.Row.chars.empty());
    chars.Columns.clear();
    EXPECT_EQ(chars.ColumnAt(10), -1);
}

} // namespace
