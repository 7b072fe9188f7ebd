// The drawing surface on a 1920x1080 page: whole-page composition, one live move of the
// stroke-order pen and replay of a page with 300 strokes (both also under classroom
// display), one undo on pages of 300 and 1,000 strokes, shapes (outline moves and the
// piece-by-piece commit of a circle), a lasso over a full page, saving the page as JPEG,
// PNG and BMP, and the peak memory of a page with a full undo history (and the replay
// checkpoint the page's replay kept), the first undo after a page was written live and the
// cost of the checkpoint kept at a pen-up.

#include "MedianTimes.h"
#include "LivePage.h"
#include "WhitePage.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/DemoReplay.h"
#include "surface/PenImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;

std::unique_ptr<TPenImage> MakePage() {
    return MakeWhitePage(kW, kH);
}

// An undo history that starts, as a page's does, with the blank state and the list.
void StartHistory(TPenList& list) {
    UdoReset();
    UdoSaveBlank(list);
    UdoSave(list);
}

// Strokes of 60 points (300 unless told): stroke-order strokes with their counters and
// discs, pens and highlighters, written as a pen walks (steps of 3 to 12 pixels). With
// record, an undo state is recorded after every stroke, as the program does.
void FillPage(TPenList& list, int32_t strokes = 300, bool record = false) {
    std::mt19937 rng(42);
    for (int32_t s = 0; s < strokes; ++s) {
        int32_t x = 100 + static_cast<int32_t>(rng() % (kW - 200));
        int32_t y = 100 + static_cast<int32_t>(rng() % (kH - 200));
        const int32_t kind = s % 3;
        if (kind == 0) list.AddRCount(s % 20);
        const int32_t color = kind == 0 ? FUDE_COLOR : kind == 1 ? 0x0000FF : 0x00FF00;
        const int32_t width = kind == 0 ? 32 : kind == 1 ? 4 : 16;
        const int32_t alpha = kind == 1 ? 255 : 100;
        list.AddPenDn(x, y, 0, color, 0, 2, width, alpha);
        for (int32_t i = 1; i < 60; ++i) {
            x += static_cast<int32_t>(rng() % 19) - 6;
            y += static_cast<int32_t>(rng() % 13) - 6;
            list.AddXY(x, y, PressureFull);
        }
        list.AddPenUp(kind == 0 ? PE_UP_ORDER : PE_UP);
        if (record) UdoSave(list);
    }
}

