// Replay from the checkpoint a previous replay kept, against replay from the first element
// (a surface with checkpoints off), byte for byte, through random sessions of strokes,
// undo and redo, erase-all, selections moved and dropped, page switches and settings.

#include "SurfaceFixture.h"

#include <functional>
#include <random>
#include <string>

using namespace surfacetest;

namespace {

class ReplayCheckpointTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        reference = std::make_unique<TPenImage>();
        reference->SetPictureSize(kPageW, kPageH);
        reference->isFixed = true;
        plat::Bitmap page;
        page.SetSize(kPageW, kPageH);
        page.GetCanvas().brush = {0xFFFFFF, plat::BrushStyle::Solid};
        page.GetCanvas().FillRect({0, 0, kPageW, kPageH});
        reference->BitmapLoad(page, true);
        reference->replayCheckpoints = false;
    }

    // A random stroke at the list's end: the stroke-order pen (with its counter), pens,
    // highlighters, rainbow and dotted pens, smoothing, the eraser, now and then a dot
    // or a stroke without its pen-up.
    void AddStroke(TPenList& to) {
        const uint32_t kind = rng() % 12;
        int32_t x = static_cast<int32_t>(rng() % 230) - 15;
        int32_t y = static_cast<int32_t>(rng() % 180) - 15;
        const int32_t width = 1 + static_cast<int32_t>(rng() % 20);
        int32_t colour = static_cast<int32_t>(rng() & 0xFFFFFF);
        int32_t mode = kModePen, type = 0, alpha = rng() % 2 ? 255 : 100;
        int32_t up = PE_UP;
        if (kind < 4) {
            if (rng() % 2) to.AddRCount(static_cast<int32_t>(rng() % 12));
            colour = FUDE_COLOR;
            up = PE_UP_ORDER;
        } else if (kind == 4) {
            colour = RAINBOW;
        } else if (kind == 5) {
            colour |= DOTTED_FLAG;
        } else if (kind == 6) {
            type = 1;
        } else if (kind == 7) {
            mode = kModeEraser;
            alpha = 0;
        }
        to.AddPenDn(x, y, PressureFull, colour, type, mode, kind < 4 ? 32 : width, alpha);
        const int32_t n = rng() % 8 == 0 ? 0 : static_cast<int32_t>(rng() % 15);
        for (int32_t i = 0; i < n; ++i) {
            x += static_cast<int32_t>(rng() % 41) - 20;
            y += static_cast<int32_t>(rng() % 41) - 20;
            to.AddXY(x, y, static_cast<int32_t>(rng() % (PressureFull + 1)));
        }
        if (rng() % 30 != 0) to.AddPenUp(up);
    }

    // Both surfaces replay their list as the undo command does; the pictures must agree.
    void ReplayBoth(TPenList& page, const std::string& step) {
        img->PenList = &page;
        reference->PenList = &page;
        img->BitmapErase(true);
        img->PenListPlay(false);
        const int32_t counter = PenCounter;
        const std::vector<TOrderDisc> discs = img->OrderDiscs;
        reference->BitmapErase(true);
        reference->PenListPlay(false);
        const LayerBytes fast = Layers();
        const LayerBytes slow{Bytes(reference->Bitmap), Bytes(reference->PBitmap),
                              Bytes(reference->ABitmap)};
        ASSERT_TRUE(fast == slow) << step << ", " << page.Count() << " elements, checkpoint at "
                                  << img->ReplayCheckpointAt();
        ASSERT_EQ(counter, PenCounter) << step;
        ASSERT_EQ(discs.size(), reference->OrderDiscs.size()) << step;
        if (img->ReplayCheckpointAt() > 0) ++restoredOrTaken;
    }

    std::mt19937 rng{1616};
    std::unique_ptr<TPenImage> reference;
    int32_t restoredOrTaken = 0;
};

