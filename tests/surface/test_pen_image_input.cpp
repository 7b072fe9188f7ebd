// Pointer input of the drawing surface: gestures, recording, pressure, right-button
// erasing, modes and cursors.

#include "SurfaceFixture.h"
#include "platform/raster/Color.h"
#include "surface/PointerRules.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <cmath>
#include <utility>

using namespace surfacetest;
using plat::MouseButton;
using plat::Point;

namespace {

// The pixel value that pen colour 0x0000FF takes in the colour layer; the default pen's ink is
// compared against it throughout.
constexpr uint32_t kRedPixel = plat::ColorToPixel32(0x0000FF);

// A press and release with no move in between still makes a whole stroke: a header, the single
// point and a pen-up, one undo step, and the pointer hidden only while the pen is down.
TEST_F(SurfaceTest, PressWithoutMovementLeavesADotAndRecordsOnePoint) {
    const int32_t undoTop = UdoTopGet();
    img->MouseDown(MouseButton::Left, 0, 50, 40);
    EXPECT_TRUE(img->IsPenDown());
    EXPECT_TRUE(plat::PointerHidden());
    img->MouseUp(MouseButton::Left, 0, 50, 40);
    EXPECT_FALSE(img->IsPenDown());
    EXPECT_FALSE(plat::PointerHidden());

    const std::vector<TPenE> e = Elements();
    // Header, one point, pen-up; the header carries the pen: colour c, mode m 2, width w 4, alpha
    // a 255 and t 0.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].x, PE_DN);
    EXPECT_EQ(e[0].c, 0x0000FF);
    EXPECT_EQ(e[0].t, 0);
    EXPECT_EQ(e[0].m, 2);
    EXPECT_EQ(e[0].w, 4);
    EXPECT_EQ(e[0].a, 255);
    EXPECT_EQ(e[1].x, 50);
    EXPECT_EQ(e[1].y, 40);
    // The first point of a stroke always records pressure 0; later points carry a pressure derived
    // from the movement.
    EXPECT_EQ(e[1].p, 0);
    EXPECT_EQ(e[2].x, PE_UP);

    // A round dot of the pen's width in the colour layer, shown in the composite.
    EXPECT_EQ(Px(img->PBitmap, 50, 40), kRedPixel);
    // A width-4 dot reaches 2 pixels from its centre but not 6.
    EXPECT_EQ(Px(img->PBitmap, 52, 40), kRedPixel);
    EXPECT_EQ(Px(img->PBitmap, 56, 40), surface::kNoInk);
    // The coverage layer is addressed at twice the picture's coordinates: picture (50, 40) is
    // sampled at (101, 81).
    EXPECT_EQ(Cov(img->ABitmap, 101, 81), 255);
    EXPECT_EQ(Px(img->Composite(), 50, 40), plat::ColorToPixel32(0x0000FE)); // 255 * 255 / 256
    EXPECT_EQ(Px(img->Picture(), 50, 40), Px(img->Composite(), 50, 40));     // refreshed on screen
    // Each finished stroke pushes exactly one undo entry.
    EXPECT_EQ(UdoTopGet(), undoTop + 1);
}

// px and py are subtracted from each mouse position before it is recorded: (70, 50) with px 20 and
// py -10 becomes (50, 60).
TEST_F(SurfaceTest, PointsAreConvertedToPictureCoordinates) {
    img->px = 20;
    img->py = -10;
    Stroke({{70, 50}, {90, 60}});
    const std::vector<TPenE> e = Elements();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ((Point{e[1].x, e[1].y}), (Point{50, 60}));
    EXPECT_EQ((Point{e[2].x, e[2].y}), (Point{70, 70}));
}

// Only the points are collected here, skipping the header and pen-up elements.
TEST_F(SurfaceTest, MovesRecordTheSpeedPressure) {
    Stroke({{10, 10}, {10, 10}, {12, 10}, {12, 11}, {40, 11}, {70, 11}, {100, 11}});
    std::vector<int32_t> pressures;
    for (const TPenE& e : Elements())
        if (PenEIsPoint(e.x)) pressures.push_back(e.p);
    // After the first point's 0, each value differs from the one before by 50: the 2-pixel move
    // raises it to 1024, and the 0-pixel, 1-pixel and the three long moves each lower it by 50.
    EXPECT_EQ(pressures, (std::vector<int32_t>{0, 974, 1024, 974, 924, 874, 824}));
}

// With pen pressure on, one point alone draws nothing; a second point is needed before any ink
// appears, yet the header is recorded regardless.
TEST_F(SurfaceTest, WithPenPressureTheFirstPointDrawsNothing) {
    PenPressure = true;
    InkApply();
    Stroke({{60, 60}});
    EXPECT_EQ(CountWhere(img->PBitmap, surface::kNoInk, false), 0);
    EXPECT_EQ(CountKind(PE_DN), 1); // still recorded
    Stroke({{60, 60}, {61, 60}});
    EXPECT_GT(CountWhere(img->PBitmap, surface::kNoInk, false), 0);
}

// A left press while a left gesture is already under way starts no new stroke; its position is
// neither recorded nor inked, and the later moves continue the first stroke.
TEST_F(SurfaceTest, SecondLeftPressDuringAGestureIsIgnored) {
    img->MouseDown(MouseButton::Left, 0, 20, 20);
    img->MouseMove(0, 30, 20);
    img->MouseDown(MouseButton::Left, 0, 100, 100);
    img->MouseMove(0, 40, 20);
    img->MouseUp(MouseButton::Left, 0, 40, 20);
    EXPECT_EQ(CountKind(PE_DN), 1);
    EXPECT_EQ(CountKind(PE_UP), 1);
    EXPECT_EQ(list.Count(), 5); // header, three points, pen-up
    EXPECT_EQ(Px(img->PBitmap, 100, 100), surface::kNoInk);
}

// A right-button press in pen mode switches to the eraser (mode 3, alpha 0, width taken from
// EraseDefault) for that stroke only, then puts back the pen described by CrPen.
TEST_F(SurfaceTest, RightButtonInPenModeErasesWithTheEraserWidthThenRestoresThePen) {
    EraseDefault = 1; // width 12
    UseStrokeOrderPen();
    CrPen = {0x00FF00, 8, PEN_KIND_HIGHLIGHTER}; // the current pen record
    Stroke({{20, 75}, {180, 75}});
    ASSERT_NE(Px(img->PBitmap, 100, 75), surface::kNoInk);
    const int32_t before = list.Count();

    // The eraser runs vertically from (100, 20) to (100, 130), crossing the horizontal line at x
    // 100 only.
    img->MouseDown(MouseButton::Right, plat::ssRight, 100, 20);
    EXPECT_EQ(img->MMode, 3);
    EXPECT_EQ(img->PenWidth, 12);
    EXPECT_EQ(img->PenAlpha, 0);
    EXPECT_TRUE(img->IsPenDown());
    // Unlike a pen stroke, an eraser stroke leaves the pointer visible, showing cursor slot 10.
    EXPECT_FALSE(plat::PointerHidden());
    EXPECT_EQ(img->CursorSlot(), 10);
    img->MouseMove(plat::ssRight, 100, 130);
    img->MouseUp(MouseButton::Right, 0, 100, 130);

    const std::vector<TPenE> e = Elements();
    // Header, the press point, one move and the pen-up.
    ASSERT_EQ(static_cast<int32_t>(e.size()), before + 4);
    EXPECT_EQ(e[before].x, PE_DN);
    EXPECT_EQ(e[before].m, 3);
    EXPECT_EQ(e[before].w, 12);
    EXPECT_EQ(e[before].a, 0);
    EXPECT_EQ(e[before].t, 0);
    EXPECT_EQ(e.back().x, PE_UP); // not the numbered pen-up

    // The eraser cleared the ink across its path; the background shows again.
    EXPECT_EQ(Px(img->PBitmap, 100, 75), surface::kNoInk);
    // Picture (100, 75) is coverage (201, 151); the eraser brings coverage back to zero so the
    // white page shows through the composite.
    EXPECT_EQ(Cov(img->ABitmap, 201, 151), 0);
    EXPECT_EQ(Px(img->Composite(), 100, 75), kWhite);
    // x 60 is well outside the eraser's path, so the ink there survives.
    EXPECT_NE(Px(img->PBitmap, 60, 75), surface::kNoInk);

    // Back in pen mode with the current pen record, not the stroke-order pen.
    EXPECT_FALSE(img->IsPenDown());
    // The restored pen comes from CrPen, so a highlighter record brings MarkerPenAlpha rather than
    // the stroke-order pen's settings.
    EXPECT_EQ(img->MMode, 2);
    EXPECT_EQ(img->PenColor, 0x00FF00);
    EXPECT_EQ(img->PenWidth, 8);
    EXPECT_EQ(img->PenAlpha, MarkerPenAlpha);
    EXPECT_EQ(img->PL_UP, PE_UP);
    EXPECT_EQ(img->isErase, 0);
}

// Already in eraser mode, the right button does not swap widths: the stroke keeps the eraser width
// 36 that SetMMode(3) set.
TEST_F(SurfaceTest, RightButtonInEraserModeStaysInEraserMode) {
    img->SetMMode(3, false);
    Stroke({{30, 30}, {40, 40}}, MouseButton::Right);
    EXPECT_EQ(img->MMode, 3);
    EXPECT_EQ(img->PenWidth, 36);
    EXPECT_EQ(CountKind(PE_DN), 1);
}

// Mode 4 (lasso) and mode 0 (no tool) both ignore the right button entirely: nothing is recorded,
// drawn or switched.
TEST_F(SurfaceTest, RightButtonDoesNothingInLassoModeOrWithoutATool) {
    for (const bool lasso : {true, false}) {
        Make();
        if (lasso)
            img->SetMMode(4, true);
        else
            img->MMode = 0;
        const uint8_t mode = img->MMode;
        Stroke({{30, 30}, {60, 60}}, MouseButton::Right);
        EXPECT_EQ(list.Count(), 0) << lasso;
        EXPECT_EQ(img->MMode, mode) << lasso;
        EXPECT_EQ(img->isErase, 0) << lasso;
        EXPECT_FALSE(img->IsPenDown()) << lasso;
        EXPECT_EQ(CountWhere(img->PBitmap, surface::kNoInk, false), 0) << lasso;
    }
}

// The right press cuts the left pen stroke short and opens an eraser stroke, so two headers are
// recorded; the later left release closes the eraser stroke, and afterwards the surface is back in
// pen mode.
TEST_F(SurfaceTest, RightPressDuringAPenStrokeStartsAnEraserStroke) {
    img->MouseDown(MouseButton::Left, 0, 20, 20);
    img->MouseMove(0, 40, 20);
    img->MouseDown(MouseButton::Right, plat::ssLeft | plat::ssRight, 40, 20);
    EXPECT_FALSE(plat::PointerHidden()); // the cut-short pen stroke shows the pointer again
    img->MouseMove(plat::ssLeft | plat::ssRight, 60, 20);
    img->MouseUp(MouseButton::Left, plat::ssRight, 60, 20); // ends the eraser stroke
    img->MouseUp(MouseButton::Right, 0, 60, 20);
    EXPECT_EQ(CountKind(PE_DN), 2);
    EXPECT_EQ(CountKind(PE_UP), 1);
    EXPECT_EQ(img->MMode, 2);
    EXPECT_FALSE(img->IsPenDown());
}

// In mode 0 a press starts no gesture (MouseF stays 0) and records nothing.
TEST_F(SurfaceTest, PressWithoutAToolRecordsNothing) {
    img->MMode = 0;
    Stroke({{30, 30}, {60, 60}});
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(CountWhere(img->PBitmap, surface::kNoInk, false), 0);
    EXPECT_EQ(img->MouseF, 0);
}

// A surface without a picture bitmap still fires OnPenDown and OnPenUp, but records nothing and
// never enters the pen-down state.
TEST_F(SurfaceTest, PressesBeforeAPictureExistsOnlyRaiseTheEvent) {
    TPenImage bare;
    bare.PenList = &list;
    int downs = 0, ups = 0;
    bare.SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t, int32_t) { ++downs; });
    bare.SetOnPenUp([&](MouseButton, plat::ShiftState, int32_t, int32_t) { ++ups; });
    bare.SetMMode(2, true);
    bare.MouseDown(MouseButton::Left, 0, 5, 5);
    bare.MouseUp(MouseButton::Left, 0, 5, 5);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(bare.IsPenDown());
}

