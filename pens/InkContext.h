#pragma once
// TInkContext: everything ink drawing reads besides the stroke list: the settings that change
// how ink is drawn, the picture's size and display depth, and the digits' face. The drawing
// steps read these from the context they were handed and from nowhere else, so a replay
// checkpoint taken under one context is of use exactly while the context is equal.

#include <QString>
#include <cstdint>

struct TInkContext {
    // The layers' size and display depth: the engine's own.
    int32_t sw = 0, sh = 0;
    bool is256 = false;         // palette display: ink is not antialiased
    QString digitsFamily;       // face of the digits in the discs: the engine's own
    bool penPressure = false;   // segment widths follow the pen's pressure
    int32_t penRevise = 0;      // 1: new strokes are smoothed, the rainbow pen per stroke
    int32_t penReviseValue = 0; // point step of the smoothing
    int32_t markerPenAlpha = 0; // highlighter opacity (low byte)
    bool numbersOnTop = false;  // stroke-order discs stay above later ink
    bool endNumber = false;     // a second disc at a stroke-order stroke's end
    bool classroom = false;     // the stroke-order pen's classroom colours and sizes
    friend bool operator==(const TInkContext&, const TInkContext&) = default;
};
