// Lesson files of any bytes: decoding never crashes, a refused file leaves the lesson it
// was given untouched, and a lesson read is written back as the very same bytes and reads
// back as the same lesson.

#include "strokes/LessonFile.h"
#include "tests/support/SameLesson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "lesson file check failed: %s\n", what);
    std::abort();
}

// A lesson with some of everything, to see that a refused file leaves it as it was.
TLesson Sentinel() {
    TLesson lesson;
    lesson.words = {"\xE5\xB1\xB1", "sentinel"};
    lesson.current = 1;
    TPenE down{};
    down.x = PE_DN;
    down.c = 0x123456;
    down.t = 1, down.m = 2, down.w = 3, down.a = 4;
    lesson.pages = {{down, TPenE{10, 20, 30}, TPenE{PE_UP, 0, 0}}, {}};
    lesson.whiteBoard = {TPenE{PE_RCOUNT, 7, 0}};
    return lesson;
}

// The checks for one file's bytes.
void CheckFile(std::span<const uint8_t> bytes) {
    static const TLesson kSentinel = Sentinel();
    TLesson lesson = kSentinel;
    const TLessonError error = LessonDecode(bytes, lesson);
    if (error != TLessonError::None) {
        Check(SameLesson(lesson, kSentinel), "a refused file changed the lesson");
        Check(error != TLessonError::Empty || bytes.empty(), "bytes called an empty file");
        return;
    }
    Check(!bytes.empty(), "an empty file read as a lesson");
    Check(LessonIsWellFormed(lesson), "a lesson read is not well formed");

    // The format has one way of writing each lesson: what was read is what is written.
    const std::vector<uint8_t> written = LessonEncode(lesson);
    Check(written.size() == bytes.size() &&
              std::memcmp(written.data(), bytes.data(), bytes.size()) == 0,
          "a lesson read is written as other bytes");
    TLesson again = kSentinel;
    Check(LessonDecode(written, again) == TLessonError::None, "a lesson written is refused");
    Check(SameLesson(again, lesson), "a lesson written reads back differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CheckFile(bytes);
    // Random bytes almost never carry their checksum, so the same bytes are also tried
    // with the right one in their last four bytes: that reaches the body's checks.
    if (size >= kLessonHeaderBytes + kLessonChecksumBytes) {
        std::vector<uint8_t> fixed(bytes.begin(), bytes.end());
        const size_t bodyEnd = size - kLessonChecksumBytes;
        const uint32_t crc = Crc32(std::span<const uint8_t>(fixed).first(bodyEnd));
        for (size_t i = 0; i < 4; ++i) fixed[bodyEnd + i] = static_cast<uint8_t>(crc >> (8 * i));
        CheckFile(fixed);
    }
    return 0;
}
