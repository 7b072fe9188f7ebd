/*
 * Reads and writes lesson files as a 24-byte header, a body and a trailing checksum. The header
 * holds the magic (bytes 0-7), then little-endian 32-bit values for the version (8), word count
 * (12), current word (16) and page count (20). The body holds each word as a length plus UTF-8
 * bytes, then each page's list and the whiteboard's list as a count plus 12-byte elements. The
 * last 4 bytes are the CRC-32 of everything before them. LessonDecode checks the header, checksum
 * and counts first, then walks the body with BodyReader into a separate TLesson and moves it into
 * the caller's only when every byte has been used.
 */
#include "strokes/LessonFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kElementBytes = sizeof(TPenE);

// Entry n is byte n run through eight shift-and-XOR steps of the reflected polynomial, so Crc32
// handles a whole byte with one lookup.
std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Low byte first: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller must make sure four bytes are readable at p.
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// An element as 12 bytes: x and y (or the colour) as little-endian 32-bit values, then
// bytes 8-11: a point's p as a little-endian 32-bit value, which on the little-endian
// machines the program runs on are a header's t, m, w, a in this order.
void PutElement(std::vector<uint8_t>& out, const TPenE& e) {
    PutU32(out, static_cast<uint32_t>(e.x));
    PutU32(out, static_cast<uint32_t>(e.y));
    PutU32(out, static_cast<uint32_t>(e.p));
}

// A header's t, m, w and a come back through p, since they share its bytes.
TPenE GetElement(const uint8_t* p) {
    TPenE e{};
    e.x = static_cast<int32_t>(GetU32(p));
    e.y = static_cast<int32_t>(GetU32(p + 4));
    e.p = static_cast<int32_t>(GetU32(p + 8));
    return e;
}

// Reads the body of a file whose magic, version and checksum have passed. Every length is
// checked against the bytes that are left before anything is allocated for it.
class BodyReader {
public:
    explicit BodyReader(std::span<const uint8_t> body) : body_(body) {}

    // Fails without moving when fewer than 4 bytes are left, so a short body is reported instead
    // of read past.
    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = GetU32(body_.data() + pos_);
        pos_ += 4;
        return true;
    }
    // The length is checked against what is left before the text is sliced, and the position moves
    // only on success; a zero-length word is accepted.
    bool Word(std::string& word) {
        uint32_t n = 0;
        if (!U32(n) || n > Left()) return false;
        const std::span<const uint8_t> text = body_.subspan(pos_, n);
        if (!IsValidUtf8(text)) return false;
        word.assign(reinterpret_cast<const char*>(text.data()), text.size());
        pos_ += n;
        return true;
    }
    bool List(std::vector<TPenE>& list) {
        uint32_t n = 0;
        // Comparing n with Left()/12 rather than n*12 with Left() cannot overflow; with 30 bytes
        // left, at most 2 elements pass. The reserve runs only after this check.
        if (!U32(n) || n > Left() / kElementBytes) return false;
        list.clear();
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            const TPenE e = GetElement(body_.data() + pos_);
            // On failure the list stays partly filled, but it belongs to the decoder's scratch
            // lesson, which is then dropped.
            if (!LessonElementKnown(e.x)) return false;
            list.push_back(e);
            pos_ += kElementBytes;
        }
        return true;
    }
    size_t Left() const { return body_.size() - pos_; }

private:
    std::span<const uint8_t> body_;
    size_t pos_ = 0;
};

} // namespace

bool LessonElementKnown(int32_t x) {
    return PenEIsPoint(x) || x == PE_DN || x == PE_UP || x == PE_UP_ORDER || x == PE_RCOUNT;
}

