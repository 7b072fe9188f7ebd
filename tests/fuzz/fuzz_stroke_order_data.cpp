// The stroke data file of any bytes: reading never crashes; what is read has its characters
// as Unicode scalar values in strictly rising order, each with 1 to kMaxStrokes strokes of
// 2 to kMaxPoints points within the coordinate limits; the data written back reads the
// same, byte for byte; and a file cut short is no data at all. Each input is tried as it is
// and resealed (its size field and checksum made to match), so that the mutations reach the
// structure behind the checksum.

#include "strokes/StrokeOrderData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "stroke data check failed: %s\n", what);
    std::abort();
}

bool IsScalarValue(char32_t ch) {
    return ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The input with the file size (bytes 12-15) and the checksum (the last 4) it claims.
std::vector<uint8_t> Resealed(std::span<const uint8_t> input) {
    std::vector<uint8_t> out(input.begin(), input.end());
    if (out.size() < 20) return out;
    const auto size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(size >> (8 * i));
    const uint32_t crc = Crc32(std::span(out).first(out.size() - 4));
    for (int i = 0; i < 4; ++i) out[out.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return out;
}

void Try(std::span<const uint8_t> input) {
    const uint8_t* bytes = input.data();
    const size_t size = input.size();
    const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(input);
    if (!data) return;

    const std::vector<char32_t> chars = data->Chars();
    Check(chars.size() == data->CharCount(), "character count");
    size_t strokes = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        Check(IsScalarValue(chars[i]), "a key that is no scalar value");
        Check(i == 0 || chars[i - 1] < chars[i], "keys out of order or twice");
        const TRefChar ref = data->Find(chars[i]);
        Check(ref.StrokeCount() >= 1 && ref.StrokeCount() <= TStrokeOrderData::kMaxStrokes,
              "stroke count");
        strokes += ref.StrokeCount();
        for (size_t k = 0; k < ref.StrokeCount(); ++k) {
            const std::span<const TRefPoint> s = ref.Stroke(k);
            Check(s.size() >= 2 && s.size() <= TStrokeOrderData::kMaxPoints, "point count");
            for (const TRefPoint p : s)
                Check(std::abs(p.x) <= TStrokeOrderData::kCoordLimit &&
                          std::abs(p.y) <= TStrokeOrderData::kCoordLimit,
                      "a point outside the limits");
        }
        Check(ref.Stroke(ref.StrokeCount()).empty(), "a stroke past the last");
    }
    Check(strokes == data->StrokeCount(), "stroke total");

    // Written back: the very same bytes, read as the same data.
    const std::vector<uint8_t> again = data->Encode();
    Check(again.size() == size && std::equal(again.begin(), again.end(), bytes),
          "written back differently");
    const std::optional<TStrokeOrderData> reread = TStrokeOrderData::Parse(again);
    Check(reread && *reread == *data, "written back, read differently");

    // Cut short anywhere: nothing.
    Check(!TStrokeOrderData::Parse(input.first(size - 1)), "a file without its last byte read");
    Check(!TStrokeOrderData::Parse(input.first(size / 2)), "a file cut in half read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::span<const uint8_t> input(bytes, size);
    Try(input);
    const std::vector<uint8_t> resealed = Resealed(input);
    Try(resealed);
    return 0;
}
