// The lesson file format: what is written byte by byte, that decoding gives back what was
// encoded, and that every damaged, foreign or later file is refused with the lesson it
// would have replaced left as it was.

#include "strokes/LessonFile.h"
#include "support/SameLesson.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A point with the given x and y and a pressure p of 512 unless one is passed. Every other field
// stays zero.
TPenE Point(int32_t x, int32_t y, int32_t p = 512) {
    TPenE e{};
    e.x = x;
    e.y = y;
    e.p = p;
    return e;
}

// An element with PE_DN in x and the given values in the remaining fields, all else zero.
TPenE Header(int32_t color, uint8_t type, uint8_t mode, uint8_t width, uint8_t alpha) {
    TPenE e{};
    e.x = PE_DN;
    e.c = color;
    e.t = type;
    e.m = mode;
    e.w = width;
    e.a = alpha;
    return e;
}

// A control element: the kind in x, an optional y, and zero in p.
TPenE Code(int32_t kind, int32_t y = 0) {
    return Point(kind, y, 0);
}

// Two words with strokes of every element kind (a selected one among them) and a
// whiteboard stroke.
TLesson SampleLesson() {
    // The current index of 1 is the second word. There is one page per word, so words and pages
    // agree in count as LessonIsWellFormed requires. The pages bring PE_RCOUNT, PE_UP_ORDER and
    // PE_UP codes, a mode with PE_SELECTED set, negative and large coordinates, and a
    // zero-pressure point through the encoder.
    TLesson lesson;
    lesson.words = {"山", "川と海"};
    lesson.current = 1;
    lesson.pages = {
        {Code(PE_RCOUNT, 0), Header(0x010000FF, 0, 2, 8, 255), Point(10, 20), Point(30, -5, 0),
         Code(PE_UP_ORDER)},
        {Header(0x08000000, 1, 2 | PE_SELECTED, 16, 128), Point(-100, 40000), Code(PE_UP),
         Header(0xFFFFFF, 0, 3, 30, 255), Point(5, 5), Code(PE_UP)},
    };
    lesson.whiteBoard = {Header(0x000000, 0, 2, 4, 255), Point(1, 2), Point(3, 4), Code(PE_UP)};
    return lesson;
}

// Writes v least significant byte first, the order of the format's integers. For example,
// 0x12345678 becomes 78 56 34 12.
void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads what PutU32At writes, starting from the least significant byte.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

// After an edit of the body: the checksum made right again, so that only the edit is seen.
void Reseal(std::vector<uint8_t>& bytes) {
    // The last four bytes hold the CRC-32 of all the bytes before them.
    const size_t end = bytes.size() - 4;
    PutU32At(bytes, end, Crc32(std::span(bytes).first(end)));
}

TEST(LessonFileTest, Crc32IsTheCommonCrc) {
    const char* text = "123456789";
    // 0xCBF43926 is the standard check value of CRC-32 over "123456789".
    EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(text), 9}), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST(LessonFileTest, WritesTheDocumentedLayout) {
    TLesson lesson;
    lesson.words = {"あ"}; // E3 81 82
    lesson.pages = {{Header(0x00112233, 1, 0x82, 4, 0xFF), Point(-2, 3, 700), Code(PE_UP)}};
    // The file holds the magic, four 32-bit fields, each word as a length and its UTF-8 bytes, and
    // each page as a count and 12-byte elements. The whiteboard comes next, then the checksum. The
    // point row is -2, 3 and 700 (0x2BC) in little-endian form.
    const std::vector<uint8_t> bytes = LessonEncode(lesson);

    const std::vector<uint8_t> expectedStart = {
        'I',  'N',  'K',  'W',  'L',  'S',  'N',  0x1A,                      // magic
        1,    0,    0,    0,                                                 // version
        1,    0,    0,    0,                                                 // words
        0,    0,    0,    0,                                                 // current word
        1,    0,    0,    0,                                                 // pages
        3,    0,    0,    0,    0xE3, 0x81, 0x82,                            // word 0
        3,    0,    0,    0,                                                 // page 0: 3 elements
        0x07, 0x80, 0xFF, 0xFF, 0x33, 0x22, 0x11, 0x00, 1,    0x82, 4, 0xFF, // header
        0xFE, 0xFF, 0xFF, 0xFF, 3,    0,    0,    0,    0xBC, 0x02, 0, 0,    // point
        0x01, 0x80, 0xFF, 0xFF, 0,    0,    0,    0,    0,    0,    0, 0,    // pen-up
        0,    0,    0,    0,                                                 // whiteboard
    };
    // The size is the listed bytes plus the four checksum bytes. The checksum is checked on its
    // own against Crc32 of everything before it.
    ASSERT_EQ(bytes.size(), expectedStart.size() + 4);
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), bytes.begin()));
    EXPECT_EQ(U32At(bytes, expectedStart.size()), Crc32(expectedStart));
}

