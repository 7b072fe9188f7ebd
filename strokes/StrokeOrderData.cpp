/*
 * Reads, checks, builds and writes a compact binary table of reference strokes, each character a
 * list of polylines, and loads that table once per process from a list of candidate files. The
 * data sits in four flat arrays: chars_ holds the code points in rising order, charFirst_ holds
 * for each character the index of its first stroke in starts_, and starts_ holds for each stroke
 * the index of its first point in points_, each closed by one extra entry. TRefChar is a view into
 * these arrays. Parse and Encode are inverses. FromChars builds the same layout from strokes in
 * memory, rounding through the same units so that encoding and parsing give back identical floats.
 */
#include "strokes/StrokeOrderData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

const char* const kKanjiVgCredit =
    "Stroke paths from KanjiVG (https://kanjivg.tagaini.net), copyright (C) Ulrich Apel, "
    "licensed under the Creative Commons Attribution-Share Alike 3.0 licence (CC BY-SA 3.0, "
    "https://creativecommons.org/licenses/by-sa/3.0/). Converted into polylines from the "
    "npm package @madcat/kanjivg 5.0.0 by the converter of Inkwarde; this file is "
    "available under the same licence.";

// starts_ here points at this character's first stroke entry, so entries k and k + 1 bound stroke
// k; a k at or past the count gives an empty span.
std::span<const TRefPoint> TRefChar::Stroke(size_t k) const {
    if (k >= count_) return {};
    return {points_ + starts_[k], points_ + starts_[k + 1]};
}

TBoxD TRefChar::Extent() const {
    if (count_ == 0) return {};
    // The box starts inside out so that the first point sets all four sides; the loop covers every
    // point of every stroke, because the strokes are contiguous.
    TBoxD box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const TRefPoint* p = points_ + starts_[0]; p != points_ + starts_[count_]; ++p) {
        box.left = std::min(box.left, static_cast<double>(p->x));
        box.top = std::min(box.top, static_cast<double>(p->y));
        box.right = std::max(box.right, static_cast<double>(p->x));
        box.bottom = std::max(box.bottom, static_cast<double>(p->y));
    }
    return box;
}

