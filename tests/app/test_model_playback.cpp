// The model playback (お手本を再生) on the main window: strokes written one after another on
// the screen picture only, ended by any press, key or express key with the page as before.

#include "StrokeOrderWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/CintiqButton.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/ModelPlayback.h"
#include "app/TemplateFit.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/StrokeOrderData.h"
#include "strokes/Undo.h"
#include "support/BitmapBytes.h"
#include "surface/DemoReplay.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reference strokes of the test: 山 (a vertical, a bent stroke down then right, a
// vertical) and 川 (three verticals), in the 109 box.
TStrokeOrderData TestData() {
    using S = TStrokeOrderData::TStrokes;
    return TStrokeOrderData::FromChars({
        {U'山', S{{{54, 10}, {54, 90}}, {{20, 40}, {20, 90}, {90, 90}}, {{90, 40}, {90, 90}}}},
        {U'川', S{{{25, 15}, {22, 95}}, {{54, 25}, {54, 80}}, {{85, 12}, {86, 98}}}},
    });
}

class ModelPlaybackTest : public StrokeOrderWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        const std::vector<uint8_t> bytes = TestData().Encode();
        WindowOpen(WriteFile(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())),
                             "strokes.bin")
                       .toStdString());
        surface->BitmapFit();
        player = std::make_unique<TModelPlayback>(*surface, [this] { return now; });
    }
    void TearDown() override {
        player.reset();
        StrokeOrderWindowTest::TearDown();
    }

    // The words opened, the pen as it was (the playback needs no stroke-order pen).
    void Load(const char* words) { frm->WordPages->WordListLoad(WriteFile(words)); }
    // Ink across the page, away from the characters' strokes and through them.
    void Ink() {
        Stroke(10, 10, surface->sw - 10, surface->sh - 10);
        Stroke(10, surface->sh - 10, surface->sw - 10, 10);
    }

    // Everything the playback must leave alone, as bytes.
    struct PageState {
        std::vector<uint8_t> screen, composite, colour, coverage;
        std::vector<TPenE> elements;
        int32_t undoIndex = 0, undoTop = 0, counter = 0;
        bool operator==(const PageState& o) const {
            return screen == o.screen && composite == o.composite && colour == o.colour &&
                   coverage == o.coverage && undoIndex == o.undoIndex && undoTop == o.undoTop &&
                   counter == o.counter && elements.size() == o.elements.size() &&
                   std::equal(elements.begin(), elements.end(), o.elements.begin(),
                              [](const TPenE& a, const TPenE& b) {
                                  return std::memcmp(&a, &b, sizeof a) == 0;
                              });
        }
    };
    PageState State() const {
        PageState s;
        s.screen = BitmapBytes(surface->Picture());
        s.composite = BitmapBytes(surface->Composite());
        s.colour = BitmapBytes(surface->PBitmap);
        s.coverage = BitmapBytes(surface->ABitmap);
        for (int32_t i = 0; surface->PenList && i < surface->PenList->Count(); ++i)
            s.elements.push_back(surface->PenList->PenE(i));
        s.undoIndex = UdoIndexGet();
        s.undoTop = UdoTopGet();
        s.counter = PenCounter;
        return s;
    }

    // How many points along stroke k of the character in column i, mapped onto the
    // screen, differ on the screen picture from before (pixels within 1 of the path).
    int32_t Changed(const std::vector<uint8_t>& before, size_t column, size_t k) const {
        const TRefChar ref = StrokeOrderRef()->Find(frm->Doc.CharTable.Row.chars[column]);
        // Where the model draws the stroke: its own place on the template.
        const TCharFit fit =
            StrokeFitOf(ref, ModelCharsOnShow(frm->Doc.CharTable).at(column).fit, k);
        const plat::Bitmap& screen = surface->Picture();
        const std::span<const TRefPoint> path = ref.Stroke(k);
        int32_t changed = 0;
        for (size_t s = 1; s < path.size(); ++s) {
            for (int step = 0; step < 20; ++step) {
                const double t = step / 20.0;
                const TPointD p = fit.Map(path[s - 1].x + (path[s].x - path[s - 1].x) * t,
                                          path[s - 1].y + (path[s].y - path[s - 1].y) * t);
                const plat::Point q =
                    surface::PictureToScreen({surface->px, surface->py, surface->bai},
                                             {static_cast<int32_t>(std::lround(p.x)),
                                              static_cast<int32_t>(std::lround(p.y))});
                bool differs = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int32_t x = q.x + dx, y = q.y + dy;
                        if (x < 0 || y < 0 || x >= screen.Width() || y >= screen.Height()) continue;
                        const size_t at = static_cast<size_t>(y) * screen.Stride() + x * 4u;
                        differs |=
                            std::memcmp(before.data() + at, screen.ScanLine(y) + x * 4, 3) != 0;
                    }
                changed += differs;
            }
        }
        return changed;
    }
    // Milliseconds after the start at which stroke n (0-based, all characters in order)
    // is about half-way, at the normal pace.
    int64_t HalfWay(size_t n) {
        std::vector<TModelPath> paths;
        for (const TModelChar& c : ModelCharsOnShow(frm->Doc.CharTable))
            for (size_t k = 0; k < c.ref.StrokeCount(); ++k)
                paths.push_back({c.column, k, ModelPathLength(c.ref.Stroke(k), c.fit)});
        const TModelSchedule s = ModelScheduleMake(paths, kReplayNormal);
        return (s.strokes.at(n).start + s.strokes.at(n).end) / 2;
    }

    int64_t now = 5000;
    std::unique_ptr<TModelPlayback> player;
};

