// Lasso selection: which strokes a lasso catches, the selection box that shows them,
// dragging the box, how the selection ends, the box when the page is fitted again, and
// undo and redo of a move.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"
#include "surface/PointerRules.h"
#include "surface/ViewMapping.h"

#include <functional>

using namespace surfacetest;
using plat::MouseButton;
using plat::Point;

namespace {

constexpr uint32_t kRedPixel = plat::ColorToPixel32(0x0000FF);

class LassoTest : public SurfaceTest {
protected:
    // A lasso drag through the given control points, in lasso mode (choosing the lasso
    // again would end a selection).
    void Lasso(std::initializer_list<Point> points) {
        if (img->MMode != kModeLasso) img->SetMMode(kModeLasso, true);
        Stroke(points);
    }

    // A lasso whose bounding rectangle is (x1, y1)-(x2, y2).
    void LassoRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Lasso({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1 + 1}});
    }

    bool BoxShown() const { return img->RgnPBox && img->RgnPBox->Visible(); }

    plat::Rect BoxRect() const {
        const plat::TPaintBox& box = *img->RgnPBox;
        return {box.Left(), box.Top(), box.Left() + box.Width(), box.Top() + box.Height()};
    }

    // Drags the box from the grab point (box coordinates) by (dx, dy) in two moves.
    void DragBox(Point grab, int32_t dx, int32_t dy) {
        img->SelBoxMouseDown(MouseButton::Left, 0, grab.x, grab.y);
        EXPECT_TRUE(img->Rgnf);
        EXPECT_EQ(img->RgnPBox->CursorSlot(), 12); // the grabbing hand
        img->SelBoxMouseMove(0, grab.x + dx / 2, grab.y + dy / 2);
        // After the first move the box has moved, so the grab point lies where it was.
        const plat::Rect r = BoxRect();
        img->SelBoxMouseUp(MouseButton::Left, 0, grab.x + dx - (r.left - rectBefore_.left),
                           grab.y + dy - (r.top - rectBefore_.top));
    }

    void RememberBox() { rectBefore_ = BoxRect(); }

    bool Selected(int32_t header) const { return (list.PenE(header).m & PE_SELECTED) != 0; }

    plat::Rect rectBefore_;
};

TEST_F(LassoTest, CatchesStrokesWhollyStrictlyInsideTheRectangle) {
    struct Case {
        const char* name;
        std::vector<Point> stroke;
        bool caught;
    };
    // The lasso rectangle is (40, 30)-(160, 120).
    const Case cases[] = {
        {"inside", {{60, 50}, {140, 100}}, true},
        {"one point strictly inside", {{41, 31}}, true},
        {"a point on the left edge", {{40, 50}, {100, 60}}, false},
        {"a point on the bottom edge", {{60, 60}, {100, 120}}, false},
        {"one point on a corner", {{160, 120}}, false},
        {"leaving and coming back", {{60, 50}, {180, 60}, {100, 100}}, false},
        {"outside", {{10, 10}, {20, 140}}, false},
    };
    for (const Case& c : cases) {
        Make();
        const int32_t header = list.Count();
        img->MouseDown(MouseButton::Left, 0, c.stroke.front().x, c.stroke.front().y);
        for (size_t i = 1; i < c.stroke.size(); ++i)
            img->MouseMove(0, c.stroke[i].x, c.stroke[i].y);
        img->MouseUp(MouseButton::Left, 0, c.stroke.back().x, c.stroke.back().y);
        LassoRect(40, 30, 160, 120);
        EXPECT_EQ(img->Rx1, 40);
        EXPECT_EQ(img->Ry2, 120);
        EXPECT_EQ(Selected(header), c.caught) << c.name;
        EXPECT_EQ(list.Selected, c.caught) << c.name;
        EXPECT_EQ(BoxShown(), c.caught) << c.name;
    }
}

TEST_F(LassoTest, EraserStrokesAreCaughtLikeInk) {
    UsePen({0x0000FF, 6, PEN_KIND_PEN});
    Stroke({{20, 75}, {180, 75}});
    const LayerBytes inked = Layers();
    img->SetMMode(kModeEraser, true);
    const int32_t eraser = list.Count();
    Stroke({{100, 50}, {100, 100}});
    ASSERT_EQ(Px(img->PBitmap, 100, 75), surface::kNoInk);
    LassoRect(80, 30, 120, 120); // catches the eraser stroke, not the ink line
    EXPECT_TRUE(Selected(eraser));
    EXPECT_FALSE(Selected(0));
    // Lifted out, the eraser stroke no longer erases: the line is whole again.
    EXPECT_TRUE(Layers() == inked);
    EXPECT_TRUE(BoxShown());
}

