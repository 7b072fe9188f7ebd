// Shape gestures of the surface: what a press with modifier keys records and draws, the
// outline preview on the screen image, and the stroke numbers of shapes.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"
#include "surface/PointerRules.h"
#include "surface/ShapeGeometry.h"

using namespace surfacetest;
using plat::MouseButton;
using plat::Point;
using plat::ShiftState;

namespace {

constexpr ShiftState kCtrl = plat::ssCtrl;
constexpr ShiftState kCtrlShift = plat::ssCtrl | plat::ssShift;
constexpr ShiftState kCtrlAlt = plat::ssCtrl | plat::ssAlt;
constexpr ShiftState kAlt = plat::ssAlt;
constexpr uint32_t kRedPixel = plat::ColorToPixel32(0x0000FF);

class ShapeTest : public SurfaceTest {
protected:
    // A drag with the same modifiers held from the press to the release.
    void Drag(ShiftState shift, std::initializer_list<Point> points) {
        Stroke(points, MouseButton::Left, shift);
    }

    std::vector<Point> PointsOf(const std::vector<TPenE>& elements) const {
        std::vector<Point> out;
        for (const TPenE& e : elements)
            if (PenEIsPoint(e.x)) out.push_back({e.x, e.y});
        return out;
    }

    bool ScreenShowsComposite() const {
        return BitmapBytes(img->Picture()) == BitmapBytes(img->Composite());
    }
};

TEST_F(ShapeTest, CtrlPressWithoutMovementIsADot) {
    const int32_t undoTop = UdoTopGet();
    Drag(kCtrl, {{60, 40}});
    const std::vector<TPenE> e = Elements();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].x, PE_DN);
    EXPECT_EQ((Point{e[1].x, e[1].y}), (Point{60, 40}));
    EXPECT_EQ(e[1].p, 0);
    EXPECT_EQ((Point{e[2].x, e[2].y}), (Point{60, 40}));
    EXPECT_EQ(e[2].p, PressureFull);
    EXPECT_EQ(e[3].x, PE_UP);
    EXPECT_EQ(Px(img->PBitmap, 60, 40), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 62, 40), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 66, 40), surface::kNoInk);
    EXPECT_TRUE(ScreenShowsComposite());
    EXPECT_EQ(UdoTopGet(), undoTop + 1);
    EXPECT_FALSE(plat::PointerHidden());
}

TEST_F(ShapeTest, LineLeavesOnlyTheStraightSegmentWhateverThePath) {
    Drag(kCtrl, {{20, 20}, {100, 130}, {190, 10}, {150, 60}, {120, 100}});
    const std::vector<Point> points = PointsOf(Elements());
    EXPECT_EQ(points, (std::vector<Point>{{20, 20}, {120, 100}}));
    EXPECT_EQ(Px(img->PBitmap, 70, 60), kRedPixel);         // on the segment
    EXPECT_EQ(Px(img->PBitmap, 100, 130), surface::kNoInk); // the detour left nothing
    EXPECT_EQ(Px(img->PBitmap, 190, 10), surface::kNoInk);
    EXPECT_TRUE(ScreenShowsComposite());
}

TEST_F(ShapeTest, PointCountsOfTheShapes) {
    struct Case {
        const char* name;
        ShiftState shift;
        std::vector<Point> drag;
        size_t points; // including the header's own point
    };
    const Case cases[] = {
        {"circle", kCtrlAlt, {{100, 75}, {120, 80}, {130, 75}}, 1 + 361},
        {"circle of radius 0", kCtrlAlt, {{100, 75}}, 1 + 361},
        {"ellipse", kAlt, {{40, 30}, {90, 60}, {160, 120}}, 1 + 360},
        {"ellipse without movement", kAlt, {{40, 30}}, 1 + 360},
        {"rectangle", kCtrlShift, {{30, 20}, {170, 130}}, 13},
        {"rectangle with Alt held too", kCtrlShift | plat::ssAlt, {{30, 20}, {170, 130}}, 13},
        {"line", kCtrl, {{30, 20}, {170, 130}}, 2},
    };
    for (const Case& c : cases) {
        Make();
        img->MouseDown(MouseButton::Left, c.shift, c.drag.front().x, c.drag.front().y);
        for (size_t i = 1; i < c.drag.size(); ++i)
            img->MouseMove(c.shift, c.drag[i].x, c.drag[i].y);
        img->MouseUp(MouseButton::Left, c.shift, c.drag.back().x, c.drag.back().y);
        const std::vector<TPenE> e = Elements();
        ASSERT_FALSE(e.empty()) << c.name;
        EXPECT_EQ(e.front().x, PE_DN) << c.name;
        EXPECT_EQ(e.back().x, PE_UP) << c.name;
        EXPECT_EQ(PointsOf(e).size(), c.points) << c.name;
        EXPECT_EQ(CountKind(PE_DN), 1) << c.name;
        EXPECT_TRUE(ScreenShowsComposite()) << c.name; // no preview pixel left
        EXPECT_EQ(img->MouseF, 0) << c.name;
    }
}