namespace {

constexpr std::array<uint8_t, 8> kMagic = {'I', 'N', 'K', 'W', 'S', 'T', 'R', 'K'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxCredit = 64 * 1024;
constexpr uint32_t kMaxChars = 0x110000;
// The coordinate limit in the file's units.
constexpr auto kUnitLimit =
    static_cast<int32_t>(TStrokeOrderData::kCoordLimit / TStrokeOrderData::kUnit + 0.5);

// The common reflected CRC-32 (polynomial 0xEDB88320, register inverted before and after, as zlib
// computes it); the table is built once, on the first call.
uint32_t Crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Unicode scalar values only: at most 0x10FFFF and no surrogates.
bool ScalarValue(char32_t ch) {
    return ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// Coordinates in the file's units and back; both directions of the data (Parse
// and FromChars) go through Units so that they give the same floats.
float Units(int32_t q) {
    return static_cast<float>(q * TStrokeOrderData::kUnit);
}
// Non-finite values become 0; others round to the nearest unit and are clamped to ±kUnitLimit, so
// that whatever Encode writes passes Parse's range checks.
int32_t UnitsOf(float v) {
    if (!std::isfinite(v)) return 0;
    const double q = std::round(v / TStrokeOrderData::kUnit);
    return static_cast<int32_t>(std::clamp(q, -double(kUnitLimit), double(kUnitLimit)));
}

// Little-endian words, and varints of 7 bits per byte, low bits first, with the high bit meaning
// more follows: 300 is written 0xAC 0x02.
class TWriter {
public:
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Varint(uint32_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    // Zigzag mapping keeps small magnitudes short: 0, -1, 1, -2 become 0, 1, 2, 3.
    void Signed(int32_t v) {
        Varint((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31));
    }
    std::vector<uint8_t> out;
};

class TReader {
public:
    explicit TReader(std::span<const uint8_t> bytes) : b_(bytes) {}
    bool U32(uint32_t& v) {
        // pos_ never exceeds the size, so the subtraction cannot wrap and a short tail fails
        // cleanly.
        if (b_.size() - pos_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    // A varint of at most 32 bits in its shortest form (so that every value has one
    // spelling and Encode gives back the very bytes).
    bool Varint(uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (pos_ >= b_.size()) return false;
            const uint8_t byte = b_[pos_++];
            // The fifth byte has room for only 4 bits; anything larger would overflow 32 bits or
            // continue further.
            if (shift == 28 && byte > 0x0F) return false;
            v |= static_cast<uint32_t>(byte & 0x7F) << shift;
            // A last byte of zero after other bytes is a longer spelling of a shorter value (0x80
            // 0x00 for 0) and is refused.
            if (!(byte & 0x80)) return byte != 0 || shift == 0;
        }
        return false;
    }
    bool Signed(int32_t& v) {
        uint32_t u = 0;
        if (!Varint(u)) return false;
        // Undoes the zigzag mapping: u = 3 gives 1 ^ -1 = -2.
        v = static_cast<int32_t>(u >> 1) ^ -static_cast<int32_t>(u & 1);
        return true;
    }
    bool Bytes(size_t n, std::span<const uint8_t>& out) {
        if (b_.size() - pos_ < n) return false;
        out = b_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    size_t Pos() const { return pos_; }

private:
    std::span<const uint8_t> b_;
    size_t pos_ = 0;
};

} // namespace

std::optional<TStrokeOrderData> TStrokeOrderData::Parse(std::span<const uint8_t> bytes) {
    // The checksum first: a damaged file is not read any further.
    if (bytes.size() < kMagic.size() + 4 * 6) return std::nullopt;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return std::nullopt;
    const auto body = bytes.first(bytes.size() - 4);
    TReader tail(bytes.last(4));
    uint32_t crc = 0;
    if (!tail.U32(crc) || crc != Crc32(body)) return std::nullopt;

    TReader r(body);
    std::span<const uint8_t> skip;
    uint32_t version = 0, size = 0, creditLength = 0, count = 0;
    // The stored size must equal the real byte count, which catches both truncated files and extra
    // bytes.
    if (!r.Bytes(kMagic.size(), skip) || !r.U32(version) || version != kVersion ||
        !r.U32(size) || size != bytes.size() || !r.U32(creditLength) ||
        creditLength > kMaxCredit)
        return std::nullopt;
    std::span<const uint8_t> credit;
    // Each index entry takes 8 bytes, so a count that cannot fit in the bytes left is refused
    // before anything is reserved for it.
    if (!r.Bytes(creditLength, credit) || !r.U32(count) || count > kMaxChars ||
        count > (body.size() - r.Pos()) / 8)
        return std::nullopt;

    TStrokeOrderData data;
    data.credit_.assign(credit.begin(), credit.end());
    data.chars_.reserve(count);
    std::vector<uint32_t> offsets(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t ch = 0;
        if (!r.U32(ch) || !r.U32(offsets[i])) return std::nullopt;
        // Code points must strictly rise, which Find's binary search needs; this also refuses
        // duplicates.
        if (!ScalarValue(ch) || (i > 0 && ch <= data.chars_.back())) return std::nullopt;
        data.chars_.push_back(ch);
    }
    uint32_t recordsLength = 0;
    std::span<const uint8_t> records;
    // The records must end exactly at the checksum, leaving no bytes unaccounted for.
    if (!r.U32(recordsLength) || !r.Bytes(recordsLength, records) || r.Pos() != body.size())
        return std::nullopt;

    // The records follow one another in the order of the index, each where the index says.
    TReader s(records);
    data.charFirst_.reserve(count + 1);
    data.starts_.push_back(0);
    for (uint32_t i = 0; i < count; ++i) {
        // Records must follow one another with no gaps, each at the offset its index entry gives.
        if (s.Pos() != offsets[i]) return std::nullopt;
        // starts_ holds one more entry than there are strokes so far, so size - 1 is the index
        // this character's first stroke will take.
        data.charFirst_.push_back(static_cast<uint32_t>(data.starts_.size() - 1));
        uint32_t strokes = 0;
        if (!s.Varint(strokes) || strokes == 0 || strokes > kMaxStrokes) return std::nullopt;
        for (uint32_t k = 0; k < strokes; ++k) {
            uint32_t points = 0;
            // At least two points per stroke; FromChars doubles a lone point to meet this.
            if (!s.Varint(points) || points < 2 || points > kMaxPoints) return std::nullopt;
            // Positions restart at zero for each stroke, so the first delta is the absolute
            // position.
            int32_t x = 0, y = 0;
            for (uint32_t p = 0; p < points; ++p) {
                int32_t dx = 0, dy = 0;
                if (!s.Signed(dx) || !s.Signed(dy)) return std::nullopt;
                // Each step is within the limits, so the sums cannot overflow.
                if (dx < -2 * kUnitLimit || dx > 2 * kUnitLimit || dy < -2 * kUnitLimit ||
                    dy > 2 * kUnitLimit)
                    return std::nullopt;
                x += dx;
                y += dy;
                if (x < -kUnitLimit || x > kUnitLimit || y < -kUnitLimit || y > kUnitLimit)
                    return std::nullopt;
                // Stored through Units, as FromChars does, so that both paths give the same
                // floats.
                data.points_.push_back({Units(x), Units(y)});
            }
            data.starts_.push_back(static_cast<uint32_t>(data.points_.size()));
        }
    }
    if (s.Pos() != records.size()) return std::nullopt;
    // The closing entry lets Find and Encode read charFirst_[i + 1] for the last character as
    // well.
    data.charFirst_.push_back(static_cast<uint32_t>(data.starts_.size() - 1));
    data.points_.shrink_to_fit();
    data.starts_.shrink_to_fit();
    return data;
}

TStrokeOrderData TStrokeOrderData::FromChars(
    const std::vector<std::pair<char32_t, TStrokes>>& chars, std::string credit) {
    // The first entry of each character, in code point order.
    std::vector<size_t> order;
    // Sorting indices stably keeps duplicates in input order, so the first entry of a code point
    // is kept and later ones are skipped.
    for (size_t i = 0; i < chars.size(); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return chars[a].first < chars[b].first; });

    TStrokeOrderData data;
    data.credit_ = std::move(credit);
    // Truncated to the limit Parse accepts, so the encoded data always reads back.
    if (data.credit_.size() > kMaxCredit) data.credit_.resize(kMaxCredit);
    data.starts_.push_back(0);
    for (const size_t i : order) {
        const auto& [ch, strokes] = chars[i];
        if (!ScalarValue(ch) || (!data.chars_.empty() && data.chars_.back() == ch)) continue;
        const size_t firstStroke = data.starts_.size() - 1;
        for (const std::vector<TRefPoint>& stroke : strokes) {
            // Empty strokes are dropped, and strokes past kMaxStrokes are left out.
            if (stroke.empty()) continue;
            if (data.starts_.size() - 1 - firstStroke == kMaxStrokes) break;
            const size_t n = std::min<size_t>(stroke.size(), kMaxPoints);
            for (size_t p = 0; p < n; ++p)
                data.points_.push_back({Units(UnitsOf(stroke[p].x)), Units(UnitsOf(stroke[p].y))});
            if (n == 1) data.points_.push_back(data.points_.back());
            data.starts_.push_back(static_cast<uint32_t>(data.points_.size()));
        }
        // A character left with no strokes is not listed; nothing was added to starts_ for it.
        if (data.starts_.size() - 1 == firstStroke) continue;
        data.chars_.push_back(ch);
        data.charFirst_.push_back(static_cast<uint32_t>(firstStroke));
    }
    data.charFirst_.push_back(static_cast<uint32_t>(data.starts_.size() - 1));
    return data;
}

std::vector<uint8_t> TStrokeOrderData::Encode() const {
    TWriter records;
    std::vector<uint32_t> offsets;
    // The records are built first so that each character's offset is known before the index is
    // written.
    for (size_t i = 0; i < chars_.size(); ++i) {
        offsets.push_back(static_cast<uint32_t>(records.out.size()));
        const uint32_t first = charFirst_[i], end = charFirst_[i + 1];
        records.Varint(end - first);
        for (uint32_t k = first; k < end; ++k) {
            records.Varint(starts_[k + 1] - starts_[k]);
            int32_t x = 0, y = 0;
            for (uint32_t p = starts_[k]; p < starts_[k + 1]; ++p) {
                // The points already lie on the unit grid, so this rounding gives back their exact
                // units.
                const int32_t qx = UnitsOf(points_[p].x), qy = UnitsOf(points_[p].y);
                records.Signed(qx - x);
                records.Signed(qy - y);
                x = qx;
                y = qy;
            }
        }
    }

    TWriter w;
    w.out.assign(kMagic.begin(), kMagic.end());
    w.U32(kVersion);
    // The size is patched in once the length is known; the +4 counts the checksum appended below.
    const size_t sizeAt = w.out.size();
    w.U32(0); // the file's size, below
    w.U32(static_cast<uint32_t>(credit_.size()));
    w.out.insert(w.out.end(), credit_.begin(), credit_.end());
    w.U32(static_cast<uint32_t>(chars_.size()));
    for (size_t i = 0; i < chars_.size(); ++i) {
        w.U32(static_cast<uint32_t>(chars_[i]));
        w.U32(offsets[i]);
    }
    w.U32(static_cast<uint32_t>(records.out.size()));
    w.out.insert(w.out.end(), records.out.begin(), records.out.end());
    const auto size = static_cast<uint32_t>(w.out.size() + 4);
    for (int i = 0; i < 4; ++i) w.out[sizeAt + i] = static_cast<uint8_t>(size >> (8 * i));
    // The checksum covers every byte before it, the patched size included, as Parse checks.
    w.U32(Crc32(w.out));
    return std::move(w.out);
}

TRefChar TStrokeOrderData::Find(char32_t ch) const {
    // An absent character gives an empty TRefChar with no strokes.
    const auto it = std::lower_bound(chars_.begin(), chars_.end(), ch);
    if (it == chars_.end() || *it != ch) return {};
    const auto i = static_cast<size_t>(it - chars_.begin());
    // The view holds pointers into this object's arrays.
    return TRefChar(points_.data(), starts_.data() + charFirst_[i],
                    charFirst_[i + 1] - charFirst_[i]);
}

size_t TStrokeOrderData::MemoryBytes() const {
    // Counts capacities, not sizes: the heap memory held, not the bytes used.
    return credit_.capacity() + chars_.capacity() * sizeof(char32_t) +
           charFirst_.capacity() * sizeof(uint32_t) + starts_.capacity() * sizeof(uint32_t) +
           points_.capacity() * sizeof(TRefPoint);
}

namespace {

// Files larger than this are not the data file (it is a few megabytes).
constexpr std::streamoff kMaxDataBytes = 64 * 1024 * 1024;

struct RefState {
    // Records that a load was attempted, so a missing or damaged file is not read again on every
    // call.
    bool tried = false;
    std::optional<TStrokeOrderData> data;
    std::vector<std::string> paths;
    std::string shareFolder;
};

RefState& State() {
    static RefState state;
    return state;
}

std::optional<std::vector<uint8_t>> FileRead(const std::string& path) {
    // Paths are UTF-8 (on Windows a narrow path would be read in the ANSI code page).
    const std::u8string u8(path.begin(), path.end());
    std::ifstream in(std::filesystem::path(u8), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxDataBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

} // namespace

void StrokeOrderShareFolderSet(std::string folder) {
    State().shareFolder = std::move(folder);
}

std::vector<std::string> StrokeOrderDataPaths() {
    std::vector<std::string> paths;
    const std::string& share = State().shareFolder;
    // The share folder set by the program comes first, then the fixed system folders.
    if (!share.empty()) paths.push_back(share + "/" + kStrokeOrderFileName);
    for (const char* folder : {"/usr/share/inkwarde/", "/usr/local/share/inkwarde/"})
        paths.push_back(std::string(folder) + kStrokeOrderFileName);
    return paths;
}

const TStrokeOrderData* StrokeOrderRef() {
    RefState& state = State();
    // Only the first call loads; later calls return the cached result, even when it is null.
    if (!state.tried) {
        state.tried = true;
        // Paths given to StrokeOrderRefReset take the place of the default ones.
        const std::vector<std::string> paths =
            state.paths.empty() ? StrokeOrderDataPaths() : state.paths;
        for (const std::string& path : paths) {
            const std::optional<std::vector<uint8_t>> bytes = FileRead(path);
            if (!bytes) continue;
            // The first file found decides: a damaged one means no reference data.
            state.data = TStrokeOrderData::Parse(*bytes);
            // Data with no characters counts as no data.
            if (state.data && state.data->CharCount() == 0) state.data.reset();
            break;
        }
    }
    return state.data ? &*state.data : nullptr;
}

bool StrokeOrderRefMissing() {
    const RefState& state = State();
    // False before the first load attempt, even if no file exists.
    return state.tried && !state.data;
}

void StrokeOrderRefReset(std::vector<std::string> paths) {
    RefState& state = State();
    // The next StrokeOrderRef loads again; pointers it returned before no longer point to live
    // data after this reset.
    state.tried = false;
    state.data.reset();
    state.paths = std::move(paths);
}
