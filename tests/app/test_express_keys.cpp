// The main window's express keys, driven through the component's codes: erase, the
// stroke-order pen, preset cycling, and the word or whiteboard and save keys.

#include "AppFixture.h"
#include "app/CintiqButton.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "platform/ui/CursorSlots.h"
#include "platform/ui/FileDialogs.h"
#include "strokes/PenList.h"
#include "support/BitmapBytes.h"
#include "surface/DemoReplay.h"
#include "surface/PenImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class ExpressKeysTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        surface = frm->PenImage;
        plat::SetFileDialogRunner([this](const plat::FileDialogRequest&) {
            ++saveDialogs;
            return std::optional<QString>();
        });
    }
    void TearDown() override {
        plat::SetFileDialogRunner({});
        frm.reset();
        AppStateTest::TearDown();
    }
    // A click of key n (press and release codes), after the idle update of the commands.
    void Click(int n) {
        frm->Commands->UpdateAll();
        frm->CintiqButton1->WndProc(static_cast<uint32_t>(2 * n - 1));
        frm->CintiqButton1->WndProc(static_cast<uint32_t>(2 * n));
    }
    void Stroke(int32_t x, int32_t y) {
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, x, y);
        surface->MouseMove(plat::ssLeft, x + 20, y + 5);
        surface->MouseUp(plat::MouseButton::Left, 0, x + 20, y + 5);
    }
    void WordsLoad() {
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath("words.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("山\n川\n日\n");
        file.close();
        frm->WordPages->WordListLoad(file.fileName());
        ASSERT_EQ(frm->WordList.size(), 3);
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainFrm> frm;
    TPenImage* surface = nullptr;
    int saveDialogs = 0;
};

TEST_F(ExpressKeysTest, Key1ErasesThePageWhateverTheEraserSize) {
    EraseDefault = 2;
    Stroke(20, 20);
    ASSERT_GT(surface->PenList->Count(), 0);
    Click(1);
    EXPECT_EQ(surface->PenList->Count(), 0);
    EXPECT_EQ(surface->MMode, kModePen); // not turned into the eraser
}

TEST_F(ExpressKeysTest, Key2SelectsTheStrokeOrderPenAlsoOnTheWhiteboard) {
    Click(2);
    EXPECT_EQ(surface->PenColor, FUDE_COLOR);
    EXPECT_EQ(surface->MMode, kModePen);

    frm->Commands->ActPenExecute(*frm->Commands->ActPen);
    frm->WordPages->ActWBrdExecute();
    ASSERT_TRUE(frm->isWhite);
    frm->Commands->UpdateAll();
    ASSERT_FALSE(frm->Commands->ActFude->Enabled());
    Click(2);
    EXPECT_EQ(surface->PenColor, FUDE_COLOR);
}

TEST_F(ExpressKeysTest, Key3StepsThePresetsInPenModeAndWrapsAtPenCount) {
    PenCount = 3;
    ASSERT_EQ(CrPenNo, 0); // preset 0 from the start
    Click(3);
    EXPECT_EQ(CrPenNo, 1);
    EXPECT_EQ(CrPen, PenPresets[1]);
    EXPECT_EQ(surface->PenColor, PenPresets[1].PenColor);
    Click(3);
    Click(3);
    EXPECT_EQ(CrPenNo, 0);
    EXPECT_EQ(CrPen, PenPresets[0]);
}

TEST_F(ExpressKeysTest, Key3OutsidePenModeReturnsToTheCurrentPenUnchanged) {
    frm->Commands->ActErase2->Execute();
    ASSERT_EQ(surface->MMode, kModeEraser);
    const TPenType pen = CrPen;
    Click(3);
    EXPECT_EQ(surface->MMode, kModePen);
    EXPECT_EQ(CrPen, pen);
    EXPECT_EQ(surface->PenColor, pen.PenColor);
}

TEST_F(ExpressKeysTest, Key3LeavesTheStrokeOrderPenForTheNextPreset) {
    Click(2);
    ASSERT_EQ(surface->PenColor, FUDE_COLOR);
    Click(3);
    EXPECT_EQ(CrPenNo, 1);
    EXPECT_EQ(surface->PenColor, PenPresets[1].PenColor);
}

TEST_F(ExpressKeysTest, Keys4And5StepTheWordsOrToggleAndSaveBySetting) {
    Click(5); // no words yet: nothing
    EXPECT_EQ(frm->CrSt, 0);
    EXPECT_EQ(saveDialogs, 0);

    WordsLoad();
    Click(5);
    Click(5);
    EXPECT_EQ(frm->CrSt, 2);
    Click(4);
    EXPECT_EQ(frm->CrSt, 1);

    DTFButtonSet = 1;
    Click(4);
    EXPECT_TRUE(frm->isWhite);
    Click(4);
    EXPECT_FALSE(frm->isWhite);
    Click(5);
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(frm->CrSt, 1);

    DTFButtonSet = 2;
    Click(4);
    Click(5);
    EXPECT_EQ(frm->CrSt, 1);
    EXPECT_FALSE(frm->isWhite);
    EXPECT_EQ(saveDialogs, 1);
}

// Empty when every point of the list lies in a stroke (a header, points, a pen-up).
std::string StrokeFault(const TPenList& list) {
    bool open = false;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t kind = list.PenE(i).x;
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

// A key or command that changes the pen or the page while a stroke-order line is dragged
// with Ctrl: the line is finished first, with the stroke-order pen, its numbered pen-up
// and its discs; every page's list stays whole, and the page replays as it was drawn.
TEST_F(ExpressKeysTest, KeysAndCommandsDuringAShapeDragFinishTheShapeWithItsOwnPen) {
    struct Case {
        const char* name;
        std::function<void()> run;
        bool keepsLine; // the finished line stays on the page on show
    };
    const Case cases[] = {
        {"key 1, erase all", [&] { Click(1); }, false},
        {"key 2, the stroke-order pen", [&] { Click(2); }, true},
        {"key 3, the next preset", [&] { Click(3); }, true},
        {"key 5, the next word", [&] { Click(5); }, false},
        {"the eraser", [&] { frm->Commands->ActErase2->Execute(); }, true},
        {"a colour", [&] { frm->Commands->ActPenColorX[6]->Execute(); }, true},
        {"a preset", [&] { frm->Commands->ActPenXX[3]->Execute(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window before goes first: its end frees the page lists a new one would use.
        frm.reset();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        surface = frm->PenImage;
        WordsLoad();
        frm->Commands->ActFudeExecute(*frm->Commands->ActFude);
        TPenList* const page = surface->PenList;
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft | plat::ssCtrl, 60, 60);
        surface->MouseMove(plat::ssLeft | plat::ssCtrl, 200, 120);
        c.run();
        surface->MouseMove(plat::ssLeft | plat::ssCtrl, 260, 160);
        surface->MouseUp(plat::MouseButton::Left, plat::ssCtrl, 260, 160);

        EXPECT_EQ(StrokeFault(*page), "");
        EXPECT_EQ(StrokeFault(*surface->PenList), "");
        EXPECT_FALSE(plat::PointerHidden());
        if (c.keepsLine) {
            int32_t header = -1;
            for (int32_t i = 0; i < page->Count(); ++i)
                if (page->PenE(i).x == PE_DN) header = i;
            ASSERT_GE(header, 0);
            EXPECT_EQ(page->PenE(header).c, FUDE_COLOR);
            int32_t up = header;
            while (up < page->Count() && page->PenE(up).x != PE_UP &&
                   page->PenE(up).x != PE_UP_ORDER)
                ++up;
            ASSERT_LT(up, page->Count());
            EXPECT_EQ(page->PenE(up).x, PE_UP_ORDER);
        }
        const std::vector<uint8_t> live = BitmapBytes(surface->Composite());
        surface->ClearLayers();
        surface->PenListPlay(false);
        EXPECT_TRUE(BitmapBytes(surface->Composite()) == live);
    }
}

} // namespace

namespace {

// Code 11 and the 筆順を再生 command start the demonstration replay; while it runs, any code
// (11 again or a key's) only stops it and shows the whole page.
TEST_F(ExpressKeysTest, Code11StartsTheDemonstrationAndAnyCodeStopsIt) {
    Stroke(20, 20);
    Stroke(60, 40);
    const int32_t count = surface->PenList->Count();
    struct Case {
        const char* name;
        uint32_t stopCode;
    } cases[] = {{"code 11 again", kExpressKeyReplay}, {"erase key", 1}, {"next-word key", 9}};
    for (const Case& c : cases) {
        frm->CintiqButton1->WndProc(kExpressKeyReplay);
        EXPECT_TRUE(frm->DemoReplay1->Running()) << c.name;
        frm->CintiqButton1->WndProc(c.stopCode);
        frm->CintiqButton1->WndProc(c.stopCode + 1);
        EXPECT_FALSE(frm->DemoReplay1->Running()) << c.name;
        EXPECT_EQ(surface->PenList->Count(), count) << c.name; // the erase key did not run
    }
    frm->Commands->ActReplay->Execute();
    EXPECT_TRUE(frm->DemoReplay1->Running());
}

} // namespace
