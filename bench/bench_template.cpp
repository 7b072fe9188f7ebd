// The template page of a word of n characters on a 1280 x 776 page: a word longer than the
// page shows only its beginning, and no more than that beginning is ever laid out, so a
// line of millions costs about what a line of thousands does.

#include "app/WordPages.h"
#include "pages/CharColumns.h"
#include "platform/raster/Bitmap.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_TemplateOfALongWord(benchmark::State& state) {
    const QString word(static_cast<qsizetype>(state.range(0)), QChar(0x6C38)); // 永
    plat::Bitmap page{plat::PixelFormat::Rgb32};
    TCharTable columns;
    TTemplateShown shown;
    for (auto _ : state) {
        TemplateRender(page, 1280, 776, word, &columns, &shown);
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = shown.chars;
}
BENCHMARK(BM_TemplateOfALongWord)->Arg(10)->Arg(10000)->Arg(3000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
