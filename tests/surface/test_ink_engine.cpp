// The ink engine without a widget: a bare TInkEngine replays a page's list to the same
// layers, composite, discs and counter as the drawing surface does, under the ink context
// it is handed, and counts in a counter of its own.

#include "SurfaceFixture.h"
#include "surface/InkEngine.h"

#include <random>
#include <string>

using namespace surfacetest;

namespace {

class InkEngineTest : public SurfaceTest {
protected:
    // A white page like the surface's, with the settings as they are now.
    static std::unique_ptr<TInkEngine> MakeEngine() {
        auto engine = std::make_unique<TInkEngine>();
        engine->InkContextSet(InkContextCurrent());
        engine->is256 = false;
        engine->BitmapSet(kPageW, kPageH);
        plat::Canvas& canvas = engine->BBitmap.GetCanvas();
        canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
        canvas.FillRect({0, 0, kPageW, kPageH});
        return engine;
    }

    // Live strokes on the surface: the stroke-order pen, pens, rainbow, dotted and
    // smoothed pens, highlighters and the eraser, at random.
    void WritePage(int32_t strokes) {
        for (int32_t k = 0; k < strokes; ++k) {
            const uint32_t kind = rng() % 8;
            if (kind < 3) {
                UseStrokeOrderPen();
            } else if (kind == 3) {
                UsePen({RAINBOW, 3 + static_cast<int32_t>(rng() % 10), PEN_KIND_PEN});
            } else if (kind == 4) {
                UsePen({0x0000AA | DOTTED_FLAG, 5, PEN_KIND_PEN});
            } else if (kind == 5) {
                UsePen({0x00FFFF, 14, PEN_KIND_HIGHLIGHTER});
                img->Pentype = 1; // smoothed
            } else if (kind == 6) {
                UsePen({0x228800, 1 + static_cast<int32_t>(rng() % 8), PEN_KIND_PEN});
            } else {
                EraseDefault = 1;
                img->SetMMode(kModeEraser, false);
                img->PL_UP = PE_UP;
            }
            int32_t x = static_cast<int32_t>(rng() % 200);
            int32_t y = static_cast<int32_t>(rng() % 150);
            img->MouseDown(plat::MouseButton::Left, 0, x, y);
            const int32_t n = static_cast<int32_t>(rng() % 12);
            for (int32_t i = 0; i < n; ++i) {
                x += static_cast<int32_t>(rng() % 41) - 20;
                y += static_cast<int32_t>(rng() % 41) - 20;
                img->MouseMove(0, x, y);
            }
            img->MouseUp(plat::MouseButton::Left, 0, x, y);
        }
    }

    // The surface and the engine replay the list; everything they drew must agree.
    void ReplayBoth(TInkEngine& engine, const std::string& what) {
        img->ClearLayers();
        img->PenListPlay(false);
        const int32_t counter = PenCounter;
        engine.PenList = &list;
        engine.ClearLayers();
        PenCounter = counter + 5; // the engine's replay leaves the program's counter alone
        const TInkEngine::TReplaySelection selection = engine.PenListReplay();
        EXPECT_EQ(PenCounter, counter + 5) << what;
        PenCounter = counter;
        EXPECT_EQ(selection.image, nullptr) << what;
        const LayerBytes bare{BitmapBytes(engine.Composite()), BitmapBytes(engine.PBitmap),
                              BitmapBytes(engine.ABitmap)};
        ASSERT_TRUE(Layers() == bare) << what << ", " << list.Count() << " elements";
        EXPECT_EQ(engine.Counter(), counter) << what;
        EXPECT_EQ(engine.OrderDiscs.size(), img->OrderDiscs.size()) << what;
        EXPECT_TRUE(engine.PlacedDiscs == img->PlacedDiscs) << what;
        EXPECT_TRUE(engine.InkContext() == img->InkContext()) << what;
    }

    std::mt19937 rng{2707};
};

TEST_F(InkEngineTest, ReplaysAListToTheSurfacesBytes) {
    WritePage(40);
    auto engine = MakeEngine();
    ReplayBoth(*engine, "40 strokes");
    // Long enough for both to walk on from their checkpoints.
    WritePage(100);
    ReplayBoth(*engine, "140 strokes");
    WritePage(3);
    ReplayBoth(*engine, "143 strokes, from the checkpoint");
    EXPECT_GT(engine->ReplayCheckpointAt(), 0);
}

TEST_F(InkEngineTest, DrawsWithTheContextItIsHanded) {
    WritePage(60);
    auto engine = MakeEngine();
    ReplayBoth(*engine, "default settings");
    // Another look: the surface and the engine are handed it alike.
    ClassroomDisplay = true;
    EndNumber = false;
    NumbersOnTop = false;
    PenPressure = true;
    InkApply();
    engine->InkContextSet(InkContextCurrent());
    ReplayBoth(*engine, "classroom display, no end numbers, numbers under later ink");
    // A context the engine was not handed draws otherwise.
    auto stale = MakeEngine();
    ClassroomDisplay = false;
    stale->InkContextSet(InkContextCurrent());
    ClassroomDisplay = true;
    stale->PenList = &list;
    stale->ClearLayers();
    (void)stale->PenListReplay();
    EXPECT_FALSE(BitmapBytes(stale->PBitmap) == BitmapBytes(img->PBitmap));
}

} // namespace
