#pragma once
// TInkWalk: the state of a walk through strokes, live or replayed: the pen a stroke is
// drawn with, the gesture and tool mode, the points of the segment and of the stroke, and
// where a replay stands in the list. One value, so that a replay checkpoint keeps it and a
// replay puts the live tool's walk back whole.

#include "platform/raster/Geometry.h"

#include <cstdint>
#include <vector>

// Which point a replay expects next.
enum class TPlayState : int8_t {
    None = 0,           // before the first header: points are ignored
    First = 1,          // first point of a drawn stroke
    Further = 2,        // further point of a drawn stroke
    SelectedFirst = -1, // first point of a selected stroke
    SelectedFurther = -2,
};

struct TInkWalk {
    uint8_t MouseF = 0; // gesture in progress
    uint8_t MMode = 0;  // tool mode: 0 none, 2 pen, 3 eraser, 4 lasso
    int32_t Pentype = 0, PenColor = 0, PenWidth = 1, PenAlpha = 255;
    plat::Point xy0, xy1;        // the segment being drawn
    std::vector<plat::Point> xy; // points of the smoothing stroke in progress
    // Replay: where the walk stands, the current stroke's first and last points, whether
    // it is a drawn stroke of the stroke-order pen and whether it takes the next number.
    TPlayState playState = TPlayState::None;
    plat::Point playStart, playLast;
    bool playNumbered = false;
    bool playCounted = false;
};
