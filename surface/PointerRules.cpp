/*
 * Pure helpers that turn pointer input into pen settings, with no state shared between them: a
 * simulated pressure from pointer speed, a device pressure scaled to the pen's range, the shape
 * gesture picked by modifier keys or the tool bar, and a cursor choice and colour scaling for the
 * pen colour.
 */
#include "surface/PointerRules.h"

#include "platform/Rnd.h"
#include "pens/PenModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace surface {

namespace {

constexpr int32_t kPressureStep = 50;
constexpr int32_t kPressureLow = 200; // target pressure at 15 pixels per move
constexpr double kSlowDistance = 10;  // moves shorter than this count as resting
constexpr double kFallDistance = 5;   // the target falls to kPressureLow over this much more

} // namespace

int32_t SpeedPressureStep(int32_t lastP, double distance) {
    // Under 10 pixels the target is full pressure; it then falls linearly to kPressureLow at 15
    // pixels and keeps falling beyond that.
    const int32_t target = distance < kSlowDistance
                               ? PressureFull
                               : plat::Rnd((1 - (distance - kSlowDistance) / kFallDistance) *
                                               (PressureFull - kPressureLow) +
                                           kPressureLow);
    const int32_t avg = plat::Rnd((static_cast<double>(target) + lastP) / 2);
    // Pressure moves one step toward the average of target and last value, never more; e.g. lastP
    // 300 with target 200 gives average 250, so the result is 250.
    if (avg > lastP) {
        return lastP > std::numeric_limits<int32_t>::max() - kPressureStep
                   ? std::numeric_limits<int32_t>::max()
                   : lastP + kPressureStep;
    }
    return lastP < std::numeric_limits<int32_t>::min() + kPressureStep
               ? std::numeric_limits<int32_t>::min()
               : lastP - kPressureStep;
}

uint8_t PenGestureFor(plat::ShiftState shift) {
    const bool ctrl = (shift & plat::ssCtrl) != 0;
    const bool alt = (shift & plat::ssAlt) != 0;
    const bool shiftKey = (shift & plat::ssShift) != 0;
    // Ctrl+Shift is tested first, so Ctrl+Alt+Shift gives a rectangle, not a circle.
    if (ctrl && shiftKey) return kGestureRect;
    if (ctrl && alt) return kGestureCircle;
    if (ctrl) return kGestureLine;
    if (alt) return kGestureEllipse;
    return kGesturePen;
}

uint8_t PenGestureFor(plat::ShiftState shift, uint8_t chosen) {
    const uint8_t byKeys = PenGestureFor(shift);
    if (byKeys != kGesturePen) return byKeys;
    return IsChoosableShape(chosen) ? chosen : kGesturePen;
}

PenCursorChoice PenCursorFor(int32_t alpha, int32_t color) {
    // Opaque pens use cursors from 1, translucent ones from 5; +3 is near-white, +2 near-black, +1
    // any other colour.
    const int base = alpha == 255 ? 1 : 5;
    const auto c = static_cast<uint32_t>(color) & static_cast<uint32_t>(COLOR_KEY_MASK);
    if (c == static_cast<uint32_t>(RAINBOW) || c == static_cast<uint32_t>(FUDE_COLOR))
        return {base, false};
    const uint32_t r = c & 0xFF;
    const uint32_t g = (c >> 8) & 0xFF;
    const uint32_t b = (c >> 16) & 0xFF;
    if (r > 0xDD && g > 0xDD && b > 0xDD) return {base + 3, false};
    if (r < 0x22 && g < 0x22 && b < 0x22) return {base + 2, false};
    return {base + 1, true};
}

uint32_t ScaleColor(uint32_t color, double f) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t v = plat::Rnd(static_cast<double>((color >> shift) & 0xFF) * f);
        // Each of the three low bytes is scaled and kept to 8 bits; the top byte is dropped.
        result |= (static_cast<uint32_t>(v) & 0xFF) << shift;
    }
    return result;
}

int32_t RealPressure(double reported) {
    // Readings above 1 are clamped, so 0.5 maps to half of PressureFull.
    if (!(reported >= 0)) return -1; // also NaN
    return static_cast<int32_t>(std::lround(std::min(reported, 1.0) * PressureFull));
}

} // namespace surface
