// Composition of a whole page at 1920x1080 and at 3840x2160 (where the layers no longer
// fit in the cache), beside the memory floor: a plain copy that moves as many bytes as
// composition must (it reads the background, the colour layer and the coverage layer,
// about 12 bytes a pixel, and writes the composite, 4 bytes a pixel: a copy of 8 bytes a
// pixel reads and writes the same 16). The ratios of the run are printed at the end.

#include "MedianTimes.h"
#include "surface/Compose.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Page {
    int32_t w, h;
    std::vector<uint32_t> background, colour, composite;
    std::vector<uint8_t> coverage;
    Page(int32_t width, int32_t height, double inkedShare) : w(width), h(height) {
        const size_t n = static_cast<size_t>(w) * h;
        background.assign(n, 0x00FFFFFF);
        colour.assign(n, surface::kNoInk);
        composite.assign(n, 0);
        coverage.assign(static_cast<size_t>(2 * w + 2) * (2 * h + 2), 0);
        // Ink as horizontal runs of stroke-like lengths until the share is reached.
        std::mt19937 rng(7);
        size_t inked = 0;
        while (inked < inkedShare * n) {
            const int32_t y = static_cast<int32_t>(rng() % h);
            const int32_t x = static_cast<int32_t>(rng() % w);
            const int32_t len = std::min<int32_t>(8 + static_cast<int32_t>(rng() % 40), w - x);
            const uint32_t ink = rng() & 0x00FFFFFF;
            for (int32_t i = 0; i < len; ++i) colour[static_cast<size_t>(y) * w + x + i] = ink;
            for (int32_t cy = 2 * y; cy <= 2 * y + 2; ++cy)
                std::memset(&coverage[static_cast<size_t>(cy) * (2 * w + 2) + 2 * x], 200,
                            static_cast<size_t>(2 * len + 1));
            inked += static_cast<size_t>(len);
        }
    }
    surface::ComposeLayers Views() {
        auto view32 = [this](std::vector<uint32_t>& v) {
            return plat::BitmapView{reinterpret_cast<uint8_t*>(v.data()),
                                    w,
                                    h,
                                    w * 4,
                                    plat::PixelFormat::Rgb32,
                                    nullptr};
        };
        return {view32(background), view32(colour),
                plat::BitmapView{coverage.data(), 2 * w + 2, 2 * h + 2, 2 * w + 2,
                                 plat::PixelFormat::Indexed8, nullptr},
                view32(composite)};
    }
    size_t ComposeBytes() const {
        return (background.size() + colour.size() + composite.size()) * 4 + coverage.size();
    }
};

// Args: width, height, share of inked pixels in percent.
void BM_ComposeAll(benchmark::State& state) {
    const auto w = static_cast<int32_t>(state.range(0));
    const auto h = static_cast<int32_t>(state.range(1));
    Page page(w, h, static_cast<double>(state.range(2)) / 100.0);
    const auto layers = page.Views();
    for (auto _ : state) {
        surface::ComposeBox(layers, {0, 0, w - 1, h - 1}, false);
        benchmark::DoNotOptimize(page.composite.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.ComposeBytes()));
    state.SetLabel(std::to_string(state.range(2)) + "% of pixels inked");
}
BENCHMARK(BM_ComposeAll)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 10})
    ->Args({1920, 1080, 30})
    ->Args({1920, 1080, 100})
    ->Args({3840, 2160, 100})
    ->Unit(benchmark::kMicrosecond);

// Args: width, height. Copies half the bytes composition moves, so that the bytes read
// and written together equal composition's.
void BM_MemoryFloor(benchmark::State& state) {
    const auto w = static_cast<int32_t>(state.range(0));
    const auto h = static_cast<int32_t>(state.range(1));
    const size_t bytes = Page(w, h, 0.0).ComposeBytes() / 2;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(2 * bytes));
}
BENCHMARK(BM_MemoryFloor)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// Prints the console report and, at the end, composition of the fully inked page over the
// memory floor of the same size.
class RatioReporter : public MedianTimes {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* size : {"1920/1080", "3840/2160"}) {
            const auto compose = TimeOf(std::string("BM_ComposeAll/") + size + "/100");
            const auto floor = TimeOf(std::string("BM_MemoryFloor/") + size);
            if (!compose || !floor) continue;
            std::printf("ratio ComposeAll (fully inked) / memory floor at %s: %.2f\n", size,
                        *compose / *floor);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
