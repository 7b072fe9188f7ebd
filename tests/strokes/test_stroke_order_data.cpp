// The stroke data file's format: data made in memory, written and read back; files built
// field by field (as docs/stroke-data-format.md describes them), well-formed and damaged in
// every way the reader guards against.

#include "strokes/StrokeOrderData.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TStrokes = TStrokeOrderData::TStrokes;

// --- a file built field by field ---

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    // Reflected CRC-32 with polynomial 0xEDB88320, starting at all ones and complemented at the
    // end. `0u - (crc & 1)` is all ones when the low bit is set and 0 otherwise, so the polynomial
    // is XORed in only then.
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Little-endian: 0x01020304 is written as 04 03 02 01.
void U32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Seven bits per byte, lowest first, with the high bit marking that more bytes follow: 300 is
// written as 0xAC 0x02.
void Varint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Zigzag mapping, so small magnitudes stay short: 0 becomes 0, -1 becomes 1, 1 becomes 2, -2
// becomes 3.
void Signed(std::vector<uint8_t>& out, int32_t v) {
    Varint(out, (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31));
}

// A record of strokes given as points in the file's units (1/20 of a box unit).
std::vector<uint8_t> Record(const std::vector<std::vector<std::array<int32_t, 2>>>& strokes) {
    // The stroke count comes first. Then each stroke gives its point count and each point as
    // signed deltas from the point before.
    std::vector<uint8_t> out;
    Varint(out, strokes.size());
    for (const auto& stroke : strokes) {
        Varint(out, stroke.size());
        // Deltas restart from (0, 0) at each stroke, so a stroke's first point is written as its
        // absolute position.
        int32_t x = 0, y = 0;
        for (const auto& [px, py] : stroke) {
            Signed(out, px - x);
            Signed(out, py - y);
            x = px;
            y = py;
        }
    }
    return out;
}

// Its defaults build a well-formed file. Each field that is set writes one part wrong while
// `Build` keeps the rest consistent.
struct TRaw {
    std::string magic = "INKWSTRK";
    uint32_t version = 1;
    std::string credit = "KanjiVG";
    std::optional<uint32_t> creditLength;       // the field; the credit's length when unset
    std::vector<uint32_t> chars;                // the index's code points
    std::vector<std::vector<uint8_t>> records;  // one per character
    std::optional<std::vector<uint32_t>> offsets; // the index's offsets; consecutive when unset
    std::optional<uint32_t> count;              // the character count; chars' when unset
    std::vector<uint8_t> recordsTail;           // bytes after the last record
    int32_t sizeDelta = 0;                      // added to the file size field
    uint32_t crcXor = 0;                        // flips bits of the checksum
};

// Layout: magic, version, file size, credit length, credit, character count, index of (code point,
// offset) pairs, records length, records, and then the CRC of every byte before it.
std::vector<uint8_t> Build(const TRaw& raw) {
    std::vector<uint8_t> out(raw.magic.begin(), raw.magic.end());
    U32(out, raw.version);
    const size_t sizeAt = out.size();
    // A placeholder for the size, patched once the whole length is known.
    U32(out, 0);
    U32(out, raw.creditLength.value_or(static_cast<uint32_t>(raw.credit.size())));
    out.insert(out.end(), raw.credit.begin(), raw.credit.end());
    U32(out, raw.count.value_or(static_cast<uint32_t>(raw.chars.size())));
    std::vector<uint8_t> records;
    std::vector<uint32_t> offsets;
    for (const auto& r : raw.records) {
        offsets.push_back(static_cast<uint32_t>(records.size()));
        records.insert(records.end(), r.begin(), r.end());
    }
    records.insert(records.end(), raw.recordsTail.begin(), raw.recordsTail.end());
    if (raw.offsets) offsets = *raw.offsets;
    for (size_t i = 0; i < raw.chars.size(); ++i) {
        U32(out, raw.chars[i]);
        // When the given offsets are fewer than the characters, the rest are written as 0.
        U32(out, i < offsets.size() ? offsets[i] : 0);
    }
    U32(out, static_cast<uint32_t>(records.size()));
    out.insert(out.end(), records.begin(), records.end());
    // The 4 counts the checksum still to come, so the size field covers the whole file.
    const auto size = static_cast<uint32_t>(static_cast<int64_t>(out.size()) + 4 + raw.sizeDelta);
    for (int i = 0; i < 4; ++i) out[sizeAt + i] = static_cast<uint8_t>(size >> (8 * i));
    U32(out, Crc32(out) ^ raw.crcXor);
    return out;
}

