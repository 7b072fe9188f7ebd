#pragma once
// Short text that must read from a distance over whatever lies beneath it (the reasons
// beside the stroke-order check's crosses, on the screen only): glyphs of a face made bold
// and thickened, with a halo of a given width around them.

#include "platform/raster/Geometry.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace plat {

struct HaloTextMask {
    // The text's cell (its bold advance by the font's cell height) with the halo added on
    // every side; the baseline at the halo plus the font's ascent.
    int32_t width = 0;
    int32_t height = 0;
    // Coverage per pixel (0 none .. 255 full), rows of width: of the glyphs, and of the
    // glyphs widened by the halo.
    std::vector<uint8_t> ink;
    std::vector<uint8_t> halo;
    uint8_t Ink(int32_t x, int32_t y) const { return ink[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t Halo(int32_t x, int32_t y) const { return halo[size_t(y) * size_t(width) + size_t(x)]; }
};

// The size RenderHaloText gives, kept per family, cell height, halo and text.
Size MeasureHaloText(const QString& family, int32_t cellHeight, int32_t halo, const QString& text);
// The text in the family (empty: the default) at the cell height, bold, with the halo
// (pixels, 0 for none). Empty text gives a mask of the halo's size and no ink.
HaloTextMask RenderHaloText(const QString& family, int32_t cellHeight, int32_t halo,
                            const QString& text);

} // namespace plat
