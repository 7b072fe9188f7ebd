// Shape gestures of the surface: what a press with modifier keys records and draws, the
// outline preview on the screen image, and the stroke numbers of shapes.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"
#include "surface/PointerRules.h"
#include "surface/ShapeGeometry.h"

#include <functional>
#include <string>
#include <tuple>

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

    // Empty when every point of the list lies in a stroke (a header, points, a pen-up);
    // otherwise what is wrong first.
    static std::string StrokeFault(const std::vector<TPenE>& elements) {
        bool open = false;
        for (size_t i = 0; i < elements.size(); ++i) {
            const int32_t kind = elements[i].x;
            const std::string at = " at element " + std::to_string(i);
            if (kind == PE_DN) {
                if (open) return "a header inside a stroke" + at;
                open = true;
            } else if (kind == PE_UP || kind == PE_UP_ORDER) {
                if (!open) return "a pen-up without a header" + at;
                open = false;
            } else if (PenEIsPoint(kind) && !open) {
                return "a point without a header" + at;
            }
        }
        return open ? "a stroke without a pen-up" : "";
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
    InkApply();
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

    // Shapes chosen on the tool bar follow the same rule as the keys that make them.
    const struct Chosen {
        uint8_t gesture;
        bool numbered;
    } chosen[] = {{surface::kGestureLine, true},
                  {surface::kGestureRect, false},
                  {surface::kGestureCircle, false},
                  {surface::kGestureEllipse, false}};
    for (const Chosen& c : chosen) {
        img->ShapeChoose(c.gesture);
        EXPECT_EQ(img->PressNumbered(0), c.numbered) << int(c.gesture);
        const int32_t before = PenCounter;
        Drag(0, {{20, 150}, {60, 180}});
        EXPECT_EQ(PenCounter, before + (c.numbered ? 1 : 0)) << int(c.gesture);
    }
    img->ShapeChoose(surface::kGesturePen);
}

// The smoothed rainbow pen shares the per-stroke colour but not the numbered pen-up: its
// freehand strokes go on to the next colour, its shapes (a line too) keep the colour.
TEST_F(ShapeTest, ShapesOfTheSmoothedRainbowPenKeepTheCounter) {
    PenRevise = 1;
    InkApply();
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
    InkApply();
}

TEST_F(ShapeTest, StrokeOrderLineGetsItsDiscsAtOnce) {
    UseStrokeOrderPen();
    EndNumber = true;
    InkApply();
    Drag(kCtrl, {{40, 40}, {160, 110}});
    EXPECT_EQ(Elements().back().x, PE_UP_ORDER);
    EXPECT_GT(CountWhere(img->PBitmap, 0x00EEEEEE, true), 0); // the light start disc
    EXPECT_TRUE(ScreenShowsComposite());
}

} // namespace

