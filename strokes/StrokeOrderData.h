#pragma once
// The reference stroke order: for each kanji its strokes in the standard Japanese order,
// each stroke as its start and end point in a square box of 0-255 (y pointing down). The
// data comes from the KanjiVG-derived file of the kanjidraw package (© Ulrich Apel,
// CC BY-SA 3.0): a JSON object that maps a stroke count ("1" ... "30") to an object of
// characters, each mapping to its strokes [[x0, y0, x1, y1], ...].

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TRefStroke {
    uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TRefStroke&) const = default;
};

class TStrokeOrderData {
public:
    // Parses the JSON text; nothing when it is not a well-formed file of that shape (a
    // damaged file is no reference data at all, never half of it).
    static std::optional<TStrokeOrderData> Parse(std::string_view json);

    // The strokes of ch in order; empty when ch has no reference data.
    std::span<const TRefStroke> Find(char32_t ch) const;
    size_t CharCount() const { return index_.size(); }
    // The characters that have reference data, in no particular order.
    std::vector<char32_t> Chars() const;
    // Bytes held by the tables (for the benchmark).
    size_t MemoryBytes() const;

private:
    struct Entry {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<TRefStroke> strokes_;
    std::unordered_map<char32_t, Entry> index_;
    friend class TStrokeOrderParser;
};

// The places where the data file is looked for, in order.
std::vector<std::string> StrokeOrderDataPaths();

// The reference data of the program, loaded from the first readable place on the first
// call and kept; nullptr when no place holds a well-formed file (then no later call tries
// again).
const TStrokeOrderData* StrokeOrderRef();
// Whether the data has been looked for and not found (or found damaged); never loads.
bool StrokeOrderRefMissing();
// Forgets the loaded data and makes the next StrokeOrderRef look in paths instead of the
// standard places (empty: the standard places again). For tests.
void StrokeOrderRefReset(std::vector<std::string> paths = {});