// OnPenDown fires before the header is written, so the stroke-order element the handler adds comes
// first in the list; OnPenUp fires only after the pen-up is written.
TEST_F(SurfaceTest, PenDownEventRunsBeforeTheStrokeIsRecorded) {
    UseStrokeOrderPen();
    list.Clear();
    std::vector<int32_t> seenCounts;
    img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t, int32_t) {
        seenCounts.push_back(list.Count());
        img->PenOrderAdd(4); // what the main window does for the stroke-order pen
    });
    img->SetOnPenUp([&](MouseButton, plat::ShiftState, int32_t, int32_t) {
        seenCounts.push_back(list.Count());
    });
    Stroke({{50, 50}, {80, 50}});
    const std::vector<TPenE> e = Elements();
    ASSERT_EQ(e.size(), 5u);
    // The counter element added by the handler precedes the stroke's header.
    EXPECT_EQ(e[0].x, PE_RCOUNT);
    EXPECT_EQ(e[0].y, 4);
    EXPECT_EQ(e[1].x, PE_DN);
    EXPECT_EQ(e[4].x, PE_UP_ORDER);
    // The handler set the counter to 4; it ends the stroke at 5.
    EXPECT_EQ(PenCounter, 5);
    EXPECT_EQ(seenCounts, (std::vector<int32_t>{0, 5})); // the pen-up event comes last
}

