#pragma once
// A page written as a teacher writes it, through the surface's pointer handlers, for the
// benchmarks that time what follows live writing.

#include "pens/PenModel.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <cstdint>
#include <random>

// Writes strokes of 60 points on a w x h page just shown: the stroke-order pen numbered per
// stroke (the count given at its press, as the program does), pens and highlighters, in
// steps of 3 to 12 pixels as a pen walks; each pen-up records an undo state and keeps the
// replay checkpoint.
inline void WriteLive(TPenImage& img, TPenList& list, int32_t strokes, int32_t w = 1920,
                      int32_t h = 1080) {
    img.PenList = &list;
    img.ClearLayers();
    img.PenListPlay(false); // the page shown
    std::mt19937 rng(42);
    for (int32_t s = 0; s < strokes; ++s) {
        int32_t x = 100 + static_cast<int32_t>(rng() % static_cast<uint32_t>(w - 200));
        int32_t y = 100 + static_cast<int32_t>(rng() % static_cast<uint32_t>(h - 200));
        const int32_t kind = s % 3;
        if (kind == 0) {
            img.DPenSet(FUDE_PEN);
            img.PL_UP = PE_UP_ORDER;
        } else {
            img.DPenSet(kind == 1 ? TPenType{0x0000FF, 4, PEN_KIND_PEN}
                                  : TPenType{0x00FF00, 16, 100});
            img.PL_UP = PE_UP;
        }
        img.SetMMode(kModePen, false);
        if (kind == 0) img.PenOrderAdd(s % 20);
        img.MouseDown(plat::MouseButton::Left, 0, x, y);
        for (int32_t i = 1; i < 60; ++i) {
            x += static_cast<int32_t>(rng() % 19) - 6;
            y += static_cast<int32_t>(rng() % 13) - 6;
            img.MouseMove(0, x, y);
        }
        img.MouseUp(plat::MouseButton::Left, 0, x, y);
    }
}