TEST(LessonFileTest, DecodesWhatWasEncoded) {
    const std::vector<TLesson> lessons = [] {
        std::vector<TLesson> list;
        list.push_back(SampleLesson());
        TLesson blank; // no words: one blank page
        blank.pages = {{Header(0xFF0000, 0, 2, 1, 255), Point(7, 8), Code(PE_UP)}};
        list.push_back(blank);
        TLesson emptyWords; // empty words and empty lists
        emptyWords.words = {"", "", ""};
        emptyWords.current = 2;
        emptyWords.pages.resize(3);
        list.push_back(emptyWords);
        return list;
    }();
    // Decoding must give back an equal lesson, and encoding that lesson again must give the same
    // bytes, so one lesson has one encoding.
    for (const TLesson& lesson : lessons) {
        ASSERT_TRUE(LessonIsWellFormed(lesson));
        const std::vector<uint8_t> bytes = LessonEncode(lesson);
        TLesson read;
        ASSERT_EQ(LessonDecode(bytes, read), TLessonError::None);
        EXPECT_TRUE(SameLesson(read, lesson));
        EXPECT_EQ(LessonEncode(read), bytes);
    }
}

// current must index a word (0 to size-1), and pages must match the word count. A lesson with no
// words needs one page, and zero pages fail.
TEST(LessonFileTest, WellFormedNeedsMatchingPagesAndCurrentWord) {
    TLesson lesson = SampleLesson();
    EXPECT_TRUE(LessonIsWellFormed(lesson));
    lesson.current = 2;
    EXPECT_FALSE(LessonIsWellFormed(lesson));
    lesson.current = -1;
    EXPECT_FALSE(LessonIsWellFormed(lesson));
    lesson = SampleLesson();
    lesson.pages.pop_back();
    EXPECT_FALSE(LessonIsWellFormed(lesson));
    TLesson blank;
    EXPECT_FALSE(LessonIsWellFormed(blank)); // no page at all
    blank.pages.resize(1);
    EXPECT_TRUE(LessonIsWellFormed(blank));
}

// Every truncation, every single flipped byte: refused, nothing replaced.
TEST(LessonFileTest, RefusesEveryTruncationAndEveryFlippedByte) {
    // Every prefix shorter than the file is refused: length 0 as Empty and any other length as
    // Damaged. The lesson passed in must keep its old content.
    const std::vector<uint8_t> good = LessonEncode(SampleLesson());
    const TLesson before = SampleLesson();
    for (size_t n = 0; n < good.size(); ++n) {
        TLesson lesson = before;
        const TLessonError error = LessonDecode(std::span(good).first(n), lesson);
        EXPECT_EQ(error, n == 0 ? TLessonError::Empty : TLessonError::Damaged) << "length " << n;
        EXPECT_TRUE(SameLesson(lesson, before)) << "length " << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits of each byte. A change in
        // the magic reads as a foreign file, and a change anywhere else, the checksum included,
        // reads as damage.
        for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bytes = good;
            bytes[i] ^= mask;
            TLesson lesson = before;
            const TLessonError error = LessonDecode(bytes, lesson);
            const TLessonError expected =
                i < kLessonMagic.size() ? TLessonError::Foreign : TLessonError::Damaged;
            EXPECT_EQ(error, expected) << "byte " << i << " mask " << int(mask);
            EXPECT_TRUE(SameLesson(lesson, before)) << "byte " << i;
        }
    }
}