TEST_F(ShapeTest, RectangleRecordsItsCornersThreeTimes) {
    Drag(kCtrlShift, {{30, 20}, {100, 100}, {170, 130}});
    const std::vector<TPenE> e = Elements();
    ASSERT_EQ(e.size(), 15u);
    EXPECT_EQ(e[1].p, 0);
    for (size_t i = 2; i < 14; ++i) EXPECT_EQ(e[i].p, PressureFull) << i;
    const std::vector<Point> expected = {{30, 20},   {30, 20},   {170, 20},  {170, 20}, {170, 20},
                                         {170, 130}, {170, 130}, {170, 130}, {30, 130}, {30, 130},
                                         {30, 130},  {30, 20},   {30, 20}};
    EXPECT_EQ(PointsOf(e), expected);
    EXPECT_EQ(e[14].x, PE_UP);
    // Four edges, an empty inside.
    EXPECT_EQ(Px(img->PBitmap, 100, 20), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 170, 75), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 100, 130), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 30, 75), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 100, 75), surface::kNoInk);
}

TEST_F(ShapeTest, CircleIsCentredOnThePressAndEndsWithThePlainPenUp) {
    UseStrokeOrderPen(); // even the stroke-order pen: no numbered pen-up for a circle
    Drag(kCtrlAlt, {{100, 75}, {110, 75}, {140, 75}});
    const std::vector<TPenE> e = Elements();
    EXPECT_EQ(e.back().x, PE_UP);
    EXPECT_EQ(PointsOf(e), surface::ArcPoints({100, 75}, {140, 75}, {140, 75}));
    EXPECT_NE(Px(img->PBitmap, 100, 35), surface::kNoInk);
    EXPECT_EQ(Px(img->PBitmap, 100, 75), surface::kNoInk); // the centre stays clear
}

TEST_F(ShapeTest, LettingGoOfAltTurnsTheCircleIntoAnArc) {
    img->MouseDown(MouseButton::Left, kCtrlAlt, 100, 75);
    img->MouseMove(kCtrlAlt, 120, 60);
    EXPECT_EQ(img->MouseF, surface::kGestureCircle);
    // The move on which Alt is let go fixes the radius point (30 east); from then on the
    // pointer moves the arc's end.
    img->MouseMove(kCtrl, 130, 75);
    EXPECT_EQ(img->MouseF, surface::kGestureArc);
    img->MouseMove(kCtrl, 100, 20);    // north
    img->MouseMove(kCtrlAlt, 100, 10); // holding Alt again changes nothing now
    EXPECT_EQ(img->MouseF, surface::kGestureArc);
    img->MouseUp(MouseButton::Left, kCtrl, 100, 10);
    const std::vector<Point> points = PointsOf(Elements());
    ASSERT_EQ(points.size(), 1u + 90u);
    EXPECT_EQ(points.front(), (Point{130, 75}));
    EXPECT_EQ(points.back(), (Point{100, 45}));
    EXPECT_NE(Px(img->PBitmap, 121, 54), surface::kNoInk); // 45 degrees, on the arc
    EXPECT_EQ(Px(img->PBitmap, 79, 96), surface::kNoInk);  // 225 degrees, not drawn
    EXPECT_TRUE(ScreenShowsComposite());
}

