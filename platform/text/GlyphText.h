#pragma once
// Text through Qt: fonts chosen by family and cell height (ascent + descent, in pixels),
// extents, and glyph coverage masks for the raster layer to write.

#include "platform/raster/Geometry.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

namespace plat {

// The font of the family (empty: the default family) whose cell height is as close to
// cellHeight as the font allows, not above it where possible.
QFont FontForCell(const QString& family, int32_t cellHeight);

// Width: the advance of text; height: the font's cell height. Answers are kept per family,
// cell height and text; MeasureTextUncached asks Qt every time (the reference).
Size MeasureText(const QString& family, int32_t cellHeight, const QString& text);
Size MeasureTextUncached(const QString& family, int32_t cellHeight, const QString& text);

// Advance widths of text.left(1), text.left(2), ... text.
std::vector<int32_t> PrefixWidths(const QString& family, int32_t cellHeight, const QString& text);

// The glyphs of text laid out in its cell (size MeasureText), the baseline at the font's
// ascent: the rendered coverage, one byte per pixel (0 none .. 255 full).
struct GlyphMask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
    uint8_t Coverage(int32_t x, int32_t y) const {
        return coverage[size_t(y) * size_t(width) + size_t(x)];
    }
    // The pixel belongs to the glyphs when drawn without antialiasing: at least half
    // covered.
    bool At(int32_t x, int32_t y) const { return Coverage(x, y) >= 128; }
};
// Masks are kept per family, cell height and text; RenderTextMaskUncached renders every
// time (the reference the kept masks are compared against).
GlyphMask RenderTextMask(const QString& family, int32_t cellHeight, const QString& text);
GlyphMask RenderTextMaskUncached(const QString& family, int32_t cellHeight, const QString& text);

} // namespace plat
