#pragma once
// The character columns of a rendered word: for each character its right edge on the
// template page and how many strokes of the stroke-order pen were begun on it. A pen-down
// at x belongs to the first column whose right edge lies beyond x (the last column takes
// everything to its right), so strokes are numbered per character.

#include "platform/raster/Canvas.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TCharColumn {
    int32_t XRight = 0;
    int32_t StrokeCount = 0;
};

// The template's line of text: its top, its line height, the left edge of the word, the
// word's characters (the first Columns.size() of them have a column) and the face they are
// drawn in (family and cell height as the canvas had them). Empty when the page has no word.
struct TCharRow {
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    std::u32string chars;
    QString family;
    int32_t cellHeight = 0;
};

// The column table of one rendered word: its columns and its line of text.
struct TCharTable {
    std::vector<TCharColumn> Columns;
    TCharRow Row;

    // One column per UTF-16 unit of word; column i ends at left + the width of the word's
    // first i + 1 characters measured with the canvas's font (a surrogate pair is one
    // character, so a word with one has a last column that starts at the word's right edge).
    // Also sets Row: the word at (left, top) in the canvas's font.
    void Set(const plat::Canvas& canvas, const QString& word, int32_t left, int32_t top = 0);
    // A page without a word.
    void RowClear();

    // The column at x by the rule of CountGet, without counting; -1 when there is none.
    int32_t ColumnAt(int32_t x) const;
    // Left and right edge of column i.
    int32_t ColumnLeft(size_t i) const;

    // The stroke count of the column at x, then one more stroke counted there; -1 for words
    // of fewer than two columns, which are not counted per character.
    int32_t CountGet(int32_t x);
    void CountClear();
    // Every column's count becomes the number of the given first points (the stroke-order
    // strokes of the page) that lie in it.
    void CountsSet(std::span<const plat::Point> starts);
};

// The right edges of word's columns when it is drawn at left with the canvas's font, by the
// rule of TCharTable::Set.
std::vector<int32_t> CharRightEdges(const plat::Canvas& canvas, const QString& word, int32_t left);