TEST_F(LassoTest, LassoThatCatchesNothingRecordsASnapshotAndShowsNoBox) {
    Stroke({{20, 20}, {60, 60}});
    const int32_t top = UdoTopGet();
    const LayerBytes before = Layers();
    LassoRect(100, 80, 190, 140);
    EXPECT_EQ(UdoTopGet(), top + 1);
    EXPECT_FALSE(list.Selected);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(img->CanLasso());
    EXPECT_TRUE(Layers() == before);
    // The grey lasso path is gone from the screen too.
    EXPECT_TRUE(BitmapBytes(img->Picture()) == BitmapBytes(img->Composite()));

    LassoRect(20, 20, 20, 20); // a click: a rectangle of no size
    EXPECT_EQ(UdoTopGet(), top + 2);
    EXPECT_FALSE(BoxShown());
}

TEST_F(LassoTest, CaughtStrokesShowBlackInTheBoxAndLeaveThePicture) {
    const LayerBytes blank = Layers();
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}, {130, 60}});
    const int32_t top = UdoTopGet();
    EXPECT_TRUE(img->CanLasso());
    LassoRect(40, 30, 160, 120);
    EXPECT_EQ(UdoTopGet(), top); // a selection records no snapshot
    EXPECT_TRUE(Layers() == blank);
    ASSERT_TRUE(BoxShown());
    EXPECT_FALSE(img->CanLasso());
    // Five pixels around the points' bounds (60, 50)-(130, 70).
    EXPECT_EQ(BoxRect(), (plat::Rect{55, 45, 135, 75}));
    ASSERT_TRUE(img->RgnBitmap);
    const plat::Bitmap& shown = img->RgnPBox->Picture();
    ASSERT_EQ(shown.Width(), 80);
    ASSERT_EQ(shown.Height(), 30);
    EXPECT_EQ(Px(shown, 100 - 55, 70 - 45), 0u); // the stroke, in black
    EXPECT_EQ(Px(shown, 2, 2), kWhite);          // the page beneath
    EXPECT_EQ(img->RgnPBox->CursorSlot(), 11);
}

TEST_F(LassoTest, BoxIsNeverLargerThanThePicture) {
    UsePen({0x0000FF, 2, PEN_KIND_PEN});
    Stroke({{2, 3}, {197, 146}});
    LassoRect(1, 1, 199, 149);
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxRect(), (plat::Rect{0, 0, kPageW, kPageH}));
}

TEST_F(LassoTest, StrokesOutsideThePictureGetABoxAtItsEdge) {
    // Strokes drawn in the margin beside a centred picture lie outside it.
    img->SetPictureSize(kPageW + 120, kPageH);
    img->BitmapDisp();
    ASSERT_EQ(img->px, 60);
    UsePen({0x0000FF, 2, PEN_KIND_PEN});
    Stroke({{10, 40}, {30, 80}});
    ASSERT_LT(list.PenE(1).x, 0);
    LassoRect(2, 20, 50, 100);
    EXPECT_EQ(img->px, 60);
    EXPECT_EQ(img->Rx1, -58);
    EXPECT_TRUE(list.Selected);
    // The bounds always reach the picture, so the box is a strip at its left edge that
    // can still be dragged in.
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxRect(), (plat::Rect{60, 35, 65, 85}));
    RememberBox();
    DragBox({2, 2}, 100, 0);
    EXPECT_EQ(list.PenE(1).x, -50 + 100);
}

TEST_F(LassoTest, DraggingTheBoxMovesTheStrokesByItsDisplacement) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    LassoRect(40, 30, 160, 120);
    RememberBox();
    DragBox({10, 10}, 30, 40);
    EXPECT_FALSE(img->Rgnf);
    EXPECT_EQ(img->RgnPBox->CursorSlot(), 11); // the open hand again
    EXPECT_EQ(BoxRect().left, rectBefore_.left + 30);
    EXPECT_EQ(BoxRect().top, rectBefore_.top + 40);
    EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), (Point{90, 90}));
    EXPECT_EQ((Point{list.PenE(2).x, list.PenE(2).y}), (Point{130, 110}));
    // Still selected, still out of the picture, the box rebuilt around the new place.
    EXPECT_TRUE(list.Selected);
    EXPECT_EQ(Px(img->PBitmap, 110, 100), surface::kNoInk);
    EXPECT_EQ(BoxRect(), (plat::Rect{85, 85, 135, 115}));
}