// The gesture comes from the press's modifiers combined with the keys held in BShift: Ctrl alone
// from either source gives a line, Ctrl with Alt a circle, Alt with Shift an ellipse, and Shift
// alone a plain pen stroke.
TEST_F(SurfaceTest, ModifiersAndHeldKeysChooseTheGesture) {
    // What counts here is the gesture the press starts (the shapes have their own tests).
    struct Case {
        plat::ShiftState shift, held;
        uint8_t gesture;
    };
    const Case cases[] = {
        {plat::ssCtrl, 0, surface::kGestureLine},
        {0, plat::ssCtrl, surface::kGestureLine},
        {plat::ssCtrl, plat::ssAlt, surface::kGestureCircle},
        {plat::ssAlt | plat::ssShift, 0, surface::kGestureEllipse},
        {plat::ssShift, 0, surface::kGesturePen},
    };
    for (const Case& c : cases) {
        img->BShift = c.held;
        img->MouseDown(MouseButton::Left, c.shift, 50, 50);
        EXPECT_EQ(img->MouseF, c.gesture) << c.shift << "/" << c.held;
        // SetMMode(0, true) cancels the gesture under way: MouseF and BShift are cleared and the
        // pointer shown, so the release that follows finds nothing to end.
        img->SetMMode(0, true);
        EXPECT_EQ(img->MouseF, 0);
        EXPECT_EQ(img->BShift, 0);
        EXPECT_FALSE(plat::PointerHidden());
        img->MouseUp(MouseButton::Left, 0, 50, 50);
    }
}