TEST_F(ModelPlaybackTest, WritesStrokeByStrokeOnTheScreenOnlyAndEndsWithThePageAsBefore) {
    Load("山川\n");
    ASSERT_EQ(ModelCharsOnShow(frm->Doc.CharTable).size(), 2u);
    const PageState before = State();

    ASSERT_TRUE(player->Start(ModelCharsOnShow(frm->Doc.CharTable), kReplayNormal));
    EXPECT_TRUE(player->Running());
    EXPECT_TRUE(State() == before); // nothing drawn at the very start

    // Half-way along the second stroke of 山: its first stroke whole, the second begun
    // at its start, not yet at its end, the third and all of 川 not begun.
    now += HalfWay(1);
    player->Step();
    EXPECT_EQ(player->Frame().whole, 1u);
    EXPECT_GT(player->Frame().part, 0.3);
    EXPECT_GT(Changed(before.screen, 0, 0), 15);
    EXPECT_GT(Changed(before.screen, 0, 1), 5);
    EXPECT_LT(Changed(before.screen, 0, 1), 40 - 5); // the bend's second leg not yet
    EXPECT_EQ(Changed(before.screen, 1, 0), 0);
    EXPECT_EQ(Changed(before.screen, 1, 2), 0);
    // Nothing but the screen picture changed.
    PageState now1 = State();
    EXPECT_NE(now1.screen, before.screen);
    now1.screen = before.screen;
    EXPECT_TRUE(now1 == before);

    // The last stroke of 川 under way: every stroke of 山 whole.
    now = 5000 + HalfWay(5);
    player->Step();
    EXPECT_EQ(player->Frame().whole, 5u);
    for (size_t k = 0; k < 3; ++k) EXPECT_GT(Changed(before.screen, 0, k), 15) << k;
    EXPECT_GT(Changed(before.screen, 1, 0), 15);

    // Long after: ended, the page as before.
    now += 60000;
    player->Step();
    EXPECT_FALSE(player->Running());
    EXPECT_FALSE(surface->ScreenOverlayOn());
    EXPECT_TRUE(State() == before);
}

TEST_F(ModelPlaybackTest, APressAKeyOrAnExpressKeyEndsItAtOnceWithThePageAsBefore) {
    Load("山川\n");
    Ink(); // a page with ink: it stays as it is
    const PageState before = State();
    struct Case {
        const char* name;
        std::function<void()> stop;
    } cases[] = {
        {"press",
         [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), QPointF(40, 40),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             EXPECT_TRUE(QCoreApplication::sendEvent(surface, &press));
             QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 40), QPointF(40, 40),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(surface, &release);
         }},
        {"key",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
             EXPECT_TRUE(QCoreApplication::sendEvent(surface, &key));
         }},
        {"F7 again",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
             EXPECT_TRUE(QCoreApplication::sendEvent(surface, &key));
         }},
        {"stop", [&] { player->Stop(); }},
    };
    for (const Case& c : cases) {
        now = 5000;
        ASSERT_TRUE(player->Start(ModelCharsOnShow(frm->Doc.CharTable), kReplaySlow)) << c.name;
        now += HalfWay(2);
        player->Step();
        ASSERT_NE(BitmapBytes(surface->Picture()), before.screen) << c.name;
        c.stop();
        EXPECT_FALSE(player->Running()) << c.name;
        EXPECT_TRUE(State() == before) << c.name; // the press drew nothing either
        now += 60000;
        player->Step(); // a late tick draws nothing
        EXPECT_TRUE(State() == before) << c.name;
    }
}