// Files with a right checksum that are wrong inside, or that are not lessons at all.
TEST(LessonFileTest, RefusesBadFilesWithTheirReason) {
    // The bytes are a function so that each case builds its own copy of the file.
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
        TLessonError error;
    };
    const std::vector<uint8_t> good = LessonEncode(SampleLesson());
    // Offsets in the sample: the header, word 0 ("山", 3 bytes), word 1 (9 bytes), page 0.
    constexpr size_t kWord0 = 24;
    constexpr size_t kWord1 = kWord0 + 4 + 3;
    constexpr size_t kPage0 = kWord1 + 4 + 9;
    // Turns an edit into a case that copies the good file, edits it and reseals it. The checksum
    // then passes and only the content can be faulted.
    const auto edited = [&good](std::function<void(std::vector<uint8_t>&)> edit) {
        return [&good, edit] {
            std::vector<uint8_t> bytes = good;
            edit(bytes);
            Reseal(bytes);
            return bytes;
        };
    };
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<uint8_t>{}; }, TLessonError::Empty},
        {"a text file",
         [] {
             const std::string text = "山\n川と海\n";
             return std::vector<uint8_t>(text.begin(), text.end());
         },
         TLessonError::Foreign},
        {"a PNG signature",
         [] { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; },
         TLessonError::Foreign},
        {"wrong magic, right checksum", edited([](auto& b) { b[3] = 'X'; }), TLessonError::Foreign},
        {"newer version", edited([](auto& b) { PutU32At(b, 8, kLessonVersion + 1); }),
         TLessonError::Newer},
        {"highest version", edited([](auto& b) { PutU32At(b, 8, 0xFFFFFFFF); }),
         TLessonError::Newer},
        {"version 0", edited([](auto& b) { PutU32At(b, 8, 0); }), TLessonError::Damaged},
        {"absurd word count", edited([](auto& b) {
             // Word and page counts are both raised, so they still agree and only their size can
             // be refused.
             PutU32At(b, 12, 0xFFFFFFFF);
             PutU32At(b, 20, 0xFFFFFFFF);
         }),
         TLessonError::Damaged},
        {"more words than pages", edited([](auto& b) { PutU32At(b, 12, 3); }),
         TLessonError::Damaged},
        {"page count not matching", edited([](auto& b) { PutU32At(b, 20, 1); }),
         TLessonError::Damaged},
        {"current word out of range", edited([](auto& b) { PutU32At(b, 16, 2); }),
         TLessonError::Damaged},
        {"absurd word length", edited([](auto& b) { PutU32At(b, kWord0, 0xFFFFFFF0); }),
         TLessonError::Damaged},
        {"word longer than the rest", edited([](auto& b) { PutU32At(b, kWord1, 200); }),
         TLessonError::Damaged},
        {"word not UTF-8", edited([](auto& b) { b[kWord0 + 4] = 0xC0; }), TLessonError::Damaged},
        {"absurd element count", edited([](auto& b) { PutU32At(b, kPage0, 0x7FFFFFFF); }),
         TLessonError::Damaged},
        {"element count one too many", edited([](auto& b) { PutU32At(b, kPage0, 6); }),
         TLessonError::Damaged},
        {"unknown element kind", edited([](auto& b) { PutU32At(b, kPage0 + 4, 0xFFFF8000); }),
         TLessonError::Damaged},
        {"bytes after the whiteboard",
         [&good] {
             std::vector<uint8_t> bytes = good;
             // Inserted before the checksum, so the extra bytes sit after the whiteboard and the
             // reseal covers them.
             bytes.insert(bytes.end() - 4, {0, 0, 0, 0});
             Reseal(bytes);
             return bytes;
         },
         TLessonError::Damaged},
    };
    const TLesson before = SampleLesson();
    // Each refusal must give its own reason and must leave the lesson passed in unchanged.
    for (const Case& c : cases) {
        TLesson lesson = before;
        EXPECT_EQ(LessonDecode(c.bytes(), lesson), c.error) << c.name;
        EXPECT_TRUE(SameLesson(lesson, before)) << c.name;
    }
}

TEST(LessonFileTest, Utf8Validation) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {{}, true},
        {{'a', 'b'}, true},
        {{0xE5, 0xB1, 0xB1}, true},        // 山
        {{0xF0, 0x9F, 0x98, 0x80}, true},  // U+1F600
        {{0xE5, 0xB1}, false},             // cut short
        {{0xC0, 0x80}, false},             // overlong NUL
        {{0xED, 0xA0, 0x80}, false},       // a surrogate
        {{0xF4, 0x90, 0x80, 0x80}, false}, // beyond U+10FFFF
        {{0x80}, false},                   // a lone continuation byte
        {{0xFF}, false},
    };
    // An empty sequence counts as valid. Overlong forms, surrogates, code points above U+10FFFF,
    // cut-short sequences and stray continuation bytes are refused.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(IsValidUtf8(cases[i].bytes), cases[i].valid) << "case " << i;
}

} // namespace