// Two characters: 一 (one stroke) and 二 (two strokes, one of three points).
TRaw Sound() {
    // In file units, 二's middle point (1000, 1520) reads as (50, 76) box units; its extent runs
    // from x = 100 / 20 = 5 to 2100 / 20 = 105 and from y = 580 / 20 = 29 to 1520 / 20 = 76.
    TRaw raw;
    raw.chars = {U'一', U'二'};
    raw.records = {Record({{{200, 1100}, {2000, 1040}}}),
                   Record({{{400, 600}, {1800, 580}}, {{100, 1500}, {1000, 1520}, {2100, 1490}}})};
    return raw;
}

TEST(StrokeDataFormat, AFileBuiltByTheDescriptionReadsAsWritten) {
    const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(Build(Sound()));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Chars(), (std::vector<char32_t>{U'一', U'二'}));
    EXPECT_EQ(data->Credit(), "KanjiVG");
    EXPECT_EQ(data->StrokeCount(), 3u);
    const TRefChar ni = data->Find(U'二');
    ASSERT_EQ(ni.StrokeCount(), 2u);
    ASSERT_EQ(ni.Stroke(1).size(), 3u);
    EXPECT_EQ(ni.Stroke(1)[1], (TRefPoint{50, 76}));
    EXPECT_EQ(ni.Stroke(0)[0], (TRefPoint{20, 30}));
    // A stroke index past the count gives an empty span, not an error.
    EXPECT_TRUE(ni.Stroke(2).empty());
    const TBoxD extent = ni.Extent();
    EXPECT_DOUBLE_EQ(extent.left, 5);
    EXPECT_DOUBLE_EQ(extent.right, 105);
    EXPECT_DOUBLE_EQ(extent.top, 29);
    EXPECT_DOUBLE_EQ(extent.bottom, 76);
    EXPECT_TRUE(data->Find(U'三').Empty());
    EXPECT_TRUE(data->Find(U'\0').Empty());
    // The program writes the very same bytes.
    EXPECT_EQ(data->Encode(), Build(Sound()));
}