// A command that changes the pen or the list while a shape is dragged finishes the shape
// first, with the pen it started with: its header, its ink and its pen-up agree, nothing
// of it is left outside a stroke, and no outline or hidden pointer stays behind.
TEST_F(ShapeTest, ACommandDuringADragFinishesTheShapeWithItsOwnPen) {
    TPenList other;
    struct Command {
        const char* name;
        std::function<void()> run;
        bool keepsShape; // the finished shape stays in the list on show
    };
    const Command commands[] = {
        {"another pen",
         [&] {
             UsePen({0x00FF00, 12, PEN_KIND_HIGHLIGHTER});
         },
         true},
        {"the stroke-order pen", [&] { UseStrokeOrderPen(); }, true},
        {"the eraser", [&] { img->SetMMode(kModeEraser, true); }, true},
        {"erase-all",
         [&] {
             img->BitmapErase(false);
             img->BitmapDispAll();
         },
         false},
        {"another page",
         [&] {
             const std::unique_ptr<TPenImage> blank = MakeWhiteSurface();
             img->BitmapLoad(blank->BBitmap, true);
             img->PenList = &other;
             img->PenListPlay(true);
         },
         false},
    };
    const struct {
        const char* name;
        ShiftState shift;
    } shapes[] = {
        {"line", kCtrl}, {"rectangle", kCtrlShift}, {"circle", kCtrlAlt}, {"ellipse", kAlt}};
    for (const Command& command : commands) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(command.name) + ", " + shape.name);
            Make();
            other.Clear();
            UseStrokeOrderPen();
            int32_t count = 0;
            img->SetOnPenDown([&](MouseButton, ShiftState, int32_t, int32_t) {
                if (img->PenColor == FUDE_COLOR && img->MMode == kModePen)
                    img->PenOrderAdd(count++);
            });
            img->MouseDown(MouseButton::Left, shape.shift, 60, 50);
            img->MouseMove(shape.shift, 100, 80);
            const std::vector<TPenE> before = Elements();
            command.run();
            const std::vector<TPenE> after = Elements();
            img->MouseMove(shape.shift, 150, 120);
            img->MouseUp(MouseButton::Left, shape.shift, 150, 120);
            img->SetOnPenDown(nullptr);

            EXPECT_EQ(StrokeFault(Elements()), "");
            EXPECT_EQ(StrokeFault(other.Elements()), "");
            EXPECT_EQ(Elements().size(), after.size()); // the release adds nothing
            EXPECT_EQ(img->MouseF, surface::kGestureNone);
            EXPECT_FALSE(plat::PointerHidden());
            EXPECT_TRUE(ScreenShowsComposite()); // no outline left on the screen
            if (!command.keepsShape) continue;
            // The shape as the stroke-order pen drew it: its header, its numbered pen-up
            // for a line, its discs.
            ASSERT_GT(after.size(), before.size());
            int32_t header = -1; // the shape's: the last one
            for (size_t i = 0; i < after.size(); ++i)
                if (after[i].x == PE_DN) header = static_cast<int32_t>(i);
            ASSERT_GE(header, 0);
            EXPECT_EQ(after[static_cast<size_t>(header)].c, FUDE_COLOR);
            if (shape.shift == kCtrl) {
                size_t up = static_cast<size_t>(header);
                while (up < after.size() && after[up].x != PE_UP && after[up].x != PE_UP_ORDER)
                    ++up;
                ASSERT_LT(up, after.size());
                EXPECT_EQ(after[up].x, PE_UP_ORDER);
                EXPECT_FALSE(img->OrderDiscs.empty());
            }
            // Live ink equals the replay of the list.
            const LayerBytes live = Layers();
            img->ClearLayers();
            img->PenListPlay(false);
            EXPECT_TRUE(Layers() == live);
        }
    }
}

