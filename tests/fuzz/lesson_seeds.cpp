// Writes the seed lesson files of fuzz_lesson_file into the folder given: a few small
// lessons made by LessonEncode, an empty file and one cut short. Run by hand when the
// format changes: build-fuzz/tests/fuzz/lesson_seeds tests/fuzz/corpus/fuzz_lesson_file

#include "strokes/LessonFile.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TPenE Down(int32_t colour, uint8_t width) {
    TPenE e{};
    e.x = PE_DN;
    e.c = colour;
    e.t = 0, e.m = 1, e.w = width, e.a = 255;
    return e;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lesson_seeds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];

    TLesson blank;
    blank.pages.resize(1);
    Write(dir + "/blank.lsn", LessonEncode(blank));

    TLesson one;
    one.words = {"\xE5\xB1\xB1"}; // 山
    one.pages = {{Down(0x000000, 8), TPenE{120, 36, 512}, TPenE{127, 188, 700},
                  TPenE{PE_UP_ORDER, 0, 0}, TPenE{PE_RCOUNT, 1, 0}}};
    Write(dir + "/one-word.lsn", LessonEncode(one));

    TLesson three;
    three.words = {"\xE5\xB7\x9D", "\xE6\x9C\xA8", "ki"}; // 川, 木
    three.current = 2;
    three.pages = {{Down(0xFF0000, 4), TPenE{-5, 70000, 0}, TPenE{PE_UP, 0, 0}},
                   {},
                   {Down(0x00FF00, 2), TPenE{1, 2, 3}, TPenE{PE_UP, 0, 0}}};
    three.whiteBoard = {Down(0x0000FF, 20), TPenE{300, 400, 1024}, TPenE{PE_UP, 0, 0}};
    const std::vector<uint8_t> threeBytes = LessonEncode(three);
    Write(dir + "/three-words.lsn", threeBytes);

    Write(dir + "/empty.lsn", {});
    Write(dir + "/cut-short.lsn",
          std::vector<uint8_t>(threeBytes.begin(), threeBytes.begin() + threeBytes.size() / 2));
    return 0;
}
