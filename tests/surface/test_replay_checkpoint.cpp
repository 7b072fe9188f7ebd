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
        reference = MakeWhiteSurface();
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
        const std::vector<surface::PlacedDisc> placed = img->PlacedDiscs;
        reference->BitmapErase(true);
        reference->PenListPlay(false);
        const LayerBytes fast = Layers();
        const LayerBytes slow{BitmapBytes(reference->Composite()), BitmapBytes(reference->PBitmap),
                              BitmapBytes(reference->ABitmap)};
        ASSERT_TRUE(fast == slow) << step << ", " << page.Count() << " elements, checkpoint at "
                                  << img->ReplayCheckpointAt();
        ASSERT_EQ(counter, PenCounter) << step;
        ASSERT_EQ(discs.size(), reference->OrderDiscs.size()) << step;
        ASSERT_TRUE(placed == reference->PlacedDiscs) << step; // later discs keep clear of these
        if (img->ReplayCheckpointAt() > 0) ++restoredOrTaken;
    }

    std::mt19937 rng{1616};
    void InkApply() override {
        SurfaceTest::InkApply();
        reference->InkContextSet(InkContextCurrent());
    }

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
            switch (rng() % 5) {
            case 0:
                NumbersOnTop = !NumbersOnTop;
                InkApply();
                break;
            case 3:
                ClassroomDisplay = !ClassroomDisplay;
                InkApply();
                break;
            case 1:
                EndNumber = !EndNumber;
                InkApply();
                break;
            case 2:
                PenPressure = !PenPressure;
                InkApply();
                break;
            default:
                PenReviseValue = static_cast<int32_t>(rng() % 3);
                InkApply();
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
            ASSERT_TRUE(BitmapBytes(img->PBitmap) == BitmapBytes(reference->PBitmap)) << what;
            ASSERT_TRUE(BitmapBytes(img->ABitmap) == BitmapBytes(reference->ABitmap)) << what;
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
        [] { PenPressure = !PenPressure; }, [] { NumbersOnTop = !NumbersOnTop; },
        [] { EndNumber = !EndNumber; },     [] { ClassroomDisplay = !ClassroomDisplay; },
        [] { PenReviseValue = 2; },         [&] { img->is256 = reference->is256 = true; },
    };
    for (const auto& change : changes) {
        ReplayBoth(list, "before the change"); // a checkpoint of the settings before
        change();
        InkApply();
        ReplayBoth(list, "after a change of settings");
    }
    img->ReplayCheckpointDrop();
    EXPECT_EQ(img->ReplayCheckpointAt(), 0);
    img->replayCheckpoints = false;
    ReplayBoth(list, "checkpoints off");
    EXPECT_EQ(img->ReplayCheckpointAt(), 0);
}

} // namespace

// Pages written live through the pointer handlers keep the checkpoint up to date at
// pen-ups; the undo and redo that follow (as the commands do them) must give the bytes,
// counter and discs of a replay from the first element.
class LiveCheckpointTest : public ReplayCheckpointTest {
protected:
    // A gesture of up to 11 moves from a random point, through the control's handlers.
    void Drag(plat::MouseButton button, plat::ShiftState shift) {
        plat::Point p{static_cast<int32_t>(rng() % 230) - 15,
                      static_cast<int32_t>(rng() % 180) - 15};
        img->MouseDown(button, shift, p.x, p.y);
        const int32_t n = static_cast<int32_t>(rng() % 12);
        for (int32_t i = 0; i < n; ++i) {
            p.x += static_cast<int32_t>(rng() % 41) - 20;
            p.y += static_cast<int32_t>(rng() % 41) - 20;
            img->MouseMove(shift, p.x, p.y);
        }
        img->MouseUp(button, shift, p.x, p.y);
    }

    // A tool as the commands choose it: 0 the stroke-order pen, 1 the eraser, otherwise a
    // pen (plain, rainbow, dotted; opaque or highlighter; now and then smoothed).
    void PickTool(uint32_t kind) {
        if (kind == 0) {
            img->DPenSet(FUDE_PEN);
            img->PL_UP = PE_UP_ORDER;
            PenCounter = 0;
            page->AddRCount(0);
            img->SetMMode(kModePen, true);
        } else if (kind == 1) {
            img->PenColor = 0;
            img->Pentype = 0;
            img->PenAlpha = 0;
            img->PenWidth = EraserWidthFor(1 + static_cast<int32_t>(rng() % 3));
            img->SetMMode(kModeEraser, true);
            img->PL_UP = PE_UP;
        } else {
            const int32_t colours[] = {0x0000FF, RAINBOW, 0x00AA00 | DOTTED_FLAG, 0x884400};
            const TPenType pen{colours[rng() % 4], 1 + static_cast<int32_t>(rng() % 12),
                               static_cast<uint8_t>(rng() % 2 ? PEN_KIND_PEN : 100)};
            CrPen = pen;
            img->DPenSet(pen);
            img->Pentype = rng() % 3 == 0 ? 1 : 0;
            img->PL_UP = PE_UP;
            img->SetMMode(kModePen, true);
        }
    }