TEST_F(ShapeTest, ShiftDuringTheEllipseDragMakesACircle) {
    img->MouseDown(MouseButton::Left, kAlt, 40, 30);
    img->MouseMove(kAlt | plat::ssShift, 160, 90); // the box becomes 60 x 60
    img->MouseUp(MouseButton::Left, kAlt | plat::ssShift, 160, 90);
    const std::vector<Point> points = PointsOf(Elements());
    EXPECT_EQ(points, surface::EllipsePoints({40, 30}, {100, 90}));
}

TEST_F(ShapeTest, PreviewFollowsThePointerOnTheScreenOnly) {
    const struct {
        const char* name;
        ShiftState press, shift;
        int32_t recordedAtPress;
    } cases[] = {{"line", kCtrl, kCtrl, 2},
                 {"rectangle", kCtrlShift, kCtrlShift, 2},
                 {"circle", kCtrlAlt, kCtrlAlt, 0},
                 {"arc", kCtrlAlt, kCtrl, 0},
                 {"ellipse", kAlt, kAlt, 0}};
    for (const auto& c : cases) {
        Make();
        const LayerBytes before = Layers();
        const std::vector<uint8_t> screen = BitmapBytes(img->Picture());
        img->MouseDown(MouseButton::Left, c.press, 50, 50);
        img->MouseMove(c.press, 90, 80);
        img->MouseMove(c.shift, 120, 40);
        const std::vector<uint8_t> first = BitmapBytes(img->Picture());
        EXPECT_NE(first, screen) << c.name; // an outline is shown
        img->MouseMove(c.shift, 70, 110);
        EXPECT_NE(BitmapBytes(img->Picture()), first) << c.name; // and it moved
        EXPECT_TRUE(Layers() == before) << c.name;               // nothing inked yet
        EXPECT_EQ(list.Count(), c.recordedAtPress) << c.name;
        img->MouseUp(MouseButton::Left, c.shift, 70, 110);
        EXPECT_FALSE(Layers() == before) << c.name;
        EXPECT_TRUE(ScreenShowsComposite()) << c.name;
    }
}

TEST_F(ShapeTest, ShortRainbowLineRecordsNothingBeyondThePress) {
    UsePen({RAINBOW, 4, PEN_KIND_PEN});
    struct Case {
        Point end;
        size_t points;
    };
    // A new colour every 10 pixels: Rnd(length / 10) pieces, halves to even.
    const Case cases[] = {
        {{104, 50}, 1}, {{100, 54}, 1}, {{105, 50}, 1}, {{115, 50}, 1 + 2}, {{140, 50}, 1 + 4}};
    for (const Case& c : cases) {
        list.Clear();
        Drag(kCtrl, {{100, 50}, c.end});
        const std::vector<Point> points = PointsOf(Elements());
        EXPECT_EQ(points.size(), c.points) << c.end.x << "," << c.end.y;
        EXPECT_EQ(points.back(), (c.points == 1 ? Point{100, 50} : c.end));
        EXPECT_EQ(Elements().back().x, PE_UP);
    }
}

TEST_F(ShapeTest, ShapesWithTheSmoothingPenAreRecordedAsPlainStrokes) {
    PenRevise = 1;
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    ASSERT_EQ(img->Pentype, 1);
    for (const ShiftState shift : {kCtrl, kCtrlShift, kCtrlAlt, kAlt}) {
        list.Clear();
        Drag(shift, {{40, 40}, {80, 90}});
        EXPECT_EQ(list.PenE(0).x, PE_DN) << shift;
        EXPECT_EQ(list.PenE(0).t, 0) << shift;
    }
    Stroke({{10, 10}, {20, 20}});
    EXPECT_EQ(list.PenE(list.Count() - 4).t, 1); // freehand strokes stay smoothed
}

TEST_F(ShapeTest, RightPressDuringAShapeFinishesItThenErases) {
    for (const ShiftState shift : {kCtrl, kCtrlShift, kCtrlAlt, kAlt}) {
        Make();
        img->MouseDown(MouseButton::Left, shift, 60, 60);
        img->MouseMove(shift, 120, 100);
        img->MouseDown(MouseButton::Right, shift | plat::ssLeft | plat::ssRight, 120, 100);
        EXPECT_EQ(img->MouseF, surface::kGestureEraser) << shift;
        img->MouseMove(plat::ssRight, 130, 110);
        img->MouseUp(MouseButton::Right, 0, 130, 110);
        img->MouseUp(MouseButton::Left, 0, 130, 110);
        // The shape and the eraser stroke, each complete.
        EXPECT_EQ(CountKind(PE_DN), 2) << shift;
        EXPECT_EQ(CountKind(PE_UP), 2) << shift;
        EXPECT_TRUE(ScreenShowsComposite()) << shift;
        EXPECT_FALSE(plat::PointerHidden());
    }
}