TEST_F(ReplayCheckpointTest, RandomSessionsReplayAsFromTheFirstElement) {
    TPenList other;
    for (int32_t i = 0; i < 110; ++i) AddStroke(other);
    std::vector<std::vector<TPenE>> history{list.Elements()};
    size_t at = 0; // the state shown
    TPenList* page = &list;
    for (int32_t step = 0; step < 160; ++step) {
        const uint32_t op = rng() % 20;
        std::string what;
        if (op < 7) {
            what = "strokes added";
            const int32_t k = 1 + static_cast<int32_t>(rng() % (step < 10 ? 40 : 4));
            for (int32_t i = 0; i < k; ++i) AddStroke(*page);
            if (page == &list) {
                history.resize(at + 1);
                history.push_back(list.Elements());
                at = history.size() - 1;
            }
        } else if (op < 11 && page == &list) {
            what = "undo";
            const size_t k = 1 + rng() % 3;
            at = at >= k ? at - k : 0;
            list.Assign(history[at]);
        } else if (op < 14 && page == &list) {
            what = "redo";
            at = std::min(history.size() - 1, at + 1 + rng() % 2);
            list.Assign(history[at]);
        } else if (op == 14) {
            what = "page switch";
            page = page == &list ? &other : &list;
        } else if (op == 15 && rng() % 3 == 0) {
            what = "erase-all";
            page->Clear();
            if (page == &list) {
                history.resize(at + 1);
                history.push_back({});
                at = history.size() - 1;
            }
        } else if (op == 16 && page->Count() > 0) {
            what = "selection moved and dropped";
            for (int32_t i = 0; i < page->Count(); ++i)
                if (page->PenE(i).x == PE_DN && rng() % 4 == 0) page->Select(i);
            page->SelectShift(static_cast<int32_t>(rng() % 21) - 10,
                              static_cast<int32_t>(rng() % 21) - 10);
            ReplayBoth(*page, "selection shown");
            page->SelectNone();
        } else if (op == 17) {
            what = "settings changed";
            switch (rng() % 4) {
            case 0:
                NumbersOnTop = !NumbersOnTop;
                break;
            case 1:
                EndNumber = !EndNumber;
                break;
            case 2:
                PenPressure = !PenPressure;
                break;
            default:
                PenReviseValue = static_cast<int32_t>(rng() % 3);
                break;
            }
        } else if (op == 18) {
            what = "ink drawn after the clear";
            img->PenList = page;
            reference->PenList = page;
            for (TPenImage* s : {img.get(), reference.get()}) {
                s->BitmapErase(true);
                s->DPenSet({0x0000FF, 6, PEN_KIND_PEN});
                s->MMode = s->MouseF = kModePen;
                s->xy0 = {50, 50};
                s->xy1 = {120, 90};
                s->DrawSegment(PressureFull);
                s->PenListPlay(false);
            }
            ASSERT_TRUE(Bytes(img->PBitmap) == Bytes(reference->PBitmap)) << what;
            ASSERT_TRUE(Bytes(img->ABitmap) == Bytes(reference->ABitmap)) << what;
            continue;
        } else {
            what = "replayed again";
        }
        ReplayBoth(*page, "step " + std::to_string(step) + ": " + what);
    }
    // The sessions did use the checkpoint.
    EXPECT_GT(restoredOrTaken, 20);
}

TEST_F(ReplayCheckpointTest, KeptOnlyForLongListsDroppedOnRequestAndWhenDrawingChanges) {
    for (int32_t i = 0; i < 60; ++i) AddStroke(list);
    ReplayBoth(list, "60 strokes");
    EXPECT_EQ(img->ReplayCheckpointAt(), 0); // replaying them is cheap
    for (int32_t i = 0; i < 60; ++i) AddStroke(list);
    ReplayBoth(list, "120 strokes");
    const int32_t at = img->ReplayCheckpointAt();
    EXPECT_GT(at, 0);
    EXPECT_LT(at, list.Count());
    // Each setting that changes how ink is drawn makes the checkpoint useless.
    const std::function<void()> changes[] = {
        [] { PenPressure = !PenPressure; },
        [] { NumbersOnTop = !NumbersOnTop; },
        [] { EndNumber = !EndNumber; },
        [] { PenReviseValue = 2; },
        [&] { img->is256 = reference->is256 = true; },
    };
    for (const auto& change : changes) {
        ReplayBoth(list, "before the change"); // a checkpoint of the settings before
        change();
        ReplayBoth(list, "after a change of settings");
    }
    img->ReplayCheckpointDrop();
    EXPECT_EQ(img->ReplayCheckpointAt(), 0);
    img->replayCheckpoints = false;
    ReplayBoth(list, "checkpoints off");
    EXPECT_EQ(img->ReplayCheckpointAt(), 0);
}

} // namespace