TEST_F(LassoTest, BoxStopsAtTheSurfaceEdges) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    LassoRect(40, 30, 160, 120);
    RememberBox(); // (55, 45)-(105, 75)
    DragBox({10, 10}, -100, -80);
    EXPECT_EQ(BoxRect().left, 0);
    EXPECT_EQ(BoxRect().top, 0);
    // The strokes moved by what the box moved, not by the pointer's way.
    EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), (Point{5, 5}));

    RememberBox();
    DragBox({10, 10}, 400, 300);
    EXPECT_EQ(BoxRect().right, kPageW);
    EXPECT_EQ(BoxRect().bottom, kPageH);
    EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), (Point{5 + 150, 5 + 120}));
}

TEST_F(LassoTest, AReleaseWithoutAPressOnTheBoxMovesNothing) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    LassoRect(40, 30, 160, 120);
    img->SelBoxMouseMove(0, 40, 40);
    img->SelBoxMouseUp(MouseButton::Left, 0, 40, 40);
    EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), (Point{60, 50}));
}

TEST_F(LassoTest, ModeChangeEndsTheSelectionWithOneSnapshotAndUndoPutsItBack) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    const LayerBytes original = Layers();
    const int32_t top = UdoTopGet();
    LassoRect(40, 30, 160, 120);
    RememberBox();
    DragBox({5, 5}, 50, 40);
    EXPECT_EQ(UdoTopGet(), top + 1); // the move is recorded at the drop

    UsePen({0x0000FF, 4, PEN_KIND_PEN}); // a tool change
    EXPECT_EQ(UdoTopGet(), top + 1);     // the page is as the drop recorded it
    EXPECT_FALSE(list.Selected);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(img->CanLasso());
    EXPECT_EQ(list.PenE(0).m, kModePen);
    EXPECT_EQ(Px(img->PBitmap, 130, 100), kRedPixel); // back in its colour at the new place
    EXPECT_EQ(Px(img->PBitmap, 80, 60), surface::kNoInk);

    img->BitmapErase(true);
    UdoUndo(list);
    img->PenListPlay(false);
    EXPECT_TRUE(Layers() == original);
}

TEST_F(LassoTest, NewLassoDropsTheOldSelectionWithoutASnapshot) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    const int32_t second = list.Count();
    Stroke({{150, 100}, {180, 130}});
    LassoRect(40, 30, 120, 90);
    ASSERT_TRUE(Selected(0));
    const int32_t top = UdoTopGet();
    LassoRect(140, 90, 190, 140);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(second));
    EXPECT_EQ(UdoTopGet(), top);
    EXPECT_EQ(Px(img->PBitmap, 80, 60), kRedPixel); // the first stroke is back, drawn once
}

TEST_F(LassoTest, CanLassoIsFalseDuringTheLassoDrag) {
    img->SetMMode(kModeLasso, true);
    img->MouseDown(MouseButton::Left, 0, 10, 10);
    EXPECT_FALSE(img->CanLasso());
    img->MouseMove(0, 50, 50);
    EXPECT_NE(BitmapBytes(img->Picture()),
              BitmapBytes(img->Composite())); // the grey path on the screen
    img->MouseUp(MouseButton::Left, 0, 50, 50);
    EXPECT_TRUE(img->CanLasso());
}

TEST_F(LassoTest, ErasingThePageWhileSelectedHidesTheBox) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    LassoRect(40, 30, 160, 120);
    ASSERT_TRUE(BoxShown());
    img->BitmapErase(false);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(img->RgnBitmap);
    EXPECT_TRUE(img->CanLasso());
}

TEST_F(LassoTest, UndoOfTheLastStrokeWhileSelectedHidesTheBox) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    LassoRect(40, 30, 160, 120);
    ASSERT_TRUE(BoxShown());
    img->BitmapErase(true);
    UdoUndo(list); // back to the empty page
    img->PenListPlay(false);
    EXPECT_FALSE(BoxShown());
}

} // namespace