    // Strokes written live with the tool changed now and then.
    void Write(int32_t strokes) {
        for (int32_t i = 0; i < strokes; ++i) {
            if (rng() % 8 == 0) PickTool(rng() % 6);
            Drag(plat::MouseButton::Left, 0);
        }
    }

    // One undo (or redo) as the command does it, then the comparison.
    void Step(bool redo, const std::string& what) {
        img->BitmapErase(true);
        if (redo)
            UdoRedo(*page);
        else
            UdoUndo(*page);
        img->PenListPlay(false);
        ExpectAsFullReplay(what + (redo ? ": redo" : ": undo"));
    }

    void ExpectAsFullReplay(const std::string& what) {
        const int32_t counter = PenCounter;
        const std::vector<TOrderDisc> discs = img->OrderDiscs;
        const std::vector<surface::PlacedDisc> placed = img->PlacedDiscs;
        reference->PenList = page;
        reference->BitmapErase(true);
        reference->PenListPlay(false);
        const LayerBytes slow{BitmapBytes(reference->Composite()), BitmapBytes(reference->PBitmap),
                              BitmapBytes(reference->ABitmap)};
        ASSERT_TRUE(Layers() == slow) << what << ", " << page->Count()
                                      << " elements, checkpoint at " << img->ReplayCheckpointAt();
        ASSERT_EQ(counter, PenCounter) << what;
        ASSERT_EQ(discs.size(), reference->OrderDiscs.size()) << what;
        ASSERT_TRUE(placed == reference->PlacedDiscs) << what;
        for (size_t i = 0; i < discs.size(); ++i)
            ASSERT_TRUE(discs[i].centre == reference->OrderDiscs[i].centre &&
                        discs[i].number == reference->OrderDiscs[i].number)
                << what << ", disc " << i;
        PenCounter = counter;
    }

    TPenList other;
    TPenList* page = &list;
};

TEST_F(LiveCheckpointTest, RandomLiveSessionsUndoAsFromTheFirstElement) {
    int32_t liveTaken = 0;
    int32_t undone = 0;
    for (int32_t step = 0; step < 6000; ++step) {
        const std::string what = "step " + std::to_string(step);
        const uint32_t op = rng() % 64;
        const int32_t before = img->ReplayCheckpointAt();
        if (op < 36) {
            Drag(plat::MouseButton::Left, 0);
        } else if (op < 40) {
            // Shapes: line, rectangle, circle, ellipse.
            const plat::ShiftState shifts[] = {plat::ssCtrl, plat::ssCtrl | plat::ssShift,
                                               plat::ssCtrl | plat::ssAlt, plat::ssAlt};
            Drag(plat::MouseButton::Left, shifts[rng() % 4]);
        } else if (op < 43) {
            Drag(plat::MouseButton::Right, plat::ssRight);
        } else if (op < 47) {
            PickTool(rng() % 6);
            continue;
        } else if (op == 47) {
            // A lasso selection, dropped when the tool changes back.
            const uint8_t mode = img->MMode;
            img->SetMMode(kModeLasso, true);
            Drag(plat::MouseButton::Left, 0);
            img->SetMMode(mode, true);
        } else if (op == 48) {
            img->PenOrderAdd(static_cast<int32_t>(rng() % 9));
        } else if (op == 49 && rng() % 2 == 0) {
            img->BitmapErase(false); // erase-all: layers cleared, list emptied, no replay
        } else if (op == 50 && rng() % 3 == 0) {
            page = page == &list ? &other : &list;
            img->PenList = page;
            UdoReset();
            UdoSave(*page);
            img->ClearLayers();
            img->PenListPlay(true);
        } else if (op == 51 && rng() % 2 == 0) {
            const uint32_t which = rng() % 3;
            if (which == 0)
                NumbersOnTop = !NumbersOnTop;
            else if (which == 1)
                EndNumber = !EndNumber;
            else
                ClassroomDisplay = !ClassroomDisplay;
            InkApply();
        } else if (op == 56 || op == 58) {
            // A setting changed for one stroke and back: that stroke was drawn otherwise.
            NumbersOnTop = !NumbersOnTop;
            InkApply();
            Drag(plat::MouseButton::Left, 0);
            NumbersOnTop = !NumbersOnTop;
            InkApply();
        } else if (op == 57 || op == 59) {
            // Something beside the gestures moves the shared counter.
            (void)InkColor(RAINBOW, PenCounter, InkContextCurrent());
        } else if (op == 60) {
            const int32_t k = 1 + static_cast<int32_t>(rng() % 2);
            for (int32_t i = 0; i < k; ++i) {
                Step(rng() % 4 == 0, what);
                if (HasFatalFailure()) return;
                ++undone;
            }
            continue;
        }
        if (img->ReplayCheckpointAt() != before && img->ReplayCheckpointAt() == page->Count())
            ++liveTaken;
    }
    // Live pen-ups did take checkpoints, and undo steps ran after them.
    EXPECT_GT(liveTaken, 3);
    EXPECT_GT(undone, 50);
}

