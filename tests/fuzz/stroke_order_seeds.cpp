// Writes the seed files of fuzz_stroke_order_data into the folder given: a few small stroke
// data files made by TStrokeOrderData::Encode (and the committed file's first characters),
// and damaged ones: cut short, a byte flipped, an empty file. Run by hand when the format
// changes:
//   build-fuzz/tests/fuzz/stroke_order_seeds tests/fuzz/corpus/fuzz_stroke_order_data \
//     data/strokeorder/kanjivg-strokes.bin

#include "strokes/StrokeOrderData.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER DATA-FILE\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    using TStrokes = TStrokeOrderData::TStrokes;

    const std::vector<uint8_t> one =
        TStrokeOrderData::FromChars({{U'一', TStrokes{{{11, 54.25f}, {55, 53.5f}, {99, 53}}}}})
            .Encode();
    Write(dir + "/one", one);
    Write(dir + "/kana",
          TStrokeOrderData::FromChars(
              {{U'く', TStrokes{{{60, 20}, {35, 55}, {62, 90}}}},
               {U'ノ', TStrokes{{{70, 20}, {60, 60}, {25, 92}}}},
               {U'\U0002000B', TStrokes{{{-2, 0}, {111, 110}}, {{50, 50}, {50, 50}}}}},
              "credit")
              .Encode());
    Write(dir + "/empty-data", TStrokeOrderData::FromChars({}).Encode());

    // The first characters of the committed file, with their real strokes.
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    const std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(bytes);
    if (!data) {
        std::fprintf(stderr, "%s is not a stroke data file\n", argv[2]);
        return 1;
    }
    std::vector<std::pair<char32_t, TStrokes>> chars;
    for (const char32_t ch : {U'あ', U'山', U'森', U'必'}) {
        const TRefChar ref = data->Find(ch);
        TStrokes strokes;
        for (size_t k = 0; k < ref.StrokeCount(); ++k)
            strokes.emplace_back(ref.Stroke(k).begin(), ref.Stroke(k).end());
        chars.emplace_back(ch, std::move(strokes));
    }
    const std::vector<uint8_t> real = TStrokeOrderData::FromChars(chars, data->Credit()).Encode();
    Write(dir + "/real", real);

    // Damaged: cut short, one byte flipped, nothing.
    Write(dir + "/cut", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2));
    std::vector<uint8_t> flipped = one;
    flipped[flipped.size() - 8] ^= 0x04;
    Write(dir + "/flipped", flipped);
    Write(dir + "/nothing", {});
    return 0;
}