// Shape gestures inking nothing while the mouse moves: every layer stays byte-for-byte unchanged
// until the release draws the shape.
TEST_F(SurfaceTest, ShapePressesInkNothingBeforeTheRelease) {
    for (const plat::ShiftState shift :
         {plat::ShiftState{plat::ssCtrl}, plat::ShiftState{plat::ssCtrl | plat::ssShift},
          plat::ShiftState{plat::ssCtrl | plat::ssAlt}, plat::ShiftState{plat::ssAlt}}) {
        Make();
        const LayerBytes before = Layers();
        img->MouseDown(MouseButton::Left, shift, 50, 50);
        img->MouseMove(shift, 80, 90);
        EXPECT_TRUE(Layers() == before) << shift;
        img->MouseUp(MouseButton::Left, shift, 80, 90);
        EXPECT_FALSE(Layers() == before) << shift;
        EXPECT_FALSE(plat::PointerHidden());
        EXPECT_EQ(img->MouseF, 0);
    }
}

// PenRevise 1 gives the pen Pentype 1; during the stroke only the screen picture shows a grey
// preview, while the colour layer and composite stay untouched until the release inks the smoothed
// stroke.
TEST_F(SurfaceTest, SmoothingPenPreviewsOnScreenAndInksAtPenUp) {
    PenRevise = 1;
    InkApply();
    UsePen({0x0000FF, 2, PEN_KIND_PEN});
    ASSERT_EQ(img->Pentype, 1);
    img->MouseDown(MouseButton::Left, 0, 20, 100);
    // Ten moves from x 30 to 120, each lowering y by x / 4, ending at (120, 70).
    for (int32_t x = 30; x <= 120; x += 10) img->MouseMove(0, x, 100 - x / 4);
    EXPECT_EQ(CountWhere(img->PBitmap, surface::kNoInk, false), 0);
    EXPECT_EQ(Px(img->Picture(), 20, 100), 0x00888888u); // mask preview over white
    EXPECT_EQ(Px(img->Composite(), 20, 100), kWhite);
    img->MouseUp(MouseButton::Left, 0, 120, 70);
    EXPECT_GT(CountWhere(img->PBitmap, surface::kNoInk, false), 0);
    EXPECT_EQ(Px(img->PBitmap, 20, 100), kRedPixel);
    EXPECT_EQ(Px(img->Picture(), 20, 100), Px(img->Composite(), 20, 100));
    // The press plus the ten moves; the release at the last move's position adds no eleventh-plus
    // point.
    EXPECT_EQ(img->xy.size(), 11u);
}