// The first undo after a long page was written live, after what may leave the live
// picture unlike a replay of its list (then no checkpoint may be taken from it).
TEST_F(LiveCheckpointTest, FirstUndoAfterWritingLiveEqualsFullReplay) {
    struct Case {
        const char* name;
        std::function<void()> before; // after the page was shown
        std::function<void()> midway; // after 50 strokes
        bool kept;                    // live drawing keeps a checkpoint
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"page shown, then written", nothing, nothing, true},
        {"stroke-order pen numbered per character", [this] { PickTool(0); },
         [this] { img->PenOrderAdd(3); }, true},
        {"erase-all with the stroke-order pen",
         [this] {
             PickTool(0);
             Write(5);
             img->BitmapErase(false);
         },
         nothing, true},
        // Erase-all puts the counter where a replay of the empty list puts it, whatever
        // the pen: the rainbow strokes written after it equal their replay.
        {"erase-all with the rainbow pen's counter running",
         [this] {
             img->DPenSet({RAINBOW, 5, PEN_KIND_PEN});
             Write(5);
             img->BitmapErase(false);
         },
         nothing, true},
        {"counter moved beside the gestures", nothing,
         [] { (void)InkColor(RAINBOW, PenCounter, InkContextCurrent()); }, false},
        {"numbers on top off for one stroke", nothing,
         [this] {
             NumbersOnTop = !NumbersOnTop;
             InkApply();
             Drag(plat::MouseButton::Left, 0);
             NumbersOnTop = !NumbersOnTop;
             InkApply();
         },
         false},
        {"classroom display on for one stroke-order stroke", [this] { PickTool(0); },
         [this] {
             ClassroomDisplay = true;
             InkApply();
             Drag(plat::MouseButton::Left, 0);
             ClassroomDisplay = false;
             InkApply();
         },
         false},
        {"stroke-order pen under classroom display, the page shown in it",
         [this] {
             ClassroomDisplay = true;
             InkApply();
             img->ClearLayers();
             img->PenListPlay(true);
             PickTool(0);
         },
         [this] { img->PenOrderAdd(3); }, true},
        {"smoothing changed for one stroke", nothing,
         [this] {
             img->DPenSet({RAINBOW, 5, PEN_KIND_PEN});
             img->Pentype = 1;
             PenReviseValue = 2;
             InkApply();
             Drag(plat::MouseButton::Left, 0);
             PenReviseValue = 0;
             InkApply();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsDefaultsSet();
        PenModelDefaultsSet();
        Make();
        page = &list;
        UdoReset();
        UdoSave(list);
        img->ClearLayers();
        img->PenListPlay(true); // the page shown
        img->DPenSet({RAINBOW, 6, PEN_KIND_PEN});
        img->SetMMode(kModePen, true);
        c.before();
        Write(50);
        c.midway();
        Write(90);
        // Kept less than 64 strokes before the end; none where the live picture may differ.
        const int32_t at = img->ReplayCheckpointAt();
        int32_t after = 0;
        for (int32_t i = at; i < list.Count(); ++i)
            if (list.PenE(i).x == PE_DN) ++after;
        for (int32_t i = 0; i < 3; ++i) {
            Step(false, c.name);
            if (HasFatalFailure()) return;
        }
        Step(true, c.name);
        if (HasFatalFailure()) return;
        if (c.kept) {
            EXPECT_GT(at, 0);
            EXPECT_LT(after, 64);
        } else {
            EXPECT_EQ(at, 0);
        }
    }
}