TEST_F(ModelPlaybackTest, F7AndCode12StartItAndAnyCodeStopsIt) {
    Load("山川\n");
    const PageState before = State();
    TModelPlayback& own = *frm->ModelPlayback1;
    frm->Commands->ActModelPlay->Update();
    EXPECT_TRUE(frm->Commands->ActModelPlay->Enabled());
    EXPECT_EQ(frm->Commands->ActModelPlay->ShortCut(), QKeySequence(Qt::Key_F7));
    frm->Commands->ActModelPlay->Execute();
    EXPECT_TRUE(own.Running());
    own.Stop();
    EXPECT_TRUE(State() == before);

    struct Case {
        const char* name;
        uint32_t stopCode;
    } cases[] = {{"code 12 again", kExpressKeyModel},
                 {"code 11", kExpressKeyReplay},
                 {"erase key", 1},
                 {"next-word key", 9}};
    for (const Case& c : cases) {
        frm->CintiqButton1->WndProc(kExpressKeyModel);
        EXPECT_TRUE(own.Running()) << c.name;
        frm->CintiqButton1->WndProc(c.stopCode);
        EXPECT_FALSE(own.Running()) << c.name;
        if (c.stopCode <= 10) frm->CintiqButton1->WndProc(c.stopCode + 1); // the key's release
        EXPECT_FALSE(own.Running()) << c.name;
        EXPECT_FALSE(frm->DemoReplay1->Running()) << c.name;
        EXPECT_EQ(frm->CrSt, 0) << c.name; // the next-word key did not run
        EXPECT_TRUE(State() == before) << c.name;
    }
}

TEST_F(ModelPlaybackTest, APageSwitchOrAResizeEndsIt) {
    frm->show();
    Load("山\n川\n");
    TModelPlayback& own = *frm->ModelPlayback1;
    frm->ModelPlaybackStart();
    ASSERT_TRUE(own.Running());
    frm->WordPages->ActImgFExecute();
    EXPECT_FALSE(own.Running());
    EXPECT_FALSE(surface->ScreenOverlayOn());
    EXPECT_EQ(frm->Doc.CharTable.Row.chars, std::u32string(U"川"));

    frm->ModelPlaybackStart();
    ASSERT_TRUE(own.Running());
    frm->resize(frm->width() + 40, frm->height() + 30);
    EXPECT_FALSE(own.Running());
    EXPECT_FALSE(surface->ScreenOverlayOn());
}

TEST_F(ModelPlaybackTest, NothingToPlayOnTheWhiteboardOrWithoutData) {
    Load("ABC\n山\n");
    // A word without reference strokes.
    EXPECT_TRUE(ModelCharsOnShow(frm->Doc.CharTable).empty());
    EXPECT_FALSE(player->Start(ModelCharsOnShow(frm->Doc.CharTable), kReplayNormal));
    frm->CintiqButton1->WndProc(kExpressKeyModel);
    EXPECT_FALSE(frm->ModelPlayback1->Running());
    // The whiteboard: nothing, and the command is off.
    frm->WordPages->ActImgFExecute();
    ASSERT_FALSE(ModelCharsOnShow(frm->Doc.CharTable).empty());
    frm->WordPages->ActWBrdExecute();
    ASSERT_TRUE(frm->isWhite);
    const PageState before = State();
    frm->Commands->ActModelPlay->Update();
    EXPECT_FALSE(frm->Commands->ActModelPlay->Enabled());
    frm->CintiqButton1->WndProc(kExpressKeyModel);
    frm->Commands->ActModelPlay->Execute();
    EXPECT_FALSE(frm->ModelPlayback1->Running());
    EXPECT_TRUE(State() == before);
    // No data at all: the command is off once the data was looked for.
    frm->WordPages->ActWBrdExecute();
    StrokeOrderRefReset({dir.filePath("none.bin").toStdString()});
    EXPECT_EQ(StrokeOrderRef(), nullptr);
    frm->Commands->ActModelPlay->Update();
    EXPECT_FALSE(frm->Commands->ActModelPlay->Enabled());
    EXPECT_TRUE(ModelCharsOnShow(frm->Doc.CharTable).empty());
}

} // namespace