namespace {

TEST_F(LassoTest, MovedStrokesLookAsIfDrawnAtTheirNewPlace) {
    auto draw = [&](int32_t dx, int32_t dy) {
        UsePen({0x0000FF, 6, PEN_KIND_PEN});
        img->MouseDown(MouseButton::Left, 0, 20 + dx, 30 + dy);
        for (int32_t i = 1; i < 5; ++i) img->MouseMove(0, 20 + dx + 15 * i, 30 + dy + (i % 2) * 20);
        img->MouseUp(MouseButton::Left, 0, 80 + dx, 30 + dy);
        UsePen({0x00FF00, 12, PEN_KIND_HIGHLIGHTER});
        Stroke({{120, 100}, {180, 130}});
    };
    draw(20, 40);
    const LayerBytes direct = Layers();

    Make();
    draw(0, 0);
    LassoRect(10, 20, 100, 60);
    RememberBox();
    DragBox({5, 5}, 20, 40);
    img->SetMMode(kModePen, true);
    EXPECT_TRUE(Layers() == direct);
}

} // namespace

namespace {

// A page of its own (a word shown, the whiteboard) ends a selection shown on the page
// before: the box goes, and the strokes stay where the last drop left them, unmarked.
TEST_F(LassoTest, ANewPageEndsTheSelectionShown) {
    struct Case {
        const char* name;
        std::function<void(TPenImage&)> load;
    };
    plat::Bitmap page;
    page.SetSize(kPageW, kPageH);
    page.GetCanvas().brush = {0xFFFFFF, plat::BrushStyle::Solid};
    page.GetCanvas().FillRect({0, 0, kPageW, kPageH});
    const Case cases[] = {
        {"a page loaded", [&](TPenImage& s) { s.BitmapLoad(page, true); }},
        {"the whiteboard loaded", [](TPenImage& s) { s.WBrdLoad(kPageW, kPageH); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        UsePen({0x0000FF, 4, PEN_KIND_PEN});
        Stroke({{60, 50}, {100, 70}});
        LassoRect(40, 30, 160, 120);
        RememberBox();
        DragBox({10, 10}, 30, 40);
        ASSERT_TRUE(BoxShown());
        c.load(*img);
        EXPECT_FALSE(BoxShown());
        EXPECT_FALSE(img->RgnBitmap);
        EXPECT_FALSE(img->Rgnf);
        EXPECT_TRUE(img->CanLasso());
        EXPECT_FALSE(list.Selected);
        EXPECT_FALSE(Selected(0));
        EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), (Point{90, 90}));
        // Shown again, the stroke is in the picture in its colour at the moved place.
        img->PenListPlay(true);
        EXPECT_FALSE(BoxShown());
        EXPECT_EQ(Px(img->PBitmap, 110, 100), kRedPixel);
    }
}

// When the page is fitted to a control of another size (the window resized), the box
// follows the page: it lies over the selected strokes at the new scale, and a drag moves
// them by the box's displacement at that scale.
TEST_F(LassoTest, TheBoxFollowsThePageFittedAgain) {
    struct Case {
        const char* name;
        int32_t cw, ch; // the control's new size
        plat::Rect box; // where the box must lie
        Point moved;    // the stroke's first point after a drag of (10, 10)
    };
    // The stroke (60, 50)-(100, 70)-(130, 60) gives the box (55, 45)-(135, 75) at scale 1.
    const Case cases[] = {
        {"twice the size", 400, 300, {110, 90, 270, 150}, {65, 55}},
        {"half the size", 100, 75, {28, 22, 68, 37}, {80, 70}},
        {"wider: centred at scale 1", 320, 150, {115, 45, 195, 75}, {70, 60}},
        {"taller: centred at scale 1", 200, 250, {55, 95, 135, 125}, {70, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        UsePen({0x0000FF, 4, PEN_KIND_PEN});
        Stroke({{60, 50}, {100, 70}, {130, 60}});
        LassoRect(40, 30, 160, 120);
        ASSERT_EQ(BoxRect(), (plat::Rect{55, 45, 135, 75}));
        img->SetPictureSize(c.cw, c.ch);
        img->BitmapFit();
        ASSERT_TRUE(BoxShown());
        EXPECT_EQ(BoxRect(), c.box);
        EXPECT_EQ(img->RgnBitmap->Width(), c.box.right - c.box.left);
        EXPECT_EQ(img->RgnBitmap->Height(), c.box.bottom - c.box.top);
        // The stroke's middle point, where the page now shows it, is black in the box.
        const Point mid = surface::PictureToScreen({img->px, img->py, img->bai}, {100, 70});
        EXPECT_EQ(Px(img->RgnPBox->Picture(), mid.x - c.box.left, mid.y - c.box.top), 0u);
        RememberBox();
        DragBox({4, 4}, 10, 10);
        EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), c.moved);
    }
}

// A drag under way when the page is fitted again ends there: its release moves nothing.
TEST_F(LassoTest, ADragCutByANewFitMovesNothing) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    LassoRect(40, 30, 160, 120);
    img->SelBoxMouseDown(MouseButton::Left, 0, 5, 5);
    img->SelBoxMouseMove(0, 25, 15);
    img->SetPictureSize(400, 300);
    img->BitmapFit();
    EXPECT_FALSE(img->Rgnf);
    EXPECT_EQ(img->RgnPBox->CursorSlot(), 11);
    EXPECT_EQ(BoxRect(), (plat::Rect{110, 90, 210, 150}));
    img->SelBoxMouseMove(0, 45, 25);
    img->SelBoxMouseUp(MouseButton::Left, 0, 45, 25);
    EXPECT_EQ((Point{list.PenE(1).x, list.PenE(1).y}), (Point{60, 50}));
    EXPECT_EQ(BoxRect(), (plat::Rect{110, 90, 210, 150}));
}

