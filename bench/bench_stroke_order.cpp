// The stroke-order check: loading the reference data file (parsing it from memory, and
// reading and parsing it from disk as the program does; time, and the memory it keeps and
// needs while reading), judging one stroke, and one move of the stroke-order pen on a
// 1920x1080 page with no marks and with 40 verdict marks on the screen.

#include "WhitePage.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "pens/PenModel.h"
#include "strokes/StrokeJudge.h"
#include "strokes/StrokeOrderData.h"
#include "surface/PenImage.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;

// The committed data file, as the build lays it out beside the program.
const char* const kDataFile = INKWARDE_STROKE_DATA;

std::vector<uint8_t> DataBytes() {
    std::ifstream in(kDataFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_StrokeOrderParse(benchmark::State& state) {
    const std::vector<uint8_t> text = DataBytes();
    if (text.empty()) {
        state.SkipWithError("no stroke data file");
        return;
    }
    size_t chars = 0, bytes = 0;
    for (auto _ : state) {
        std::optional<TStrokeOrderData> data = TStrokeOrderData::Parse(text);
        chars = data ? data->CharCount() : 0;
        bytes = data ? data->MemoryBytes() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.counters["table_KiB"] = static_cast<double>(bytes) / 1024;
    state.counters["file_KiB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_StrokeOrderParse)->Unit(benchmark::kMillisecond);

// Loading as the program does on first use: the file read from disk, then parsed.
void BM_StrokeOrderLoad(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        StrokeOrderRefReset({kDataFile});
        const TStrokeOrderData* data = StrokeOrderRef();
        if (data == nullptr) {
            state.SkipWithError("no stroke data file");
            return;
        }
        bytes = data->MemoryBytes();
    }
    state.counters["table_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_StrokeOrderLoad)->Unit(benchmark::kMillisecond);

// One stroke of 鬱 (29 reference strokes) judged as the check judges it on a 1920x1080
// page: its 15th stroke written point by point every 3 pixels, as the 15th (right) and as
// the 14th (another stroke).
void BM_StrokeJudge(benchmark::State& state) {
    StrokeOrderRefReset({kDataFile});
    const TStrokeOrderData* data = StrokeOrderRef();
    if (data == nullptr) {
        state.SkipWithError("no stroke data file");
        return;
    }
    const TRefChar ref = data->Find(U'鬱');
    const TCharFit fit{300, 100, 800 / 109.0, 800 / 109.0};
    const std::span<const TRefPoint> s = ref.Stroke(14);
    std::vector<TPointD> points;
    for (size_t i = 1; i < s.size(); ++i) {
        const TPointD a = fit.Map(s[i - 1]), b = fit.Map(s[i]);
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3));
        for (int k = 0; k < n; ++k)
            points.push_back({std::round(a.x + (b.x - a.x) * k / n), std::round(a.y + (b.y - a.y) * k / n)});
    }
    points.push_back(fit.Map(s.back()));
    const int32_t number = state.range(0) == 0 ? 15 : 14;
    for (auto _ : state) benchmark::DoNotOptimize(StrokeJudge(ref, fit, number, points));
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["strokes"] = static_cast<double>(ref.StrokeCount());
}
BENCHMARK(BM_StrokeJudge)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One pointer move of the stroke-order pen (segment, compose, copy to the screen) with
// marks on the screen: the refresh draws again those it uncovers.
void BM_StrokeOrderPenMoveWithMarks(benchmark::State& state) {
    auto img = MakeWhitePage(kW, kH);
    img->DPenSet(FUDE_PEN);
    img->MMode = 2;
    img->MouseF = 2;
    std::mt19937 rng(3);
    for (int64_t i = 0; i < state.range(0); ++i)
        img->ScreenMarkAdd({{kW / 2 - 200 + static_cast<int32_t>(rng() % 400),
                             kH / 2 - 200 + static_cast<int32_t>(rng() % 400)},
                            i % 3 != 0,
                            static_cast<int32_t>(i % 12 + 1)});
    plat::Point p{kW / 2, kH / 2};
    for (auto _ : state) {
        img->xy0 = p;
        p.x = std::clamp(p.x + static_cast<int32_t>(rng() % 17) - 8, kW / 2 - 250, kW / 2 + 250);
        p.y = std::clamp(p.y + static_cast<int32_t>(rng() % 17) - 8, kH / 2 - 250, kH / 2 + 250);
        img->xy1 = p;
        img->DrawSegment(PressureFull);
        img->RefreshRect(img->ComposeRect(true));
    }
}
BENCHMARK(BM_StrokeOrderPenMoveWithMarks)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = key;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    // Memory of loading the data once, as the program does on first use: what the process
    // keeps afterwards and its peak while reading (the file's bytes are freed after parsing).
    {
        const long before = StatusKiB("VmRSS:");
        StrokeOrderRefReset({kDataFile});
        const TStrokeOrderData* data = StrokeOrderRef();
        const long after = StatusKiB("VmRSS:");
        std::printf("reference data: %s, %zu characters, tables %zu KiB; resident memory "
                    "%ld KiB before, %ld KiB after loading, peak %ld KiB\n",
                    data ? "loaded" : "missing", data ? data->CharCount() : 0,
                    data ? data->MemoryBytes() / 1024 : 0, before, after, StatusKiB("VmHWM:"));
    }

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
