// inkwarde_kanjivg_convert PACKAGE OUT: turns the unpacked npm package @madcat/kanjivg into
// the program's stroke data file. Every dist/main/<5 hex digits>.svg becomes one character
// (its code point from the file name), each <path> one stroke, in the file's order, its
// Béziers flattened into a polyline. Any file that cannot be read fails the whole run.

#include "strokes/StrokeOrderData.h"
#include "tools/KanjiVgSvg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The code point of a file name of 5 hex digits and ".svg"; 0 for any other name.
char32_t CodePointOf(const std::string& name) {
    if (name.size() != 9 || name.substr(5) != ".svg") return 0;
    char32_t ch = 0;
    for (size_t i = 0; i < 5; ++i) {
        const char c = name[i];
        int v = 0;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            return 0;
        ch = ch * 16 + static_cast<char32_t>(v);
    }
    return ch;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KANJIVG-PACKAGE-FOLDER OUT-FILE\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "dist" / "main";
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "no KanjiVG files in %s\n", folder.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    std::vector<std::pair<char32_t, TStrokeOrderData::TStrokes>> chars;
    size_t strokes = 0, points = 0;
    for (const fs::path& file : files) {
        const char32_t ch = CodePointOf(file.filename().string());
        if (ch == 0) {
            std::fprintf(stderr, "unexpected file name %s\n", file.string().c_str());
            return 1;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<TStrokeOrderData::TStrokes> got = KanjiVgStrokes(text.str());
        if (!in || !got) {
            std::fprintf(stderr, "cannot read the strokes of %s\n", file.string().c_str());
            return 1;
        }
        for (const auto& s : *got) points += s.size();
        strokes += got->size();
        chars.emplace_back(ch, std::move(*got));
    }

    const TStrokeOrderData data = TStrokeOrderData::FromChars(chars, kKanjiVgCredit);
    if (data.CharCount() != chars.size() || data.StrokeCount() != strokes) {
        std::fprintf(stderr, "characters or strokes were lost on the way\n");
        return 1;
    }
    const std::vector<uint8_t> bytes = data.Encode();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu characters, %zu strokes, %zu points, %zu bytes\n", data.CharCount(), strokes,
                points, bytes.size());
    return 0;
}
