// The demonstration replay: its schedule, and the page it shows on a fake clock.

#include "SurfaceFixture.h"
#include "surface/DemoReplay.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstring>

using namespace surfacetest;
using plat::Point;

namespace {

// Each inner list is one stroke. Its first point is a full-pressure pen-down, the rest are
// full-pressure moves, and the stroke ends with a pen-up.
void ListOf(TPenList& list, std::initializer_list<std::initializer_list<Point>> strokes) {
    for (const auto& stroke : strokes) {
        const Point* p = stroke.begin();
        list.AddPenDn(p->x, p->y, PressureFull, 0, 0, 2, 4, 255);
        for (++p; p != stroke.end(); ++p) list.AddXY(p->x, p->y, PressureFull);
        list.AddPenUp(PE_UP);
    }
}

// The elements as bytes, to compare lists.
std::vector<uint8_t> ElementBytes(const std::vector<TPenE>& elements) {
    // Copying raw bytes lets two element lists be compared without an equality operator on TPenE.
    // The empty check keeps memcpy away from the data pointer of an empty vector.
    std::vector<uint8_t> out(elements.size() * sizeof(TPenE));
    if (!out.empty()) std::memcpy(out.data(), elements.data(), out.size());
    return out;
}

TEST(DemoSchedule, PointsFollowThePaceAndStrokesWaitForThePause) {
    // Two strokes of 100 and 50 pixels.
    TPenList list;
    // The first stroke goes 60 across and 80 down, a 3-4-5 triangle of 100 pixels. The second goes
    // 30 and 40, which is 50 pixels, and then repeats its last point, so that move has zero
    // length.
    ListOf(list, {{{0, 0}, {60, 80}}, {{0, 0}, {30, 40}, {30, 40}}});
    for (const int32_t speed : {kReplaySlow, kReplayNormal, kReplayFast}) {
        const TReplayPace pace = ReplayPaceFor(speed);
        const std::vector<int64_t> t = DemoSchedule(list, speed);
        // One time per element: four for the first stroke and five for the second.
        ASSERT_EQ(t.size(), 9u);
        // The milliseconds needed to cover 100 pixels at this speed's pace. The second stroke
        // starts after the pause and then takes its own 50 pixels' worth of time.
        const int64_t first = std::llround(100 * 1000 / pace.pixelsPerSecond);
        const int64_t second = first + pace.strokePauseMs;
        const int64_t end = second + std::llround(50 * 1000 / pace.pixelsPerSecond);
        const std::vector<int64_t> expected = {
            0,      0,      first, first,       // header and first point at once; up with the last
            second, second, end,   end,   end}; // no time for a point that does not travel
        EXPECT_EQ(t, expected) << speed;
    }
    // A slower setting must finish later. Together with the next line, this orders the three
    // paces.
    EXPECT_GT(DemoSchedule(list, kReplaySlow).back(), DemoSchedule(list, kReplayNormal).back());
    EXPECT_GT(DemoSchedule(list, kReplayNormal).back(), DemoSchedule(list, kReplayFast).back());
    EXPECT_EQ(DemoSchedule(list, 7), DemoSchedule(list, kReplayNormal)); // unknown: normal
    // An empty list has nothing to schedule.
    EXPECT_TRUE(DemoSchedule(TPenList{}, kReplayNormal).empty());
}

class DemoReplayTest : public SurfaceTest {
protected:
    // A fake clock, read through the lambda at each call, so the tests control time only by
    // changing this value.
    int64_t now = 1000;
    std::unique_ptr<TDemoReplay> demo;

    void SetUp() override {
        SurfaceTest::SetUp();
        demo = std::make_unique<TDemoReplay>(*img, [this] { return now; });
    }
    void TearDown() override {
        // The replay is released before the base fixture tears down, because it holds a reference
        // to *img.
        demo.reset();
        SurfaceTest::TearDown();
    }

