#include "surface/OrderNumbering.h"

#include "pens/PenModel.h"
#include "surface/PenImage.h"
#include "surface/PointerRules.h"

namespace surface {

namespace {

bool PerStrokePen(const TPenE& header) {
    return header.x == PE_DN && (header.m & PE_MODE_MASK) == kModePen && header.c == FUDE_COLOR;
}

// The kind code that ends the stroke of elements[header]: its pen-up, or whatever comes
// next instead (a new header of a stroke cut short; 0 at the end of the list).
int32_t StrokeEnd(std::span<const TPenE> elements, size_t header) {
    for (size_t i = header + 1; i < elements.size(); ++i)
        if (!PenEIsPoint(elements[i].x)) return elements[i].x;
    return 0;
}

} // namespace

bool GestureNumbered(uint8_t gesture, int32_t plUp) {
    return gesture == kGesturePen || (gesture == kGestureLine && plUp == PE_UP_ORDER);
}

bool StrokeOrderStroke(std::span<const TPenE> elements, size_t header) {
    return header < elements.size() && PerStrokePen(elements[header]) &&
           StrokeEnd(elements, header) != PE_UP;
}

bool StrokeNumbered(std::span<const TPenE> elements, size_t header) {
    if (header >= elements.size() || !PerStrokePen(elements[header])) return false;
    return elements[header].t != 0 || StrokeEnd(elements, header) != PE_UP;
}

std::vector<TPoint> StrokeOrderStarts(std::span<const TPenE> elements) {
    std::vector<TPoint> starts;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!StrokeOrderStroke(elements, i)) continue;
        if (i + 1 < elements.size() && PenEIsPoint(elements[i + 1].x))
            starts.push_back({elements[i + 1].x, elements[i + 1].y});
    }
    return starts;
}

} // namespace surface