// A shape chosen on the tool bar: a press without modifier keys draws it exactly as its
// modifier gesture does: the same outline on the screen during the drag, the same ink and
// the same recorded points. A chosen circle stays a circle with no key held.
TEST_F(ShapeTest, AChosenShapeDrawsAsItsModifierGesture) {
    const struct {
        const char* name;
        uint8_t chosen;
        ShiftState keys;
    } shapes[] = {{"line", surface::kGestureLine, kCtrl},
                  {"rectangle", surface::kGestureRect, kCtrlShift},
                  {"circle", surface::kGestureCircle, kCtrlAlt},
                  {"ellipse", surface::kGestureEllipse, kAlt}};
    const TPenType pens[] = {{0x0000FF, 4, PEN_KIND_PEN}, {RAINBOW, 6, PEN_KIND_HIGHLIGHTER}};
    for (const auto& shape : shapes) {
        for (const TPenType& pen : pens) {
            SCOPED_TRACE(shape.name + std::string(pen.PenColor == RAINBOW ? ", rainbow" : ""));
            // held: the keys held during the drag; chosen: the shape chosen beforehand.
            const auto drag = [&](ShiftState held, uint8_t chosen) {
                Make();
                PenCounter = 0; // the rainbow's colours run from the same start
                UsePen(pen);
                img->ShapeChoose(chosen);
                img->MouseDown(MouseButton::Left, held, 100, 75);
                img->MouseMove(held, 130, 90);
                img->MouseMove(held, 150, 110);
                const std::vector<uint8_t> outline = BitmapBytes(img->Picture());
                EXPECT_FALSE(ScreenShowsComposite()); // an outline is shown
                const uint8_t gesture = img->MouseF;
                img->MouseUp(MouseButton::Left, held, 150, 110);
                return std::tuple(outline, gesture, Elements(), Layers());
            };
            const auto [keyOutline, keyGesture, keyElements, keyLayers] =
                drag(shape.keys, surface::kGesturePen);
            const auto [outline, gesture, elements, layers] = drag(0, shape.chosen);
            EXPECT_EQ(gesture, shape.chosen);
            EXPECT_EQ(gesture, keyGesture);
            EXPECT_TRUE(outline == keyOutline);
            ASSERT_EQ(elements.size(), keyElements.size());
            for (size_t i = 0; i < elements.size(); ++i) {
                EXPECT_EQ(elements[i].x, keyElements[i].x) << i;
                EXPECT_EQ(elements[i].y, keyElements[i].y) << i;
                EXPECT_EQ(elements[i].p, keyElements[i].p) << i;
            }
            EXPECT_TRUE(layers == keyLayers);
            EXPECT_EQ(img->ShapeChosen(), shape.chosen); // the choice stays for the next press
        }
    }
}

TEST_F(ShapeTest, FreehandIsChosenFirstAndModifierGesturesStayAsTheyWere) {
    EXPECT_EQ(img->ShapeChosen(), surface::kGesturePen);
    Stroke({{20, 20}, {60, 40}, {30, 90}});
    EXPECT_EQ(PointsOf(Elements()).size(), 3u); // freehand: every point

    // With an ellipse chosen, Ctrl still draws a line and Ctrl+Alt a circle that lets go
    // of Alt into an arc; the chosen ellipse comes back at the next plain press.
    img->ShapeChoose(surface::kGestureEllipse);
    list.Clear();
    Drag(kCtrl, {{20, 20}, {100, 60}});
    EXPECT_EQ(PointsOf(Elements()), (std::vector<Point>{{20, 20}, {100, 60}}));
    img->MouseDown(MouseButton::Left, kCtrlAlt, 100, 75);
    img->MouseMove(kCtrlAlt, 140, 75);
    img->MouseMove(kCtrl, 100, 40);
    EXPECT_EQ(img->MouseF, surface::kGestureArc);
    img->MouseUp(MouseButton::Left, kCtrl, 100, 40);
    img->MouseDown(MouseButton::Left, 0, 30, 30);
    EXPECT_EQ(img->MouseF, surface::kGestureEllipse);
    img->MouseUp(MouseButton::Left, 0, 60, 60);

    // Freehand again, and a choice that is no shape draws freehand.
    for (const uint8_t choice : {surface::kGesturePen, surface::kGestureArc, uint8_t{77}}) {
        img->ShapeChoose(choice);
        EXPECT_EQ(img->ShapeChosen(), surface::kGesturePen) << int(choice);
        img->MouseDown(MouseButton::Left, 0, 30, 30);
        EXPECT_EQ(img->MouseF, surface::kGesturePen);
        img->MouseUp(MouseButton::Left, 0, 30, 30);
    }

    // The eraser and the lasso go on as before with a shape chosen.
    img->ShapeChoose(surface::kGestureRect);
    img->SetMMode(kModeEraser, true);
    img->MouseDown(MouseButton::Left, 0, 30, 30);
    EXPECT_EQ(img->MouseF, surface::kGestureEraser);
    img->MouseUp(MouseButton::Left, 0, 30, 30);
    img->SetMMode(kModeLasso, true);
    img->MouseDown(MouseButton::Left, 0, 30, 30);
    EXPECT_EQ(img->MouseF, surface::kGestureLasso);
    img->MouseUp(MouseButton::Left, 0, 30, 30);
}
