#pragma once
// Which strokes take a stroke-order number. A stroke of the per-stroke colour drawn in pen
// mode takes the next number unless it is a shape that gets no number disc: rectangles,
// circles, arcs and ellipses of the stroke-order pen, and every shape of the smoothed
// rainbow pen, which shares the colour but not the numbered pen-up. A straight line of
// the stroke-order pen ends in the numbered pen-up and keeps its number. Live drawing
// chooses from the gesture; replay and the per-character counts read the same choice
// from the list, so all three agree.

#include "strokes/PenList.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace surface {

// A press that starts gesture (with the surface's pen-up kind plUp) of the per-stroke
// colour in pen mode takes a number.
bool GestureNumbered(uint8_t gesture, int32_t plUp);

// The stroke whose pen-down header is elements[header] is a stroke of the stroke-order
// pen that shows its number: drawn in pen mode with the per-stroke colour and not closed
// by the plain pen-up (a stroke cut short, without any pen-up, counts).
bool StrokeOrderStroke(std::span<const TPenE> elements, size_t header);

// The stroke whose pen-down header is elements[header] takes a number on replay: a
// stroke-order stroke, or a freehand stroke of the smoothed rainbow pen (its colour goes
// on by one per stroke). Shapes are recorded with pen type 0 and the smoothed pens with
// pen type 1, so a plain pen-up after type 0 is a shape without discs.
bool StrokeNumbered(std::span<const TPenE> elements, size_t header);

// The first points of the stroke-order strokes of a list, in list order.
std::vector<TPoint> StrokeOrderStarts(std::span<const TPenE> elements);

} // namespace surface
