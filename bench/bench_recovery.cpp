// The recovery journal on the interface thread: a short stroke's pen-up on a page of 1,000
// strokes written live, with and without the journal taking it (the tracker's comparison
// and the hand-over to the writer's thread); the journal's look at 100 pages when nothing
// changed (its once-a-second tick); and the journal's size for the 1,000-stroke page.

#include "LivePage.h"
#include "WhitePage.h"
#include "app/JournalWriter.h"
#include "strokes/JournalTracker.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;

// The program's pages as the journal sees them: the words, the lists, the whiteboard.
struct Pages {
    std::vector<std::string> words;
    std::vector<std::unique_ptr<TPenList>> lists;
    TPenList board;
    std::vector<const TPenList*> pointers;

    explicit Pages(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            words.push_back("語" + std::to_string(i));
            lists.push_back(std::make_unique<TPenList>());
            pointers.push_back(lists.back().get());
        }
    }
    TJournalSource Source() const {
        TJournalSource source;
        source.words = &words;
        source.pages = pointers;
        source.whiteBoard = &board;
        return source;
    }
};

void StartHistory(TPenList& list) {
    UdoReset();
    UdoSaveBlank(list);
    UdoSave(list);
}

// A short stroke (press, one move, release) on a page of 1,000 strokes written live; with
// 1, the journal takes the pen-up as the program does (tracker, then the writer's queue).
void BM_PenUpOn1000Strokes(benchmark::State& state) {
    const bool journal = state.range(0) == 1;
    QTemporaryDir dir;
    Pages pages(1);
    TPenList& list = *pages.lists[0];
    auto img = MakeWhitePage(kW, kH);
    StartHistory(list);
    WriteLive(*img, list, 1000, kW, kH);
    TJournalTracker tracker;
    TJournalWriter writer(dir.filePath("bench.journal"));
    writer.Post(tracker.Sync(pages.Source()));
    writer.Flush();
    img->DPenSet({0x0000FF, 4, PEN_KIND_PEN});
    img->PL_UP = PE_UP;
    img->SetMMode(kModePen, false);
    std::mt19937 rng(5);
    for (auto _ : state) {
        const int32_t x = 100 + static_cast<int32_t>(rng() % (kW - 200));
        const int32_t y = 100 + static_cast<int32_t>(rng() % (kH - 200));
        img->MouseDown(plat::MouseButton::Left, 0, x, y);
        img->MouseMove(0, x + 5, y + 3);
        img->MouseUp(plat::MouseButton::Left, 0, x + 5, y + 3);
        if (journal) writer.Post(tracker.Sync(pages.Source()));
    }
    writer.Flush();
    state.counters["elements"] = static_cast<double>(list.Count());
    UdoReset();
}
BENCHMARK(BM_PenUpOn1000Strokes)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The journal's share alone: a stroke of 60 points appended to a list of 1,000 such strokes
// (not timed), then the tracker's comparison and the hand-over.
void BM_JournalTakesAStroke(benchmark::State& state) {
    QTemporaryDir dir;
    Pages pages(1);
    TPenList& list = *pages.lists[0];
    auto img = MakeWhitePage(kW, kH);
    WriteLive(*img, list, 1000, kW, kH);
    TJournalTracker tracker;
    TJournalWriter writer(dir.filePath("bench.journal"));
    writer.Post(tracker.Sync(pages.Source()));
    writer.Flush();
    for (auto _ : state) {
        state.PauseTiming();
        list.AddPenDn(500, 500, 512, 0xFF, 0, 2, 4, 255);
        for (int32_t i = 0; i < 60; ++i) list.AddXY(500 + i, 500 + i / 2, 512);
        list.AddPenUp(PE_UP);
        state.ResumeTiming();
        writer.Post(tracker.Sync(pages.Source()));
    }
    writer.Flush();
}
BENCHMARK(BM_JournalTakesAStroke)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The once-a-second look at 100 pages of 300 strokes when nothing changed.
void BM_JournalTickNothingChanged(benchmark::State& state) {
    Pages pages(100);
    for (auto& list : pages.lists)
        for (int32_t s = 0; s < 300; ++s) {
            list->AddPenDn(10, 10, 512, 0xFF, 0, 2, 4, 255);
            for (int32_t i = 0; i < 60; ++i) list->AddXY(10 + i, 10, 512);
            list->AddPenUp(PE_UP);
        }
    TJournalTracker tracker;
    tracker.Sync(pages.Source());
    for (auto _ : state) benchmark::DoNotOptimize(tracker.Sync(pages.Source()));
}
BENCHMARK(BM_JournalTickNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UdoInit();

    // The journal of a page of 1,000 strokes written live: one snapshot, then as written
    // stroke by stroke (a record per pen-up).
    {
        QTemporaryDir dir;
        Pages pages(1);
        TPenList& list = *pages.lists[0];
        auto img = MakeWhitePage(kW, kH);
        WriteLive(*img, list, 1000, kW, kH);
        TJournalTracker tracker;
        {
            TJournalWriter writer(dir.filePath("whole.journal"));
            writer.Post(tracker.Sync(pages.Source()));
        }
        // The same strokes as written one by one: a snapshot of the empty page, then a
        // record per pen-up.
        TJournalTracker growing;
        Pages written(1);
        {
            TJournalWriter writer(dir.filePath("grown.journal"));
            writer.Post(growing.Sync(written.Source()));
            const std::vector<TPenE>& all = list.Elements();
            size_t from = 0;
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i].x != PE_UP && all[i].x != PE_UP_ORDER) continue;
                written.lists[0]->AddRange({all.data() + from, i + 1 - from});
                from = i + 1;
                writer.Post(growing.Sync(written.Source()));
            }
        }
        std::printf("journal of a page of 1,000 strokes (%d elements, %lld bytes in memory): "
                    "%lld bytes as one snapshot, %lld bytes written stroke by stroke\n",
                    list.Count(), static_cast<long long>(list.Count()) * 12,
                    static_cast<long long>(QFileInfo(dir.filePath("whole.journal")).size()),
                    static_cast<long long>(QFileInfo(dir.filePath("grown.journal")).size()));
        UdoReset();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
