#pragma once
// The reference stroke order: for each character its strokes in the standard Japanese
// order, each a polyline along the stroke's centre line from its start to its end, in
// KanjiVG's 109 x 109 box (y pointing down). The data file is made by the program's own
// converter (tools/KanjiVgConvert) from KanjiVG (© Ulrich Apel, CC BY-SA 3.0), whose cubic
// Béziers it flattens; its layout is described in docs/stroke-data-format.md.

#include "strokes/StrokeFit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// One character's reference strokes, each at least 2 points from its start to its end. A
// view into the data: valid while the data lives.
class TRefChar {
public:
    TRefChar() = default;
    size_t StrokeCount() const { return count_; }
    // Stroke k (0-based).
    std::span<const TRefPoint> Stroke(size_t k) const;
    bool Empty() const { return count_ == 0; }
    // The extent of all its points in the box; empty when there are no strokes.
    TBoxD Extent() const;

private:
    friend class TStrokeOrderData;
    TRefChar(const TRefPoint* points, const uint32_t* starts, size_t count)
        : points_(points), starts_(starts), count_(count) {}
    const TRefPoint* points_ = nullptr;
    const uint32_t* starts_ = nullptr; // count_ + 1 offsets into points_
    size_t count_ = 0;
};

class TStrokeOrderData {
public:
    using TStrokes = std::vector<std::vector<TRefPoint>>;

    // The file's coordinates are whole twentieths of a box unit.
    static constexpr double kUnit = 0.05;
    // Limits of a sane file: strokes per character, points per stroke, and how far outside
    // the box a point may lie (box units).
    static constexpr uint32_t kMaxStrokes = 100;
    static constexpr uint32_t kMaxPoints = 4096;
    static constexpr double kCoordLimit = 300;

    // The data file; nothing when it is not exactly a well-formed file (a damaged file is
    // no data, never half of it).
    static std::optional<TStrokeOrderData> Parse(std::span<const uint8_t> bytes);
    // Data made in memory (tests, the converter). Characters listed twice keep the first;
    // points are rounded to the file's grid and kept within its limits, a stroke of one
    // point gets it twice, strokes without points and characters without strokes (or that
    // are no Unicode scalar values) are left out, so that Encode always makes a valid file.
    static TStrokeOrderData FromChars(const std::vector<std::pair<char32_t, TStrokes>>& chars,
                                      std::string credit = {});
    // The data file's bytes; Parse(Encode()) gives the same data.
    std::vector<uint8_t> Encode() const;

    // The strokes of ch; empty when ch has no data.
    TRefChar Find(char32_t ch) const;
    size_t CharCount() const { return chars_.size(); }
    // The characters with data, in code point order.
    std::vector<char32_t> Chars() const { return chars_; }
    // The total number of strokes.
    size_t StrokeCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // The credit and licence text the file carries.
    const std::string& Credit() const { return credit_; }
    // Bytes held by the tables (for the benchmark).
    size_t MemoryBytes() const;

    bool operator==(const TStrokeOrderData&) const = default;

private:
    std::string credit_;
    std::vector<char32_t> chars_;     // sorted, unique
    std::vector<uint32_t> charFirst_; // chars_.size() + 1 offsets into starts_
    std::vector<uint32_t> starts_;    // per stroke its first point; one more at the end
    std::vector<TRefPoint> points_;
};

// The credit the converter writes into the data file.
extern const char* const kKanjiVgCredit;

// The file name of the data file in the shipped-files folder.
inline constexpr const char* kStrokeOrderFileName = "kanjivg-strokes.bin";

// The places where the data file is looked for, in order: the program's shipped-files
// folder (when the program has named it, StrokeOrderShareFolderSet), then the standard
// installed places.
std::vector<std::string> StrokeOrderDataPaths();
// The program's shipped-files folder (set at start-up; the strokes layer has no Qt).
void StrokeOrderShareFolderSet(std::string folder);

// The reference data of the program, loaded from the first readable place on the first
// call and kept; nullptr when no place holds a well-formed file (then no later call tries
// again).
const TStrokeOrderData* StrokeOrderRef();
// Whether the data has been looked for and not found (or found damaged); never loads.
bool StrokeOrderRefMissing();
// Forgets the loaded data and makes the next StrokeOrderRef look in paths instead of the
// standard places (empty: the standard places again). For tests.
void StrokeOrderRefReset(std::vector<std::string> paths = {});
