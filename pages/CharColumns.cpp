/*
 * Measures where each character of a word ends when drawn in the canvas's font and keeps a stroke
 * counter per column. Set builds the row and the columns from CharRightEdges. ColumnAt, CountGet
 * and CountsSet all place an x in the first column whose right edge lies beyond it.
 */
#include "pages/CharColumns.h"

std::vector<int32_t> CharRightEdges(const plat::Canvas& canvas, const QString& word, int32_t left) {
    const qsizetype n = word.size();
    // End (in UTF-16 units) of the first k characters, for k = 1 .. number of characters.
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < n; ++i) {
        // A valid surrogate pair is one character, so its low half is skipped and the end recorded
        // covers both units.
        if (word[i].isHighSurrogate() && i + 1 < n && word[i + 1].isLowSurrogate()) ++i;
        ends.push_back(i + 1);
    }
    // Each prefix's advance, from one layout of the word (linear in its length).
    const std::vector<int32_t> widths = canvas.TextPrefixExtents(word);
    std::vector<int32_t> edges(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        // Columns past the character count take the whole word's width. For "a" followed by a
        // surrogate pair, n = 3 and ends = [1, 3], so the edges are left + widths[0], left +
        // widths[2] and left + widths[2].
        const qsizetype units = i < static_cast<qsizetype>(ends.size()) ? ends[i] : n;
        edges[i] = left + (units > 0 ? widths[static_cast<size_t>(units - 1)] : 0);
    }
    return edges;
}

void TCharTable::Set(const plat::Canvas& canvas, const QString& word, int32_t left, int32_t top) {
    Row.left = left;
    Row.top = top;
    Row.height = canvas.TextExtent(word).cy;
    Row.family = canvas.font.family;
    Row.cellHeight = canvas.font.height;
    Row.chars.clear();
    for (const char32_t ch : word.toUcs4()) Row.chars.push_back(ch);

    const std::vector<int32_t> edges = CharRightEdges(canvas, word, left);
    Columns.assign(edges.size(), {});
    for (size_t i = 0; i < edges.size(); ++i) Columns[i].XRight = edges[i];
}

void TCharTable::RowClear() {
    Row = TCharRow{};
}

int32_t TCharTable::ColumnAt(int32_t x) const {
    const size_t n = Columns.size();
    if (n == 0) return -1;
    // The last column is never tested, so any x at or beyond the earlier edges lands in it.
    for (size_t i = 0; i + 1 < n; ++i)
        if (x < Columns[i].XRight) return static_cast<int32_t>(i);
    return static_cast<int32_t>(n - 1);
}

int32_t TCharTable::ColumnLeft(size_t i) const {
    if (i == 0 || i > Columns.size()) return Row.left;
    return Columns[i - 1].XRight;
}

int32_t TCharTable::CountGet(int32_t x) {
    const size_t n = Columns.size();
    if (n <= 1) return -1;
    for (size_t i = 0; i + 1 < n; ++i)
        if (x < Columns[i].XRight) return Columns[i].StrokeCount++;
    return Columns.back().StrokeCount++;
}

void TCharTable::CountsSet(std::span<const plat::Point> starts) {
    CountClear();
    for (const plat::Point& p : starts) {
        const int32_t i = ColumnAt(p.x);
        // ColumnAt gives -1 only for an empty table, so such points are ignored.
        if (i >= 0) ++Columns[static_cast<size_t>(i)].StrokeCount;
    }
}

void TCharTable::CountClear() {
    for (TCharColumn& column : Columns) column.StrokeCount = 0;
}