// `Build` recomputes the size and the checksum after each edit, so each case reaches the specific
// check it names rather than failing at the checksum.
TEST(StrokeDataFormat, DamagedFilesAreNoData) {
    const std::vector<uint8_t> sound = Build(Sound());
    ASSERT_TRUE(TStrokeOrderData::Parse(sound));
    using TEdit = std::function<void(TRaw&)>;
    struct Case {
        const char* what;
        TEdit edit;
    };
    // Replaces the record of 二, the second character, with the given strokes.
    const auto one = [](std::vector<std::vector<std::array<int32_t, 2>>> strokes) {
        return [strokes](TRaw& r) { r.records[1] = Record(strokes); };
    };
    // The limit cases lie one past the largest accepted value: 101 strokes, 4097 points, and a
    // coordinate of 6001 file units.
    const Case cases[] = {
        {"bad magic", [](TRaw& r) { r.magic = "INKWSTRX"; }},
        {"newer version", [](TRaw& r) { r.version = 2; }},
        {"version 0", [](TRaw& r) { r.version = 0; }},
        {"checksum", [](TRaw& r) { r.crcXor = 1; }},
        {"size field too small", [](TRaw& r) { r.sizeDelta = -1; }},
        {"size field too large", [](TRaw& r) { r.sizeDelta = 1; }},
        {"credit length past the end", [](TRaw& r) { r.creditLength = 1000; }},
        {"credit length absurd", [](TRaw& r) { r.creditLength = 0xFFFFFFF0u; }},
        {"credit too long", [](TRaw& r) { r.credit.assign(70000, 'x'); }},
        {"count larger than the index", [](TRaw& r) { r.count = 3; }},
        {"count absurd", [](TRaw& r) { r.count = 0xFFFFFFFFu; }},
        {"count smaller than the index", [](TRaw& r) { r.count = 1; }},
        {"unsorted index", [](TRaw& r) { std::swap(r.chars[0], r.chars[1]); }},
        {"a character twice", [](TRaw& r) { r.chars[1] = r.chars[0]; }},
        {"a surrogate", [](TRaw& r) { r.chars[1] = 0xD800; }},
        {"above U+10FFFF", [](TRaw& r) { r.chars[1] = 0x110000; }},
        {"first offset not 0", [](TRaw& r) { r.offsets = {{1, 5}}; }},
        {"offset past the records", [](TRaw& r) { r.offsets = {{0, 4000}}; }},
        {"offset inside the record before", [](TRaw& r) { r.offsets = {{0, 2}}; }},
        {"bytes after the last record", [](TRaw& r) { r.recordsTail = {0}; }},
        {"zero strokes", one({})},
        {"a stroke of one point", one({{{10, 10}}})},
        {"a stroke of no points", one({{}})},
        {"101 strokes", one(std::vector<std::vector<std::array<int32_t, 2>>>(
                            101, {{0, 0}, {20, 20}}))},
        {"4097 points", one({std::vector<std::array<int32_t, 2>>(4097, {10, 10})})},
        {"x beyond the limit", one({{{0, 0}, {6001, 0}}})},
        {"y beyond the limit", one({{{0, -6001}, {0, 0}}})},
        {"a record cut short",
         [](TRaw& r) { r.records[1].resize(r.records[1].size() - 1); }},
        {"an overlong varint",
         [](TRaw& r) {
             r.records[0] = {0x81, 0x00, 2, 0, 0, 2, 2}; // stroke count 1 in two bytes
         }},
        {"a varint past 32 bits", [](TRaw& r) { r.records[0] = {0x81, 0x80, 0x80, 0x80, 0x10}; }},
        {"a varint that never ends", [](TRaw& r) { r.records[1] = {0x81, 0x80, 0x80}; }},
    };
    // Every case starts again from a fresh `Sound`, so the edits never build on each other.
    for (const Case& c : cases) {
        TRaw raw = Sound();
        c.edit(raw);
        EXPECT_FALSE(TStrokeOrderData::Parse(Build(raw))) << c.what;
    }
    // The sound file cut short anywhere, or with a byte more.
    for (const size_t keep : {size_t{0}, size_t{7}, size_t{8}, size_t{20}, size_t{35}, size_t{44},
                              sound.size() / 2, sound.size() - 5, sound.size() - 1}) {
        EXPECT_FALSE(TStrokeOrderData::Parse(std::span(sound).first(keep))) << keep;
    }
    std::vector<uint8_t> longer = sound;
    longer.push_back(0);
    EXPECT_FALSE(TStrokeOrderData::Parse(longer));
    // Any single bit flipped anywhere.
    for (size_t i = 0; i < sound.size(); ++i) {
        std::vector<uint8_t> flipped = sound;
        flipped[i] ^= static_cast<uint8_t>(1u << (i % 8));
        EXPECT_FALSE(TStrokeOrderData::Parse(flipped)) << "byte " << i;
    }
}

// --- data made in memory ---

