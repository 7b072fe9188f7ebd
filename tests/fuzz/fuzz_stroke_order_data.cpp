// The stroke data file of any bytes: reading never crashes; what is read has its characters
// as Unicode scalar values in strictly rising order, each with 1 to kMaxStrokes strokes of
// 2 to kMaxPoints points within the coordinate limits; the data written back reads the
// same, byte for byte; and a file cut short is no data at all.

#include "strokes/StrokeOrderData.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::span<const uint8_t> input(bytes, size);
    const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(input);
    if (!data) return 0;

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
    return 0;
}
