// Stroke-order numbers per character through the main window's real press handler and
// column table, for a word of three characters, across page switches.

#include "MainWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class CharNumberingTest : public MainWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        frm->WordPages->WordListLoad(WriteFile("日本語\n山川\n"));
    }
    void TearDown() override {
        frm.reset();
        AppStateTest::TearDown();
    }
    void UseStrokeOrderPen() { frm->Commands->ActFudeExecute(*frm->Commands->ActFude); }
    // The middle of column i of the word on show.
    int32_t ColumnMiddle(size_t i) const {
        const int32_t right = frm->Doc.CharTable.Columns[i].XRight;
        const int32_t left = i == 0 ? right - 2 * 20 : frm->Doc.CharTable.Columns[i - 1].XRight;
        return (left + right) / 2;
    }
    // A vertical stroke in column i; the number it got.
    int32_t StrokeIn(size_t i) {
        const int32_t x = ColumnMiddle(i);
        TPenImage& s = *frm->PenImage;
        s.MouseDown(plat::MouseButton::Left, plat::ssLeft, x, 60);
        for (int y = 70; y <= 120; y += 10) s.MouseMove(plat::ssLeft, x, y);
        s.MouseUp(plat::MouseButton::Left, 0, x, 120);
        return PenCounter;
    }
    std::vector<int32_t> StrokesIn(std::initializer_list<size_t> columns) {
        std::vector<int32_t> numbers;
        for (const size_t c : columns) numbers.push_back(StrokeIn(c));
        return numbers;
    }
    std::vector<int32_t> Counts() const {
        std::vector<int32_t> counts;
        for (const TCharColumn& column : frm->Doc.CharTable.Columns)
            counts.push_back(column.StrokeCount);
        return counts;
    }
    void Undo() { frm->Commands->ActUndoExecute(*frm->Commands->ActUndo); }
    void Redo() { frm->Commands->ActRedoExecute(*frm->Commands->ActRedo); }
    // Lassoes the strokes of column i and drops them dx pixels to the right.
    void MoveStrokesOf(size_t i, int32_t dx) {
        TPenImage& s = *frm->PenImage;
        // The screen picture, as the window's first resize sizes it: the box is kept on it.
        s.SetPictureSize(s.width(), s.height());
        const int32_t x = ColumnMiddle(i);
        s.SetMMode(kModeLasso, true);
        s.MouseDown(plat::MouseButton::Left, plat::ssLeft, x - 15, 50);
        for (const plat::Point p : {plat::Point{x + 15, 50}, {x + 15, 130}, {x - 15, 130}})
            s.MouseMove(plat::ssLeft, p.x, p.y);
        s.MouseUp(plat::MouseButton::Left, 0, x - 15, 130);
        s.SelBoxMouseDown(plat::MouseButton::Left, 0, 5, 5);
        s.SelBoxMouseMove(0, 5 + dx, 5);
        s.SelBoxMouseUp(plat::MouseButton::Left, 0, 5, 5);
        s.SetMMode(kModePen, true);
    }
};

TEST_F(CharNumberingTest, EachCharacterCountsItsOwnStrokes) {
    ASSERT_EQ(frm->Doc.CharTable.Columns.size(), 3u);
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({0, 1, 2, 1, 2, 2, 0}), (std::vector<int32_t>{1, 1, 1, 2, 2, 3, 2}));
    EXPECT_EQ(frm->Doc.CharTable.Columns[0].StrokeCount, 2);
    EXPECT_EQ(frm->Doc.CharTable.Columns[1].StrokeCount, 2);
    EXPECT_EQ(frm->Doc.CharTable.Columns[2].StrokeCount, 3);
}

TEST_F(CharNumberingTest, PageSwitchesBringTheColumnsOfTheWordShown) {
    UseStrokeOrderPen();
    StrokesIn({0, 1, 2});
    const auto first = Composite();

    frm->WordPages->ActImgFExecute(); // 山川
    ASSERT_EQ(frm->Doc.CharTable.Columns.size(), 2u);
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({1, 0, 1}), (std::vector<int32_t>{1, 1, 2}));

    frm->WordPages->ActImgBExecute(); // 日本語 again, its strokes and discs as they were
    ASSERT_EQ(frm->Doc.CharTable.Columns.size(), 3u);
    EXPECT_EQ(Composite(), first);
    UseStrokeOrderPen();
    EXPECT_GE(StrokeIn(2), 1);
    EXPECT_EQ(frm->PenImage->PenList, frm->Doc.PenLists[0].get());
}

// Each character's count is the number of its stroke-order strokes on the page: the next
// stroke gets the next number after the page was left and shown again, after undo and
// redo, after erase-all and after strokes were moved to another character.
TEST_F(CharNumberingTest, NumbersGoOnFromTheStrokesThePageHolds) {
    ASSERT_TRUE(OrderNumberContinue); // on by default
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({0, 1, 1}), (std::vector<int32_t>{1, 1, 2}));
    frm->WordPages->ActImgFExecute();
    frm->WordPages->ActImgBExecute();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(StrokesIn({0, 1, 2}), (std::vector<int32_t>{2, 3, 1}));

    Undo();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{2, 3, 0}));
    Redo();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{2, 3, 1}));
    Undo();
    Undo();
    EXPECT_EQ(StrokeIn(1), 3);
    EXPECT_EQ(Counts(), (std::vector<int32_t>{2, 3, 0}));

    MoveStrokesOf(0, ColumnMiddle(2) - ColumnMiddle(0));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 3, 2}));
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({0, 2}), (std::vector<int32_t>{1, 3}));

    frm->WordPages->PageErase();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(StrokesIn({1, 1}), (std::vector<int32_t>{1, 2}));
}

// A shape that gets no number disc takes no number of its character; a line does.
TEST_F(CharNumberingTest, ShapesWithoutDiscsTakeNoNumber) {
    for (const bool continued : {true, false}) {
        OrderNumberContinue = continued;
        frm->WordPages->PageErase();
        UseStrokeOrderPen();
        TPenImage& s = *frm->PenImage;
        const int32_t x = ColumnMiddle(0);
        for (const plat::ShiftState shift :
             {plat::ShiftState{plat::ssCtrl | plat::ssShift}, plat::ShiftState{plat::ssAlt},
              plat::ShiftState{plat::ssCtrl | plat::ssAlt}, plat::ShiftState{plat::ssCtrl}}) {
            s.MouseDown(plat::MouseButton::Left, plat::ssLeft | shift, x, 60);
            s.MouseMove(plat::ssLeft | shift, x + 10, 90);
            s.MouseUp(plat::MouseButton::Left, shift, x + 10, 90);
        }
        EXPECT_EQ(PenCounter, 1) << continued; // the line
        EXPECT_EQ(StrokeIn(0), 2) << continued;
        EXPECT_EQ(frm->Doc.CharTable.Columns[0].StrokeCount, 2) << continued;
    }
}

// Switched off, every showing of a word counts its characters from 1 again and undo
// keeps the numbers used, as before.
TEST_F(CharNumberingTest, SwitchedOffEachShowingCountsAfresh) {
    OrderNumberContinue = false;
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({0, 1, 1}), (std::vector<int32_t>{1, 1, 2}));
    frm->WordPages->ActImgFExecute();
    frm->WordPages->ActImgBExecute();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(StrokesIn({0, 1}), (std::vector<int32_t>{1, 1}));
    Undo();
    EXPECT_EQ(StrokeIn(1), 2);
}

} // namespace