TEST(StrokeDataFormat, DataMadeInMemoryIsWrittenAndReadBack) {
    // `FromChars` sorts by code point, keeps the first listing of a character, drops invalid code
    // points and empty strokes, doubles one-point strokes, clamps coordinates to `kCoordLimit`,
    // and rounds to 1/20. For example, 52.49 * 20 = 1049.8 rounds to 1050, which reads as 52.5,
    // and 1.02 * 20 = 20.4 rounds to 20, which reads as 1.0.
    const std::vector<std::pair<char32_t, TStrokes>> chars = {
        {U'山', {{{52.49f, 15.5f}, {54.5f, 80.75f}}, {{21.5f, 54.5f}, {22, 85}, {88, 78}}}},
        {U'あ', {{{30, 35}, {70, 33}}, {{48, 20}, {50, 60}, {55, 90}}, {{60, 50}, {40, 90}}}},
        {U'\U0002000B', {{{-3.5f, 0}, {112.25f, 111}}}}, // beyond the box a little
        {U'一', {{{10, 50}}}},                             // one point: it twice
        {U'二', {{}, {{10, 30}, {90, 30}}, {}}},           // strokes without points dropped
        {U'三', {}},                                       // no strokes: left out
        {U'山', {{{1, 1}, {2, 2}}}},                       // listed again: the first kept
        {char32_t{0xD800}, {{{1, 1}, {2, 2}}}},            // no scalar values: left out
        {char32_t{0x110000}, {{{1, 1}, {2, 2}}}},
        {U'川', {{{1000, -1000}, {1.01f, 1.02f}}}}, // kept within limits, on the grid
    };
    const TStrokeOrderData data = TStrokeOrderData::FromChars(chars, "credit");
    EXPECT_EQ(data.Chars(), (std::vector<char32_t>{U'あ', U'一', U'二', U'山', U'川',
                                                   U'\U0002000B'}));
    // 山 2, あ 3, 一 1, 二 1, 川 1, U+2000B 1.
    EXPECT_EQ(data.StrokeCount(), 9u);
    EXPECT_EQ(data.Find(U'山').StrokeCount(), 2u);
    EXPECT_EQ(data.Find(U'山').Stroke(1).size(), 3u);
    EXPECT_EQ(data.Find(U'山').Stroke(0)[0], (TRefPoint{52.5f, 15.5f}));
    EXPECT_EQ(data.Find(U'山').Stroke(0)[1], (TRefPoint{54.5f, 80.75f}));
    EXPECT_EQ(data.Find(U'一').Stroke(0).size(), 2u);
    EXPECT_EQ(data.Find(U'一').Stroke(0)[1], (TRefPoint{10, 50}));
    EXPECT_EQ(data.Find(U'二').StrokeCount(), 1u);
    EXPECT_TRUE(data.Find(U'三').Empty());
    EXPECT_EQ(data.Find(U'川').Stroke(0)[0],
              (TRefPoint{static_cast<float>(TStrokeOrderData::kCoordLimit),
                         static_cast<float>(-TStrokeOrderData::kCoordLimit)}));
    EXPECT_EQ(data.Find(U'川').Stroke(0)[1], (TRefPoint{1.0f, 1.0f}));
    EXPECT_EQ(data.Find(U'\U0002000B').Stroke(0)[1], (TRefPoint{112.25f, 111}));
    // The kept strokes hold 20 points in all, so this only checks that the points themselves are
    // counted.
    EXPECT_GT(data.MemoryBytes(), 20 * sizeof(TRefPoint));

    const std::vector<uint8_t> bytes = data.Encode();
    const std::optional<TStrokeOrderData> back = TStrokeOrderData::Parse(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
    EXPECT_EQ(back->Credit(), "credit");
    // Encoding is deterministic: what was read writes back as the same bytes.
    EXPECT_EQ(back->Encode(), bytes);

    // No characters at all is a well-formed file too (the program takes it for no data).
    const TStrokeOrderData none = TStrokeOrderData::FromChars({});
    const std::optional<TStrokeOrderData> noneBack = TStrokeOrderData::Parse(none.Encode());
    ASSERT_TRUE(noneBack);
    EXPECT_EQ(noneBack->CharCount(), 0u);
    EXPECT_TRUE(noneBack->Find(U'山').Empty());
}

// The committed file round-trips byte for byte, so it matches what the program itself writes.
TEST(StrokeDataFormat, TheCommittedFileIsWrittenBackByteForByte) {
    std::ifstream in(INKWARDE_STROKE_DATA, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Encode(), bytes);
}

} // namespace