// Undo while a moved selection is shown gives the page as it was just before the last
// move, with every other stroke; redo gives the move back. Each drop is one step.
TEST_F(LassoTest, UndoAndRedoOfMovesOfASelection) {
    auto undo = [&] {
        img->BitmapErase(true);
        UdoUndo(list);
        img->PenListPlay(false);
    };
    auto redo = [&] {
        img->BitmapErase(true);
        UdoRedo(list);
        img->PenListPlay(false);
    };
    auto first = [&] { return Point{list.PenE(1).x, list.PenE(1).y}; };
    struct Case {
        const char* name;
        std::vector<Point> moves; // screen displacements of the box, one drag each
    };
    const Case cases[] = {
        {"one move", {{30, 40}}},
        {"two moves", {{30, 40}, {-20, 10}}},
        {"three moves", {{10, 0}, {0, 10}, {20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        UsePen({0x0000FF, 4, PEN_KIND_PEN});
        Stroke({{60, 50}, {100, 70}});
        const int32_t other = list.Count();
        Stroke({{150, 110}, {180, 130}}); // the last stroke drawn, outside the lasso
        const int32_t count = list.Count();
        LassoRect(40, 30, 120, 90);
        std::vector<Point> places{first()};
        for (const Point& m : c.moves) {
            RememberBox();
            DragBox({5, 5}, m.x, m.y);
            places.push_back(first());
        }
        for (size_t k = 1; k < places.size(); ++k) ASSERT_NE(places[k], places[k - 1]);
        // Back through every move, one at a time, the other stroke staying.
        for (size_t k = places.size() - 1; k > 0; --k) {
            undo();
            EXPECT_EQ(first(), places[k - 1]) << "undo " << places.size() - k;
            EXPECT_EQ(list.Count(), count);
            EXPECT_EQ(list.PenE(other).x, PE_DN);
            EXPECT_FALSE(list.Selected);
            EXPECT_FALSE(BoxShown());
            EXPECT_EQ(Px(img->PBitmap, places[k - 1].x + 20, places[k - 1].y + 10), kRedPixel);
            EXPECT_EQ(Px(img->PBitmap, 165, 120), kRedPixel);
        }
        // Forward through them again.
        for (size_t k = 1; k < places.size(); ++k) {
            redo();
            EXPECT_EQ(first(), places[k]) << "redo " << k;
            EXPECT_EQ(list.Count(), count);
        }
        EXPECT_FALSE(RedoEnabled);
        // One more undo than there were moves takes the last stroke drawn away.
        for (size_t k = 0; k < places.size(); ++k) undo();
        EXPECT_EQ(list.Count(), other);
        EXPECT_EQ(first(), places.front());
    }
}

// A drop where the box was (a press and release without a move) records nothing: the
// first undo after it takes the last stroke away, as without the selection.
TEST_F(LassoTest, ADropInPlaceRecordsNothing) {
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Stroke({{60, 50}, {100, 70}});
    const int32_t top = UdoTopGet();
    LassoRect(40, 30, 160, 120);
    RememberBox();
    DragBox({5, 5}, 0, 0);
    EXPECT_EQ(UdoTopGet(), top);
    img->SetMMode(kModePen, true); // ending it there records nothing either
    EXPECT_EQ(UdoTopGet(), top);
}

} // namespace
