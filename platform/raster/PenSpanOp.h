#pragma once
// The span operation that writes a pen's raster mode.

#include "platform/raster/Canvas.h"
#include "platform/raster/SpanSink.h"

namespace plat {

inline SpanOp OpFor(PenMode mode) {
    switch (mode) {
    case PenMode::Copy:
        return SpanOp::Copy;
    case PenMode::Merge:
        return SpanOp::Or;
    case PenMode::Xor:
        return SpanOp::Xor;
    case PenMode::Mask:
        return SpanOp::And;
    }
    return SpanOp::Copy;
}

} // namespace plat
