// Stroke-order numbers per character through the main window's real press handler and
// column table, for a word of three characters, across page switches.

#include "MainWindowFixture.h"
#include "app/CharColumns.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "settings/PenModel.h"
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
        CharColumns.clear();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        frm->WordPages->WordListLoad(WriteFile("日本語\n山川\n"));
    }
    void TearDown() override {
        frm.reset();
        AppStateTest::TearDown();
    }
    void UseStrokeOrderPen() {
        frm->PenImage->DPenSet(FUDE_PEN);
        frm->PenImage->SetMMode(kModePen, true);
        frm->PenImage->PL_UP = PE_UP_ORDER;
    }
    // The middle of column i of the word on show.
    int32_t ColumnMiddle(size_t i) const {
        const int32_t right = CharColumns[i].XRight;
        const int32_t left = i == 0 ? right - 2 * 20 : CharColumns[i - 1].XRight;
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
};

TEST_F(CharNumberingTest, EachCharacterCountsItsOwnStrokes) {
    ASSERT_EQ(CharColumns.size(), 3u);
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({0, 1, 2, 1, 2, 2, 0}), (std::vector<int32_t>{1, 1, 1, 2, 2, 3, 2}));
    EXPECT_EQ(CharColumns[0].StrokeCount, 2);
    EXPECT_EQ(CharColumns[1].StrokeCount, 2);
    EXPECT_EQ(CharColumns[2].StrokeCount, 3);
}

TEST_F(CharNumberingTest, PageSwitchesBringTheColumnsOfTheWordShown) {
    UseStrokeOrderPen();
    StrokesIn({0, 1, 2});
    const auto first = Composite();

    frm->WordPages->ActImgFExecute(); // 山川
    ASSERT_EQ(CharColumns.size(), 2u);
    UseStrokeOrderPen();
    EXPECT_EQ(StrokesIn({1, 0, 1}), (std::vector<int32_t>{1, 1, 2}));

    frm->WordPages->ActImgBExecute(); // 日本語 again, its strokes and discs as they were
    ASSERT_EQ(CharColumns.size(), 3u);
    EXPECT_EQ(Composite(), first);
    UseStrokeOrderPen();
    EXPECT_GE(StrokeIn(2), 1);
    EXPECT_EQ(frm->PenImage->PenList, PenLists[0].get());
}

} // namespace