void BM_ComposeAllPage(benchmark::State& state) {
    auto img = MakePage();
    TPenList list;
    FillPage(list);
    img->PenList = &list;
    img->PenListPlay(false);
    for (auto _ : state) {
        img->ComposeAll();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeAllPage)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfAPage(benchmark::State& state) {
    auto img = MakePage();
    const size_t bytes = static_cast<size_t>(img->PBitmap.Stride()) * kH;
    for (auto _ : state) {
        std::memcpy(img->PBitmap.ScanLine(0), img->BBitmap.ScanLine(0), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopyOfAPage)->Unit(benchmark::kMicrosecond);

// One pointer move of the stroke-order pen: the segment into both layers, its box
// composed and copied to the screen picture. Arg 1: under classroom display (opaque).
void BM_StrokeOrderPenMove(benchmark::State& state) {
    ClassroomDisplay = state.range(0) != 0;
    auto img = MakePage();
    img->DPenSet(FUDE_PEN);
    img->MMode = 2;
    img->MouseF = 2;
    std::mt19937 rng(3);
    plat::Point p{kW / 2, kH / 2};
    for (auto _ : state) {
        img->xy0 = p;
        p.x = std::clamp(p.x + static_cast<int32_t>(rng() % 17) - 8, 50, kW - 50);
        p.y = std::clamp(p.y + static_cast<int32_t>(rng() % 17) - 8, 50, kH - 50);
        img->xy1 = p;
        img->DrawSegment(PressureFull);
        img->RefreshRect(img->ComposeRect(true));
    }
    ClassroomDisplay = false;
}
BENCHMARK(BM_StrokeOrderPenMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Replay of the whole list, from its first element (no checkpoint). Arg 1: under
// classroom display (the stroke-order strokes opaque, their discs larger and bold).
void BM_PenListPlay300Strokes(benchmark::State& state) {
    ClassroomDisplay = state.range(0) != 0;
    auto img = MakePage();
    img->replayCheckpoints = false;
    TPenList list;
    FillPage(list);
    img->PenList = &list;
    for (auto _ : state) {
        img->ClearLayers();
        img->PenListPlay(false);
    }
    ClassroomDisplay = false;
    state.counters["elements"] = list.Count();
}
BENCHMARK(BM_PenListPlay300Strokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same segments as replay draws them, drawn by QPainter (aliased, round caps and
// joins): each stroke's segments at its colour width into a 32-bit image of the page's
// size and at its coverage width, in doubled coordinates, into an 8-bit image of twice the
// size. The ratio of PenListPlay300Strokes to this one in the same run is printed at the
// end.
void BM_QPainterSameSegments(benchmark::State& state) {
    TPenList list;
    FillPage(list);
    QImage colour(kW, kH, QImage::Format_RGB32);
    QImage coverage(2 * kW + 2, 2 * kH + 2, QImage::Format_Grayscale8);
    struct Seg {
        int32_t x0, y0, x1, y1, w1, w2;
        QRgb c;
    };
    std::vector<Seg> segs;
    int32_t w1 = 1, w2 = 1;
    QRgb c = 0;
    plat::Point last{0, 0};
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TPenE e = list.PenE(i);
        if (e.x == PE_DN) {
            w1 = e.w + 1;
            w2 = 2 * e.w - 1;
            c = static_cast<QRgb>(e.c & 0xFFFFFF);
            last = {-1, -1};
        } else if (PenEIsPoint(e.x)) {
            const plat::Point from = last.x < 0 ? plat::Point{e.x, e.y} : last;
            segs.push_back({from.x, from.y, e.x, e.y, w1, w2, c});
            last = {e.x, e.y};
        }
    }
    for (auto _ : state) {
        colour.fill(0x7F7F7F);
        coverage.fill(0);
        QPainter pc(&colour);
        QPainter pa(&coverage);
        pc.setRenderHint(QPainter::Antialiasing, false);
        pa.setRenderHint(QPainter::Antialiasing, false);
        for (const Seg& g : segs) {
            pc.setPen(QPen(QColor(g.c), g.w1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pc.drawLine(g.x0, g.y0, g.x1, g.y1);
            pa.setPen(
                QPen(QColor(200, 200, 200), g.w2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pa.drawLine(2 * g.x0 + 1, 2 * g.y0 + 1, 2 * g.x1 + 1, 2 * g.y1 + 1);
        }
        benchmark::ClobberMemory();
    }
    state.counters["segments"] = static_cast<double>(segs.size());
}
BENCHMARK(BM_QPainterSameSegments)->Unit(benchmark::kMillisecond);

// One undo and its redo per iteration (the redo untimed), with or without the checkpoint.
void UndoLoop(benchmark::State& state, bool checkpoints) {
    auto img = MakePage();
    img->replayCheckpoints = checkpoints;
    TPenList list;
    StartHistory(list);
    FillPage(list, static_cast<int32_t>(state.range(0)), true);
    img->PenList = &list;
    img->PenListPlay(false);
    for (auto _ : state) {
        img->BitmapErase(true);
        UdoUndo(list);
        img->PenListPlay(false);
        state.PauseTiming();
        UdoRedo(list);
        state.ResumeTiming();
    }
    UdoReset();
    state.counters["elements"] = list.Count();
}

// One undo as the command does it on a page of 300 or 1,000 strokes drawn one by one (a
// state recorded after each): the layers cleared, the state before the last stroke
// restored and the page replayed and shown. A redo (not timed) returns each time. The
// page was replayed once before (as when it was shown), so the replay starts from the
// checkpoint that replay kept.
void BM_Undo(benchmark::State& state) {
    UndoLoop(state, true);
}
BENCHMARK(BM_Undo)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same undo with every replay walking the whole list (no checkpoint): the first undo
// after a page was written without any replay since it was shown.
void BM_UndoFullReplay(benchmark::State& state) {
    UndoLoop(state, false);
}
BENCHMARK(BM_UndoFullReplay)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// One undo as the command does it right after a page of 300, 1,000 or 1,055 strokes was
// written live, with no replay since the page was shown: the replay starts from the
// checkpoint the pen-ups kept (with 1,055 strokes it lies 63 strokes before the end, the
// most it can). Each iteration writes a new page (not timed).
void BM_UndoAfterLiveWriting(benchmark::State& state) {
    int64_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto img = MakePage();
        TPenList list;
        StartHistory(list);
        WriteLive(*img, list, static_cast<int32_t>(state.range(0)));
        elements = list.Count();
        state.ResumeTiming();
        img->BitmapErase(true);
        UdoUndo(list);
        img->PenListPlay(false);
        state.PauseTiming();
        img.reset();
        UdoReset();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_UndoAfterLiveWriting)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(1055)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A short stroke (press, one move, release) on a page of 1,000 strokes written live; with
// 1, its pen-up takes the replay checkpoint (the layers kept as runs, the list copied).
void BM_LivePenUp(benchmark::State& state) {
    auto img = MakePage();
    TPenList list;
    StartHistory(list);
    WriteLive(*img, list, 1000);
    img->DPenSet({0x0000FF, 4, PEN_KIND_PEN});
    img->PL_UP = PE_UP;
    img->SetMMode(kModePen, false);
    std::mt19937 rng(5);
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            img->ReplayCheckpointDrop();
            state.ResumeTiming();
        }
        const int32_t x = 100 + static_cast<int32_t>(rng() % (kW - 200));
        const int32_t y = 100 + static_cast<int32_t>(rng() % (kH - 200));
        img->MouseDown(plat::MouseButton::Left, 0, x, y);
        img->MouseMove(0, x + 5, y + 3);
        img->MouseUp(plat::MouseButton::Left, 0, x + 5, y + 3);
    }
    UdoReset();
}
BENCHMARK(BM_LivePenUp)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

// The same replay with the number discs kept above later ink (the default setting).
void BM_PenListPlay300StrokesNumbersOnTop(benchmark::State& state) {
    auto img = MakePage();
    img->replayCheckpoints = false;
    TPenList list;
    FillPage(list);
    img->PenList = &list;
    NumbersOnTop = true;
    img->InkContextSet(InkContextCurrent());
    for (auto _ : state) {
        img->ClearLayers();
        img->PenListPlay(false);
    }
    NumbersOnTop = false;
    state.counters["elements"] = list.Count();
}
BENCHMARK(BM_PenListPlay300StrokesNumbersOnTop)->Unit(benchmark::kMillisecond);

// One picture of the demonstration replay half-way through a page of n strokes: the front
// half replayed and composed (each timer tick draws one such picture).
void BM_DemoReplayStep(benchmark::State& state) {
    auto img = MakePage();
    TPenList list;
    FillPage(list, static_cast<int32_t>(state.range(0)));
    img->PenList = &list;
    int64_t now = 0;
    TDemoReplay demo(*img, [&now] { return now; });
    const std::vector<int64_t> times = DemoSchedule(list, kReplayNormal);
    const int64_t half = times[times.size() / 2];
    for (auto _ : state) {
        state.PauseTiming();
        now = 0;
        demo.Start(kReplayNormal);
        now = half;
        state.ResumeTiming();
        demo.Step();
        state.PauseTiming();
        demo.Stop();
        state.ResumeTiming();
    }
    state.counters["elements"] = list.Count();
}
BENCHMARK(BM_DemoReplayStep)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond);

// One pointer move of a circle gesture: the old outline removed and the new one drawn in
// XOR on the screen picture (radius about 300).
void BM_CircleOutlineMove(benchmark::State& state) {
    auto img = MakePage();
    TPenList list;
    img->PenList = &list;
    img->DPenSet({0x0000FF, 4, 1});
    img->SetMMode(2, true);
    const plat::ShiftState keys = plat::ssCtrl | plat::ssAlt;
    img->MouseDown(plat::MouseButton::Left, keys, kW / 2, kH / 2);
    int32_t i = 0;
    for (auto _ : state) {
        img->MouseMove(keys, kW / 2 + 300, kH / 2 + (i++ % 20));
    }
    img->SetMMode(2, true);
}
BENCHMARK(BM_CircleOutlineMove)->Unit(benchmark::kMicrosecond);

// The release of a circle gesture of radius 300 with the stroke-order pen (32 wide): 361
// pieces drawn, each composed and copied to the screen, recorded, and an undo snapshot.
void BM_CircleCommit(benchmark::State& state) {
    auto img = MakePage();
    TPenList list;
    img->PenList = &list;
    img->DPenSet(FUDE_PEN);
    img->SetMMode(2, true);
    const plat::ShiftState keys = plat::ssCtrl | plat::ssAlt;
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        img->MouseDown(plat::MouseButton::Left, keys, kW / 2, kH / 2);
        img->MouseMove(keys, kW / 2 + 300, kH / 2);
        state.ResumeTiming();
        img->MouseUp(plat::MouseButton::Left, keys, kW / 2 + 300, kH / 2);
    }
}
BENCHMARK(BM_CircleCommit)->Unit(benchmark::kMillisecond);

// A lasso on a page with 300 strokes: the press, 40 moves and the release (selection walk
// and replay with the selection box). Arg 0: over the left half of the page, so every
// press also drops the previous selection (a replay); arg 1: over an empty corner,
// catching nothing.
void BM_Lasso(benchmark::State& state) {
    auto img = MakePage();
    TPenList list;
    FillPage(list);
    img->PenList = &list;
    img->SetMMode(4, true);
    img->PenListPlay(false);
    const int32_t w = state.range(0) == 0 ? kW / 2 : 40;
    const int32_t h = state.range(0) == 0 ? kH : 40;
    for (auto _ : state) {
        img->MouseDown(plat::MouseButton::Left, 0, 0, 0);
        for (int32_t i = 1; i <= 40; ++i) img->MouseMove(0, i * w / 40, i * h / 40);
        img->MouseUp(plat::MouseButton::Left, 0, w, h);
    }
    state.SetLabel(state.range(0) == 0 ? "half the page" : "an empty corner");
}
BENCHMARK(BM_Lasso)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Saving the page with its 300 strokes to a temporary folder: encoding and writing the file.
// Arg: 0 JPEG (the default quality 100, optimised Huffman tables), 1 PNG, 2 BMP.
void BM_BitmapSave(benchmark::State& state) {
    const int32_t savedQuality = JPEGQuality;
    JPEGQuality = 100;
    auto img = MakePage();
    TPenList list;
    FillPage(list);
    img->PenList = &list;
    img->PenListPlay(false);
    QTemporaryDir dir;
    const char* names[] = {"page.jpg", "page.png", "page.bmp"};
    const QString path = dir.filePath(QString::fromLatin1(names[state.range(0)]));
    for (auto _ : state) {
        if (!img->BitmapSave(path).isEmpty()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetLabel(names[state.range(0)]);
    state.counters["file_KiB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
    JPEGQuality = savedQuality;
}
BENCHMARK(BM_BitmapSave)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Prints the console report and, at the end, replay over QPainter drawing the same
// segments and the undo figures.
class RatioReporter : public MedianTimes {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto play = TimeOf("BM_PenListPlay300Strokes/0");
        const auto qt = TimeOf("BM_QPainterSameSegments");
        if (play && qt)
            std::printf("ratio PenListPlay (300 strokes) / QPainter, same segments: %.2f\n",
                        *play / *qt);
        for (const char* name : {"BM_StrokeOrderPenMove", "BM_PenListPlay300Strokes"}) {
            const auto plain = TimeOf(std::string(name) + "/0");
            const auto classroom = TimeOf(std::string(name) + "/1");
            if (plain && classroom)
                std::printf("%s under classroom display / plain: %.2f\n", name,
                            *classroom / *plain);
        }
        for (const char* strokes : {"300", "1000"}) {
            const auto undo = TimeOf(std::string("BM_Undo/") + strokes);
            const auto full = TimeOf(std::string("BM_UndoFullReplay/") + strokes);
            if (undo && full)
                std::printf("one undo, %s strokes: %.1f ms (replaying the whole list: %.1f ms)\n",
                            strokes, *undo, *full);
        }
        for (const char* strokes : {"300", "1000", "1055"}) {
            const auto live =
                TimeOf(std::string("BM_UndoAfterLiveWriting/") + strokes + "/iterations:3");
            if (live)
                std::printf("first undo right after writing %s strokes live: %.1f ms\n", strokes,
                            *live);
        }
        const auto kept = TimeOf("BM_LivePenUp/0/iterations:50");
        const auto taken = TimeOf("BM_LivePenUp/1/iterations:50");
        if (kept && taken)
            std::printf("short stroke on 1000 strokes written live: %.2f ms, %.2f ms when its "
                        "pen-up takes the checkpoint\n",
                        *kept, *taken);
    }
};

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UdoInit();

    // Peak memory of a page with its strokes on it, as the program holds it: one surface
    // (four layers and the screen picture), the 300-stroke list and a full history of 256
    // states of it. Measured first, so that no benchmark's memory is counted.
    {
        auto img = MakePage();
        TPenList list;
        FillPage(list);
        img->PenList = &list;
        img->PenListPlay(true);
        for (int i = 0; i < 256; ++i) UdoSave(list);
        std::printf("peak resident memory with a 1920x1080 page and 300 strokes: %ld KiB\n",
                    PeakResidentKiB());
        UdoReset();
    }
    // The same page written live (the checkpoint kept at pen-ups, a state recorded after
    // each stroke) with a full history; the peak of the process so far.
    {
        auto img = MakePage();
        TPenList list;
        StartHistory(list);
        WriteLive(*img, list, 300);
        for (int i = 0; i < 256; ++i) UdoSave(list);
        std::printf("peak resident memory, the same page written live: %ld KiB\n",
                    PeakResidentKiB());
        UdoReset();
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