// XOR-ing crcBefore on entry undoes the final XOR of an earlier call, so chained calls continue
// one CRC; the default 0 gives the usual start value 0xFFFFFFFF.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crcBefore) {
    static const std::array<uint32_t, 256> table = CrcTable();
    uint32_t c = crcBefore ^ 0xFFFFFFFFu;
    for (const uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool IsValidUtf8(std::span<const uint8_t> bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t cp = 0;
        uint32_t least = 0;
        // The lead byte sets how many continuation bytes follow and the smallest code point that
        // form may hold.
        if ((b & 0xE0) == 0xC0) {
            n = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Since i < size, this subtraction cannot wrap; it rejects a sequence cut off by the end.
        if (bytes.size() - i - 1 < n) return false;
        for (size_t k = 1; k <= n; ++k) {
            const uint8_t c = bytes[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects overlong forms such as C0 80 (which gives 0, below 0x80), surrogates such as ED
        // A0 80 (0xD800), and values above U+10FFFF.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

bool LessonIsWellFormed(const TLesson& lesson) {
    // The word count must fit the header's 32-bit field.
    if (lesson.words.size() > std::numeric_limits<uint32_t>::max()) return false;
    if (lesson.pages.size() != LessonPageCount(lesson.words.size())) return false;
    if (lesson.words.empty()) return lesson.current == 0;
    return lesson.current >= 0 && static_cast<size_t>(lesson.current) < lesson.words.size();
}

std::vector<uint8_t> LessonEncode(const TLesson& lesson) {
    std::vector<uint8_t> out;
    // This is the exact size: header and checksum, one 4-byte count per page list plus the
    // whiteboard's, 4 bytes plus the text per word, and 12 bytes per element.
    size_t size = kLessonHeaderBytes + kLessonChecksumBytes + 4 * (1 + lesson.pages.size());
    for (const std::string& word : lesson.words) size += 4 + word.size();
    for (const std::vector<TPenE>& page : lesson.pages) size += page.size() * kElementBytes;
    size += lesson.whiteBoard.size() * kElementBytes;
    out.reserve(size);

    for (const uint8_t b : kLessonMagic) out.push_back(b);
    PutU32(out, kLessonVersion);
    PutU32(out, static_cast<uint32_t>(lesson.words.size()));
    PutU32(out, static_cast<uint32_t>(lesson.current));
    PutU32(out, static_cast<uint32_t>(lesson.pages.size()));
    for (const std::string& word : lesson.words) {
        PutU32(out, static_cast<uint32_t>(word.size()));
        for (const char ch : word) out.push_back(static_cast<uint8_t>(ch));
    }
    const auto putList = [&out](const std::vector<TPenE>& list) {
        PutU32(out, static_cast<uint32_t>(list.size()));
        for (const TPenE& e : list) PutElement(out, e);
    };
    for (const std::vector<TPenE>& page : lesson.pages) putList(page);
    putList(lesson.whiteBoard);
    // The checksum covers everything from the magic to the last whiteboard element.
    PutU32(out, Crc32(out));
    return out;
}

TLessonError LessonDecode(std::span<const uint8_t> bytes, TLesson& lesson) {
    if (bytes.empty()) return TLessonError::Empty;
    // The magic first: a short file that does not start like a lesson is someone else's.
    const size_t magicSeen = std::min(bytes.size(), kLessonMagic.size());
    // Only the bytes present are compared, so a 3-byte file "INK" is Damaged while "ABC" is
    // Foreign.
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicSeen),
                    kLessonMagic.begin()))
        return TLessonError::Foreign;
    if (bytes.size() < kLessonHeaderBytes + kLessonChecksumBytes) return TLessonError::Damaged;
    // Every version ends with the checksum of all bytes before it, so a damaged version
    // field is reported as damage, not as a later version.
    const size_t bodyEnd = bytes.size() - kLessonChecksumBytes;
    if (Crc32(bytes.first(bodyEnd)) != GetU32(bytes.data() + bodyEnd)) return TLessonError::Damaged;
    const uint32_t version = GetU32(bytes.data() + 8);
    if (version > kLessonVersion) return TLessonError::Newer;
    if (version == 0) return TLessonError::Damaged;

    const uint32_t wordCount = GetU32(bytes.data() + 12);
    const uint32_t current = GetU32(bytes.data() + 16);
    const uint32_t pageCount = GetU32(bytes.data() + 20);
    if (pageCount != LessonPageCount(wordCount)) return TLessonError::Damaged;
    // With 3 words, current 3 is damage; with no words, only current 0 passes.
    if (wordCount == 0 ? current != 0 : current >= wordCount) return TLessonError::Damaged;
    // The current word is kept as a signed 32-bit index.
    if (current > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return TLessonError::Damaged;

    BodyReader reader(bytes.subspan(kLessonHeaderBytes, bodyEnd - kLessonHeaderBytes));
    // Each word and list takes at least its 4-byte length.
    if (static_cast<uint64_t>(wordCount) + pageCount + 1 > reader.Left() / 4)
        return TLessonError::Damaged;
    TLesson read;
    read.current = static_cast<int32_t>(current);
    read.words.resize(wordCount);
    for (std::string& word : read.words)
        if (!reader.Word(word)) return TLessonError::Damaged;
    read.pages.resize(pageCount);
    for (std::vector<TPenE>& page : read.pages)
        if (!reader.List(page)) return TLessonError::Damaged;
    if (!reader.List(read.whiteBoard)) return TLessonError::Damaged;
    // Bytes left over after the whiteboard count as damage.
    if (reader.Left() != 0) return TLessonError::Damaged;

    // This is the only place the caller's lesson changes.
    lesson = std::move(read);
    return TLessonError::None;
}