// A stroke of the stroke-order pen takes the next number when it shows it: freehand
// strokes and straight lines. Rectangles, circles, arcs and ellipses get no disc and take
// no number, so the stroke after them is numbered on from the last line. A replayed page
// gives every stroke the number it had live.
TEST_F(ShapeTest, OnlyStrokesThatShowANumberTakeOne) {
    UseStrokeOrderPen();
    struct Press {
        ShiftState shift;
        bool numbered;
    } presses[] = {{0, true},
                   {kCtrl, true},
                   {kCtrlShift, false},
                   {kAlt, false},
                   {kCtrlAlt, false},
                   {kAlt | plat::ssShift, false},
                   {kCtrlShift | plat::ssAlt, false}};
    for (const Press& p : presses) EXPECT_EQ(img->PressNumbered(p.shift), p.numbered) << p.shift;
    std::vector<int32_t> live;
    img->SetOnPenUp([&](MouseButton, ShiftState, int32_t, int32_t) { live.push_back(PenCounter); });
    Stroke({{20, 20}, {30, 40}});
    Drag(kCtrl, {{40, 20}, {60, 50}});
    Drag(kCtrlShift, {{70, 20}, {90, 50}});
    Drag(kCtrlAlt, {{120, 40}, {130, 40}});
    Drag(kAlt, {{150, 20}, {190, 50}});
    img->MouseDown(MouseButton::Left, kCtrlAlt, 60, 100); // a circle that becomes an arc
    img->MouseMove(kCtrlAlt, 80, 100);
    img->MouseMove(kCtrl, 60, 80);
    img->MouseUp(MouseButton::Left, kCtrl, 60, 80);
    Drag(kAlt | plat::ssShift, {{100, 100}, {130, 120}});
    Stroke({{150, 100}, {180, 140}});
    img->SetOnPenUp(nullptr);
    EXPECT_EQ(live, (std::vector<int32_t>{1, 2, 2, 2, 2, 2, 2, 3}));
    ASSERT_FALSE(img->OrderDiscs.empty());
    EXPECT_EQ(img->OrderDiscs.back().number, 3);

    // Replay numbers the same strokes: the same last number, the same picture.
    const LayerBytes drawn = Layers();
    img->ClearLayers();
    img->PenListPlay(false);
    EXPECT_EQ(PenCounter, 3);
    EXPECT_EQ(CountKind(PE_DN), 8);
    EXPECT_EQ(img->OrderDiscs.back().number, 3);
    EXPECT_TRUE(Layers() == drawn);
}

// The smoothed rainbow pen shares the per-stroke colour but not the numbered pen-up: its
// freehand strokes go on to the next colour, its shapes (a line too) keep the colour.
TEST_F(ShapeTest, ShapesOfTheSmoothedRainbowPenKeepTheCounter) {
    PenRevise = 1;
    UsePen({RAINBOW, 6, PEN_KIND_PEN});
    ASSERT_EQ(img->PenColor, FUDE_COLOR);
    EXPECT_TRUE(img->PressNumbered(0));
    EXPECT_FALSE(img->PressNumbered(kCtrl));
    PenCounter = 4;
    Drag(kCtrl, {{20, 20}, {180, 20}});
    Drag(kCtrlShift, {{20, 40}, {180, 60}});
    EXPECT_EQ(PenCounter, 4);
    Stroke({{20, 100}, {100, 120}, {180, 100}});
    EXPECT_EQ(PenCounter, 5);
    PenRevise = 0;
}

TEST_F(ShapeTest, StrokeOrderLineGetsItsDiscsAtOnce) {
    UseStrokeOrderPen();
    EndNumber = true;
    Drag(kCtrl, {{40, 40}, {160, 110}});
    EXPECT_EQ(Elements().back().x, PE_UP_ORDER);
    EXPECT_GT(CountWhere(img->PBitmap, 0x00EEEEEE, true), 0); // the light start disc
    EXPECT_TRUE(ScreenShowsComposite());
}

} // namespace
