#pragma once
// Lesson files: the words of a lesson, the current word, every word page's stroke list and
// the whiteboard's stroke list in one file of the program's own binary format (described in
// docs/lesson-format.md). Encoding and decoding only; no files, no pixels, no widgets.
//
// Decoding checks the whole file (magic, version, checksum, every length, every element
// kind, the text of every word) before it hands anything back, so a caller that replaces
// its pages only on success never shows half a lesson.

#include "strokes/PenList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr uint32_t kLessonVersion = 1;
// "INKWLSN" and 0x1A (stops a text viewer at the start of the binary part).
inline constexpr std::array<uint8_t, 8> kLessonMagic = {'I', 'N', 'K', 'W', 'L', 'S', 'N', 0x1A};
inline constexpr size_t kLessonHeaderBytes = 24;
inline constexpr size_t kLessonChecksumBytes = 4;

struct TLesson {
    std::vector<std::string> words;        // UTF-8, one per word page
    int32_t current = 0;                   // the current word (0 when there are none)
    std::vector<std::vector<TPenE>> pages; // max(1, words.size()) stroke lists
    std::vector<TPenE> whiteBoard;         // the whiteboard's stroke list
};

enum class TLessonError : uint8_t {
    None,
    Empty,   // a file of no bytes
    Foreign, // not a lesson file (wrong magic)
    Newer,   // a lesson of a later format version
    Damaged, // cut short, checksum wrong, a length or value out of range
};

// The file's bytes for a lesson. The lesson must be well formed (LessonIsWellFormed).
std::vector<uint8_t> LessonEncode(const TLesson& lesson);

// Decodes a whole file. On success lesson holds what the file says; on any error lesson is
// left untouched.
TLessonError LessonDecode(std::span<const uint8_t> bytes, TLesson& lesson);

// True when the page count matches the words and the current word lies among them, so that
// what LessonEncode writes is what LessonDecode accepts.
bool LessonIsWellFormed(const TLesson& lesson);

// The page count that goes with a word count: one per word, one blank page without words.
constexpr size_t LessonPageCount(size_t wordCount) {
    return wordCount == 0 ? 1 : wordCount;
}

// Whether x is the first field of an element kind the program records (a point, a pen-down
// header, a pen-up of either kind, a stroke counter); any other is not from a version-1 file.
bool LessonElementKnown(int32_t x);

// CRC-32 as in zlib and PNG (reflected polynomial 0xEDB88320, initial and final XOR
// 0xFFFFFFFF). crcBefore continues a CRC: Crc32(b, Crc32(a)) is the CRC of a followed by b.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crcBefore = 0);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::span<const uint8_t> bytes);
