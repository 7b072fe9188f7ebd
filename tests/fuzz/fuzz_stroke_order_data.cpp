// Reference stroke-order data of any bytes: reading never crashes; what is read is one
// character per key, each a Unicode scalar value with at least one stroke; the data
// written back as JSON reads the same; and a file cut short is no data at all.

#include "strokes/StrokeOrderData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "stroke-order data check failed: %s\n", what);
    std::abort();
}

bool IsScalarValue(char32_t ch) {
    return ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// The data as a file of the same shape, every character under the count "1" and written
// as a \u escape (a pair of them above U+FFFF).
std::string Json(const TStrokeOrderData& data, const std::vector<char32_t>& chars) {
    std::string out = "{\"1\": {";
    char buf[32];
    bool firstChar = true;
    for (const char32_t ch : chars) {
        if (!firstChar) out += ", ";
        firstChar = false;
        if (ch > 0xFFFF) {
            const uint32_t v = ch - 0x10000;
            std::snprintf(buf, sizeof buf, "\"\\u%04X\\u%04X\": [", 0xD800 + (v >> 10),
                          0xDC00 + (v & 0x3FF));
        } else {
            std::snprintf(buf, sizeof buf, "\"\\u%04X\": [", static_cast<unsigned>(ch));
        }
        out += buf;
        bool firstStroke = true;
        for (const TRefStroke& s : data.Find(ch)) {
            if (!firstStroke) out += ", ";
            firstStroke = false;
            std::snprintf(buf, sizeof buf, "[%u, %u, %u, %u]", s.x0, s.y0, s.x1, s.y1);
            out += buf;
        }
        out += ']';
    }
    return out + "}}";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(text);
    if (!data) return 0;

    std::vector<char32_t> chars = data->Chars();
    std::sort(chars.begin(), chars.end());
    Check(chars.size() == data->CharCount(), "the characters and their count differ");
    for (const char32_t ch : chars) {
        Check(IsScalarValue(ch), "a key is not a Unicode character");
        Check(!data->Find(ch).empty(), "a character listed has no strokes");
        // Coordinates are bytes, so 0-255 by their type; each was read from its digits.
    }

    // Written back, the data reads the same.
    const std::optional<TStrokeOrderData> again = TStrokeOrderData::Parse(Json(*data, chars));
    Check(again.has_value(), "data written back is refused");
    std::vector<char32_t> againChars = again->Chars();
    std::sort(againChars.begin(), againChars.end());
    Check(againChars == chars, "data written back has other characters");
    for (const char32_t ch : chars) {
        const auto a = data->Find(ch);
        const auto b = again->Find(ch);
        Check(std::equal(a.begin(), a.end(), b.begin(), b.end()),
              "data written back has other strokes");
    }

    // The file ends with the brace of its object: without it, or cut anywhere before, it
    // is no data, never part of it.
    const size_t end = text.find_last_not_of(" \t\r\n");
    Check(end != std::string_view::npos && text[end] == '}', "data read without a last brace");
    Check(!TStrokeOrderData::Parse(text.substr(0, end)), "a file without its last brace read");
    Check(!TStrokeOrderData::Parse(text.substr(0, end / 2)), "a file cut in half read");
    return 0;
}
