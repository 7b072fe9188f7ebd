#pragma once
// A replay's state kept at one stroke boundary of the list it walked, so that the next
// replay of a list that starts with the same elements (an undo or redo, a page shown
// again, a lasso drop, a demonstration step) restores it and walks only the rest.
//
// It holds everything the rest of the walk depends on: the ink layers (as runs of equal
// pixels), the discs kept for NumbersOnTop, the shared counter, the surface's pen and
// walk state and the layer canvases' pens, the elements before it and the settings and
// sizes that change how ink is drawn. A replay uses it only when all of these still
// match and the layers were cleared just before, so a restored walk gives the same bytes
// as a walk from the first element.

#include "platform/raster/Canvas.h"
#include "platform/raster/PixelRuns.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <QString>
#include <cstdint>
#include <vector>

// What ink drawing reads besides the list: when any of it differs, a checkpoint is of no
// use.
struct TReplayContext {
    int32_t sw = 0, sh = 0;
    bool is256 = false;
    bool penPressure = false;
    int32_t penReviseValue = 0;
    bool numbersOnTop = false;
    bool endNumber = false;
    bool classroom = false; // ClassroomDisplay: the stroke-order pen's colours and sizes
    QString digitsFamily;
    friend bool operator==(const TReplayContext&, const TReplayContext&) = default;
};

struct TReplayCheckpoint {
    TReplayContext context;
    std::vector<TPenE> prefix; // the elements walked before it
    plat::PixelRuns colour, coverage;
    std::vector<TOrderDisc> discs;
    std::vector<surface::PlacedDisc> placed;
    int32_t penCounter = 0;
    // The walk's own state after the last element of prefix.
    int8_t state = 0;
    plat::Point start, last;
    bool numbered = false;
    uint8_t mouseF = 0, mMode = 0;
    int32_t penType = 0, penColor = 0, penWidth = 0, penAlpha = 0;
    plat::Point xy0, xy1;
    std::vector<plat::Point> xy;
    plat::Pen colourPen, coveragePen;
    plat::Brush colourBrush, coverageBrush;
    plat::Font colourFont, coverageFont;
};
