#pragma once
// A replay's state kept at one stroke boundary of the list it walked, so that the next
// replay of a list that starts with the same elements (an undo or redo, a page shown
// again, a lasso drop, a demonstration step) restores it and walks only the rest.
//
// It holds everything the rest of the walk depends on: the ink context it was drawn
// under, the elements before it, the ink layers (as runs of equal pixels), the discs kept
// for numbers on top, the counter, the walk and the layer canvases' pens. A replay uses
// it only when the context is still equal, the list starts with its elements and the
// layers were cleared just before, so a restored walk gives the same bytes as a walk
// from the first element.

#include "platform/raster/Canvas.h"
#include "platform/raster/PixelRuns.h"
#include "strokes/PenList.h"
#include "pens/InkContext.h"
#include "surface/InkEngine.h"
#include "surface/InkWalk.h"

#include <cstdint>
#include <vector>

// The drawing tools of one layer's canvas.
struct TCanvasTools {
    plat::Pen pen;
    plat::Brush brush;
    plat::Font font;

    static TCanvasTools Of(const plat::Canvas& canvas) {
        return {canvas.pen, canvas.brush, canvas.font};
    }
    void To(plat::Canvas& canvas) const {
        canvas.pen = pen;
        canvas.brush = brush;
        canvas.font = font;
    }
};

struct TReplayCheckpoint {
    TInkContext context;
    std::vector<TPenE> prefix; // the elements walked before it
    plat::PixelRuns colour, coverage;
    std::vector<TOrderDisc> discs;
    std::vector<surface::PlacedDisc> placed;
    int32_t counter = 0;
    TInkWalk walk; // after the last element of prefix
    TCanvasTools colourTools, coverageTools;
};