    // Three stroke-order strokes, one per row, each 100 pixels long.
    void WriteWord() {
        UseStrokeOrderPen();
        // Each stroke runs from x 50 to x 150 on its row and passes through the row's midpoint.
        for (const int32_t y : {30, 75, 120}) Stroke({{50, y}, {100, y}, {150, y}});
    }
    uint32_t Ink(int32_t x, int32_t y) const { return Px(img->PBitmap, x, y); }
    static constexpr uint32_t kNoInkPixel = 0x007F7F7F;
};

TEST_F(DemoReplayTest, DrawsStrokeByStrokeAndEndsWithThePageAsBefore) {
    WriteWord();
    // Everything the replay must leave unchanged is recorded before Start: layers, screen bytes,
    // elements, pen counter and undo position.
    const LayerBytes before = Layers();
    const std::vector<uint8_t> screen = BitmapBytes(img->Picture());
    const std::vector<TPenE> elements = Elements();
    const int32_t counter = PenCounter;
    const int32_t undoIndex = UdoIndexGet();
    const int32_t undoTop = UdoTopGet();

    ASSERT_TRUE(demo->Start(kReplayNormal));
    EXPECT_TRUE(demo->Running());
    // At once: an empty page but for the first stroke's first dot.
    EXPECT_EQ(Ink(120, 30), kNoInkPixel);
    EXPECT_EQ(Ink(125, 75), kNoInkPixel);

    // 100 px at normal pace, then the pause: the first stroke done, the second not begun.
    const TReplayPace pace = ReplayPaceFor(kReplayNormal);
    const int64_t strokeMs = std::llround(100 * 1000 / pace.pixelsPerSecond);
    // Moves the clock to the middle of the pause that follows the first stroke.
    now += strokeMs + pace.strokePauseMs / 2;
    demo->Step();
    EXPECT_NE(Ink(125, 30), kNoInkPixel);
    EXPECT_EQ(Ink(125, 75), kNoInkPixel);
    EXPECT_EQ(Ink(125, 120), kNoInkPixel);
    EXPECT_FALSE(Layers() == before);

    // Half-way along the second stroke: its first half only.
    now += pace.strokePauseMs / 2 + strokeMs / 2 + 5;
    demo->Step();
    EXPECT_NE(Ink(75, 75), kNoInkPixel);
    EXPECT_EQ(Ink(125, 75), kNoInkPixel);
    EXPECT_TRUE(demo->Running());

    // Well past the end of the schedule, so this single Step finishes the replay.
    now += 10 * strokeMs;
    demo->Step();
    EXPECT_FALSE(demo->Running());
    // When it ends, the replay restores the page and its bookkeeping exactly: screen, elements,
    // pen counter and undo index and top.
    EXPECT_TRUE(Layers() == before);
    EXPECT_TRUE(BitmapBytes(img->Picture()) == screen);
    EXPECT_EQ(ElementBytes(Elements()), ElementBytes(elements));
    EXPECT_EQ(PenCounter, counter);
    EXPECT_EQ(UdoIndexGet(), undoIndex);
    EXPECT_EQ(UdoTopGet(), undoTop);
}

TEST_F(DemoReplayTest, ThePageIsTheSameWithDiscsOnTopAndForEverySpeed) {
    for (const int32_t speed : {kReplaySlow, kReplayNormal, kReplayFast}) {
        // The list and the layers are cleared for each speed, so every round writes the same page
        // from nothing.
        list.Clear();
        img->ClearLayers();
        WriteWord();
        UsePen({0x00FF00, 16, PEN_KIND_PEN});
        Stroke({{100, 10}, {100, 140}}); // across the discs
        const LayerBytes before = Layers();
        ASSERT_TRUE(demo->Start(speed));
        int32_t steps = 0;
        int32_t lastShown = -1;
        // Steps of 7 ms. The cap of 1000 steps keeps a replay that never ends from hanging the
        // test.
        while (demo->Running() && steps < 1000) {
            now += 7;
            demo->Step();
            EXPECT_GE(demo->Shown(), lastShown) << speed; // never goes back
            lastShown = demo->Shown();
            ++steps;
        }
        EXPECT_FALSE(demo->Running()) << speed;
        EXPECT_GT(steps, 3) << speed; // paced, not all at once
        EXPECT_TRUE(Layers() == before) << speed;
    }
}

TEST_F(DemoReplayTest, StopShowsTheWholePageAtOnce) {
    WriteWord();
    const LayerBytes before = Layers();
    ASSERT_TRUE(demo->Start(kReplaySlow));
    // At the slow pace, 200 ms draws only part of the page. The next assertion requires the page
    // to differ from its final state.
    now += 200;
    demo->Step();
    ASSERT_FALSE(Layers() == before);
    demo->Stop();
    EXPECT_FALSE(demo->Running());
    EXPECT_TRUE(Layers() == before);
    demo->Stop(); // again: nothing
    EXPECT_TRUE(Layers() == before);
}

TEST_F(DemoReplayTest, APressOrAKeyStopsItAndIsTaken) {
    WriteWord();
    const LayerBytes before = Layers();
    const std::vector<TPenE> elements = Elements();
    struct Case {
        const char* name;
        // A factory, so each case builds its own event when it is sent.
        std::function<std::unique_ptr<QEvent>()> make;
    } cases[] = {
        {"press",
         [] {
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(20, 20),
                                                  QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                                                  Qt::NoModifier);
         }},
        {"key",
         [] {
             return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(demo->Start(kReplayNormal)) << c.name;
        now += 100;
        demo->Step();
        std::unique_ptr<QEvent> event = c.make();
        // sendEvent returning true means the surface consumed the event while the replay ran.
        EXPECT_TRUE(QCoreApplication::sendEvent(img.get(), event.get())) << c.name;
        EXPECT_FALSE(demo->Running()) << c.name;
        EXPECT_TRUE(Layers() == before) << c.name;
        EXPECT_EQ(ElementBytes(Elements()), ElementBytes(elements))
            << c.name; // the press drew nothing
        // The release that follows the stopping press must not start or finish a stroke either.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(img.get(), &release);
        EXPECT_EQ(ElementBytes(Elements()), ElementBytes(elements)) << c.name;
    }
}

TEST_F(DemoReplayTest, NothingToShowOnAnEmptyPage) {
    const LayerBytes before = Layers();
    // With no strokes, Start refuses and leaves the page unchanged.
    EXPECT_FALSE(demo->Start(kReplayNormal));
    EXPECT_FALSE(demo->Running());
    EXPECT_TRUE(Layers() == before);
}

} // namespace