// Each mode and pen kind picks a cursor slot: eraser 10, mode 4 13, highlighter 7, rainbow pen 1.
TEST_F(SurfaceTest, ModesSelectTheirCursors) {
    img->SetMMode(3, false);
    EXPECT_EQ(img->MMode, 3);
    EXPECT_EQ(img->CursorSlot(), 10);
    EXPECT_EQ(img->PenWidth, 36);
    // With false as the second argument, 0 leaves the current mode and cursor as they are.
    img->SetMMode(0, false); // keeps the mode
    EXPECT_EQ(img->MMode, 3);
    EXPECT_EQ(img->CursorSlot(), 10);
    img->SetMMode(4, false);
    EXPECT_EQ(img->CursorSlot(), 13);
    UsePen({0x000000, 4, PEN_KIND_HIGHLIGHTER});
    EXPECT_EQ(img->CursorSlot(), 7);
    UsePen({RAINBOW, 4, PEN_KIND_PEN});
    EXPECT_EQ(img->CursorSlot(), 1);
    // 7 is not a mode, so the pen mode set by the UsePen call just before stays.
    img->SetMMode(7, false); // not a mode: kept
    EXPECT_EQ(img->MMode, 2);
}

// A patterned cursor put in slot 6 shows which pixels PenCursor recolours and which it leaves
// alone.
TEST_F(SurfaceTest, PenCursorRecoloursTheTipOfTheColourCursor) {
    plat::CursorImage pen;
    for (int y = 0; y < plat::kCursorSize; ++y)
        for (int x = 0; x < plat::kCursorSize; ++x) {
            pen.SetPixel(x, y, 0xFFFF00);
            pen.SetVisible(x, y, (x + y) % 3 != 0);
        }
    pen.hotSpot = {1, 2};
    plat::SetSlotCursor(6, pen);

    // For the colour slot 6, pixels in the tip take the pen colour, some scaled: 0xFF times 0.98
    // gives 0xFA, times 0.73 gives 0xBA, times 0.59 gives 0x96.
    EXPECT_EQ(img->PenCursor(100, 0x0000FF), 6);
    const plat::CursorImage* got = plat::SlotCursorImage(6);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->PixelAt(0, 0), 0x0000FFu);
    EXPECT_EQ(got->PixelAt(4, 4), 0x0000FFu);
    EXPECT_EQ(got->PixelAt(3, 5), 0x0000FAu); // x 0.98
    EXPECT_EQ(got->PixelAt(2, 5), 0x0000BAu); // x 0.73
    EXPECT_EQ(got->PixelAt(2, 6), 0x000096u); // x 0.59
    EXPECT_EQ(got->PixelAt(6, 6), 0xFFFF00u); // outside the tip
    EXPECT_EQ(got->PixelAt(1, 1), 0x0000FFu);
    EXPECT_EQ(got->hotSpot, (Point{1, 2}));
    // Recolouring changes colours only; each pixel's visibility matches the source image.
    for (int y = 0; y < plat::kCursorSize; ++y)
        for (int x = 0; x < plat::kCursorSize; ++x)
            ASSERT_EQ(got->Visible(x, y), pen.Visible(x, y));

    // Slots 1, 3 and 4 are shown as they are.
    EXPECT_EQ(img->PenCursor(255, 0x000000), 3);
    EXPECT_EQ(plat::SlotCursorImage(3), nullptr);
    // An empty colour slot is left empty.
    EXPECT_EQ(img->PenCursor(255, 0x00FF00), 2);
    EXPECT_EQ(plat::SlotCursorImage(2), nullptr);
}

} // namespace

