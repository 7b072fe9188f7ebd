/*
 * Keeps the single row of word characters drawn on a canvas and the pixel columns they occupy, so
 * that an x position maps to a character and strokes can be counted per character. CharColumnSet
 * fills both the shared CharRow and CharColumns and must run before the lookup and count
 * functions; CharRowClear resets CharRow only and leaves the columns.
 */
#include "app/CharColumns.h"

std::vector<TCharColumn> CharColumns;
TCharRow CharRow;

// Edge i is left plus the width of the first i + 1 characters, with a surrogate pair counted as
// one character; entries past the character count get the whole word's width. With left 100 and
// two characters 20 pixels wide, the edges are 120 and 140.
std::vector<int32_t> CharRightEdges(const plat::Canvas& canvas, const QString& word, int32_t left) {
    const qsizetype n = word.size();
    // End (in UTF-16 units) of the first k characters, for k = 1 .. number of characters.
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < n; ++i) {
        if (word[i].isHighSurrogate() && i + 1 < n && word[i + 1].isLowSurrogate()) ++i;
        ends.push_back(i + 1);
    }
    std::vector<int32_t> edges(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype units = i < static_cast<qsizetype>(ends.size()) ? ends[i] : n;
        edges[i] = left + canvas.TextExtent(word.left(units)).cx;
    }
    return edges;
}

void CharColumnSet(const plat::Canvas& canvas, const QString& word, int32_t left, int32_t top) {
    CharRow.left = left;
    CharRow.top = top;
    CharRow.height = canvas.TextExtent(word).cy;
    CharRow.family = canvas.font.family;
    CharRow.cellHeight = canvas.font.height;
    CharRow.chars.clear();
    for (const char32_t ch : word.toUcs4()) CharRow.chars.push_back(ch);

    const std::vector<int32_t> edges = CharRightEdges(canvas, word, left);
    CharColumns.assign(edges.size(), {});
    for (size_t i = 0; i < edges.size(); ++i) CharColumns[i].XRight = edges[i];
}

void CharRowClear() {
    CharRow = TCharRow{};
}

// An x left of the row still gives 0, and an x past the row gives the last column; with edges 120
// and 140, both 130 and 500 give 1.
int32_t CharColumnAt(int32_t x) {
    const size_t n = CharColumns.size();
    if (n == 0) return -1;
    for (size_t i = 0; i + 1 < n; ++i)
        if (x < CharColumns[i].XRight) return static_cast<int32_t>(i);
    return static_cast<int32_t>(n - 1);
}

int32_t CharColumnLeft(size_t i) {
    if (i == 0 || i > CharColumns.size()) return CharRow.left;
    return CharColumns[i - 1].XRight;
}

int32_t CharCountGet(int32_t x) {
    const size_t n = CharColumns.size();
    // With fewer than two columns nothing is counted and -1 is returned; otherwise the count
    // before the increment is returned, so a character's first stroke gets 0.
    if (n <= 1) return -1;
    for (size_t i = 0; i + 1 < n; ++i)
        if (x < CharColumns[i].XRight) return CharColumns[i].StrokeCount++;
    return CharColumns.back().StrokeCount++;
}

void CharCountsSet(std::span<const plat::Point> starts) {
    CharCountClear();
    for (const plat::Point& p : starts) {
        const int32_t i = CharColumnAt(p.x);
        if (i >= 0) ++CharColumns[static_cast<size_t>(i)].StrokeCount;
    }
}

void CharCountClear() {
    for (TCharColumn& column : CharColumns) column.StrokeCount = 0;
}
