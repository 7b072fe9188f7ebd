#pragma once
// Every byte of a bitmap's rows, padding included (it must stay equal too), for comparing
// pictures byte for byte.

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> BitmapBytes(const plat::Bitmap& bitmap) {
    std::vector<uint8_t> out(static_cast<size_t>(bitmap.Stride()) * bitmap.Height());
    if (!out.empty()) std::memcpy(out.data(), bitmap.ScanLine(0), out.size());
    return out;
}