namespace {

// A pen stroke of synthesised tablet events through the control's event handler.
void TabletStroke(TPenImage& img, const QPointingDevice& device,
                  const std::vector<std::pair<Point, double>>& points) {
    // The first point arrives as a TabletPress with the left button changing; the rest as
    // TabletMove with the left button held. The second member of each pair is the pressure
    // reported.
    for (size_t i = 0; i < points.size(); ++i) {
        const QEvent::Type type = i == 0 ? QEvent::TabletPress : QEvent::TabletMove;
        const QPointF at(points[i].first.x, points[i].first.y);
        QTabletEvent event(type, &device, at, at, points[i].second, 0, 0, 0, 0, 0, Qt::NoModifier,
                           i == 0 ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton);
        // sendEvent delivers the event synchronously, so the stroke is recorded when it returns.
        QCoreApplication::sendEvent(&img, &event);
    }
    const QPointF end(points.back().first.x, points.back().first.y);
    // The release comes at the last point with pressure 0 and adds no recorded point.
    QTabletEvent release(QEvent::TabletRelease, &device, end, end, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                         Qt::LeftButton, Qt::NoButton);
    QCoreApplication::sendEvent(&img, &release);
}

// Only the device built with true reports the Pressure capability; the two devices get different
// system ids so they are told apart.
QPointingDevice PenDevice(bool withPressure) {
    QInputDevice::Capabilities caps = QInputDevice::Capability::Position;
    if (withPressure) caps |= QInputDevice::Capability::Pressure;
    return QPointingDevice(QStringLiteral("test pen"), withPressure ? 7001 : 7002,
                           QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                           caps, 1, 2);
}

} // namespace

TEST_F(SurfaceTest, APenWithPressureRecordsItsPressureOthersTheSpeedEstimate) {
    PenPressure = true;
    InkApply();
    UsePen({0x000000, 16, PEN_KIND_PEN});
    const std::vector<std::pair<Point, double>> points = {
        {{20, 20}, 0.5}, {{40, 20}, 0.25}, {{60, 25}, 1.0}, {{100, 30}, 0.75}, {{101, 30}, 0.0}};
    struct Case {
        const char* name;
        bool withPressure;
        std::vector<int32_t> expected; // the recorded pressure of each point
    } cases[] = {
        {"pressure reported", true, {512, 256, 1024, 768, 0}},
        // Moves of 20, ~20.6, ~40.3 and 1 pixels as the mouse would give them.
        {"no pressure reported",
         false,
         {0, surface::SpeedPressureStep(PressureFull, 20.0),
          surface::SpeedPressureStep(surface::SpeedPressureStep(PressureFull, 20.0),
                                     std::hypot(20.0, 5.0)),
          -1, -1}},
    };
    for (const Case& c : cases) {
        list.Clear();
        img->ClearLayers();
        const QPointingDevice device = PenDevice(c.withPressure);
        TabletStroke(*img, device, points);
        std::vector<int32_t> recorded;
        for (const TPenE& e : Elements())
            if (PenEIsPoint(e.x)) recorded.push_back(e.p);
        ASSERT_EQ(recorded.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < recorded.size(); ++i) {
            // Entries of -1 are not checked.
            if (c.expected[i] >= 0) {
                EXPECT_EQ(recorded[i], c.expected[i]) << c.name << " " << i;
            }
        }

        // Replay draws the same widths as the live stroke.
        const LayerBytes live = Layers();
        // Replaying the recorded list onto cleared layers must reproduce the live stroke's bytes,
        // so the recorded pressures alone fix the widths.
        img->ClearLayers();
        img->PenListPlay(false);
        EXPECT_TRUE(Layers() == live) << c.name;
    }
    // A mouse move after a tablet stroke is estimated from speed again.
    img->ClearLayers();
    list.Clear();
    Stroke({{20, 100}, {21, 100}});
    // Count() - 2 is the stroke's second point, just before the pen-up; its 1-pixel move is
    // estimated from speed once more, not from the tablet's last pressure.
    EXPECT_EQ(list.PenE(list.Count() - 2).p, surface::SpeedPressureStep(PressureFull, 1.0));
}
