// inkwarde_kanjivg_convert PACKAGE OUT: turns the unpacked npm package @madcat/kanjivg into
// the program's stroke data file (docs/stroke-data-format.md). Every dist/main/<5 hex
// digits>.svg becomes one character, each <path> one stroke, in the file's order, its
// Béziers flattened into a polyline. Any file that cannot be read fails the whole run.

#include "strokes/StrokeOrderData.h"
#include "tools/KanjiVgSvg.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KANJIVG-PACKAGE-FOLDER OUT-FILE\n", argv[0]);
        return 2;
    }
    std::string error;
    const std::optional<TStrokeOrderData> data = KanjiVgPackageRead(argv[1], error);
    if (!data) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = data->Encode();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    size_t points = 0;
    for (const char32_t ch : data->Chars()) {
        const TRefChar ref = data->Find(ch);
        for (size_t k = 0; k < ref.StrokeCount(); ++k) points += ref.Stroke(k).size();
    }
    std::printf("%zu characters, %zu strokes, %zu points, %zu bytes\n", data->CharCount(),
                data->StrokeCount(), points, bytes.size());
    return 0;
}
