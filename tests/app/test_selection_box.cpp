// The lasso's selection box in the main window: every way of leaving a page ends a
// selection shown on it, the box follows the page when the window or the tool bar changes
// its size, and the undo and redo commands step over a move of the selection.

#include "MainWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/Lessons.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "platform/Rnd.h"
#include "platform/ui/Action.h"
#include "platform/ui/PaintBox.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

using plat::MouseButton;
using plat::Point;

bool IsRedInk(uint32_t pixel) {
    const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return red >= 0xF0 && green <= 0x10 && blue <= 0x10;
}

class SelectionBoxTest : public MainWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        Start();
    }
    void TearDown() override {
        frm.reset();
        AppStateTest::TearDown();
    }

    // A fresh window of 640 x 424 (a surface of 640 x 400) on a two-word file.
    void Start() {
        frm.reset();
        frm = std::make_unique<TMainFrm>();
        frm->resize(640, 424);
        frm->show();
        frm->Timer1Timer();
        QCoreApplication::processEvents();
        frm->MessageShow = [this](const QString& text) { messages << text; };
        frm->WordPages->WordListLoad(WriteFile("山川\n日本\n"));
    }

    TPenImage& Surface() { return *frm->PenImage; }
    plat::TPaintBox& Box() { return *Surface().RgnPBox; }
    bool BoxShown() { return Box().Visible(); }
    // The box in the window's coordinates.
    QRect BoxRect() { return {Box().Left(), Box().Top(), Box().Width(), Box().Height()}; }

    void UseRedPen() {
        CrPen = {0x0000FF, 4, PEN_KIND_PEN};
        Surface().DPenSet(CrPen);
        Surface().SetMMode(kModePen, true);
    }

    // A red stroke, then a lasso around it (both in the surface's coordinates).
    void SelectAStroke(Point from, Point to) {
        UseRedPen();
        Stroke(from.x, from.y, to.x, to.y);
        Surface().SetMMode(kModeLasso, true);
        Stroke(std::min(from.x, to.x) - 20, std::min(from.y, to.y) - 20,
               std::max(from.x, to.x) + 20, std::max(from.y, to.y) + 20);
        ASSERT_TRUE(Surface().PenList->Selected);
        ASSERT_TRUE(BoxShown());
    }

    // Drags the box by (dx, dy) from a point inside it.
    void DragBox(int32_t dx, int32_t dy) {
        Surface().SelBoxMouseDown(MouseButton::Left, plat::ssLeft, 6, 6);
        const int32_t left = Box().Left(), top = Box().Top();
        Surface().SelBoxMouseMove(plat::ssLeft, 6 + dx, 6 + dy);
        Surface().SelBoxMouseUp(MouseButton::Left, 0, 6 + dx - (Box().Left() - left),
                                6 + dy - (Box().Top() - top));
    }

    bool AnySelected() const {
        std::vector<const TPenList*> lists;
        for (const auto& list : frm->Doc.PenLists) lists.push_back(list.get());
        lists.push_back(frm->Doc.WBPenList.get());
        for (const TPenList* list : lists) {
            if (list->Selected) return true;
            for (const TPenE& e : list->Elements())
                if (e.x == PE_DN && (e.m & PE_SELECTED) != 0) return true;
        }
        return false;
    }

    QStringList messages;
};

// Opening a word file or a lesson, closing the word file and every page switch end a
// selection shown: no box stays over the new page, and a press where it was draws ink.
TEST_F(SelectionBoxTest, EveryWayOfLeavingAPageEndsTheSelectionShown) {
    struct Case {
        const char* name;
        bool onBoard; // the selection is made on the whiteboard
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"open a word file", false,
         [this] { frm->WordPages->WordListLoad(WriteFile("海\n", "other.txt")); }},
        {"open a lesson", false,
         [this] { ASSERT_TRUE(frm->Lessons->Open(dir.filePath("lesson.inkwarde"))); }},
        {"close the word file", false, [this] { frm->WordPages->ActFileCloseExecute(); }},
        {"next word", false, [this] { frm->WordPages->ActImgFExecute(); }},
        {"previous word", false, [this] { frm->WordPages->ActImgBExecute(); }},
        {"to the whiteboard", false, [this] { frm->WordPages->ActWBrdExecute(); }},
        {"from the whiteboard", true, [this] { frm->WordPages->ActWBrdExecute(); }},
        {"the page drawn again after the settings", false, [this] { frm->WordPages->ToPICT(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // A lesson of the blank pages, for the case that opens one.
        ASSERT_TRUE(frm->Lessons->Save(dir.filePath("lesson.inkwarde")));
        if (c.onBoard) frm->WordPages->ActWBrdExecute();
        SelectAStroke({100, 100}, {160, 140});
        DragBox(40, 30);
        ASSERT_TRUE(BoxShown());
        const QRect was = BoxRect();

        c.leave();
        EXPECT_FALSE(BoxShown());
        EXPECT_FALSE(Surface().RgnBitmap);
        EXPECT_TRUE(Surface().CanLasso());
        EXPECT_FALSE(AnySelected());
        EXPECT_TRUE(messages.isEmpty());

        // A press where the box was reaches the page and draws.
        const QPoint centre = was.center();
        EXPECT_EQ(frm->childAt(centre), frm->PenImage);
        UseRedPen();
        const QPoint at = Surface().mapFrom(frm.get(), centre);
        Stroke(at.x() - 8, at.y(), at.x() + 8, at.y());
        const Point p = Surface().ScreenToPicture(at.x(), at.y());
        EXPECT_TRUE(IsRedInk(Surface().Composite().Row32(p.y)[p.x]));
    }
}

// The box follows the page when it is fitted again: a restore or maximise of the window,
// the large tool bar switched on. It lies over the selected strokes at the new scale, and
// a drag moves them by what the box moved at that scale.
TEST_F(SelectionBoxTest, TheBoxFollowsThePageOnAResize) {
    struct Case {
        const char* name;
        std::function<void(TMainFrm&)> change;
    };
    const Case cases[] = {
        {"restored to half the size", [](TMainFrm& f) { f.resize(320, 224); }},
        {"maximised to twice the size", [](TMainFrm& f) { f.resize(1280, 824); }},
        {"the large tool bar",
         [](TMainFrm& f) {
             ToolBarScale = 2;
             f.ToolBarScaleApply();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolBarScale = 1;
        Start();
        SelectAStroke({200, 150}, {300, 230});
        // At scale 1 the box shows this rectangle of the page.
        ASSERT_EQ(Surface().bai, 1.0);
        const QRect box = BoxRect();
        const plat::Rect area{box.left() - Surface().x() - Surface().px,
                              box.top() - Surface().y() - Surface().py,
                              box.left() - Surface().x() - Surface().px + box.width(),
                              box.top() - Surface().y() - Surface().py + box.height()};
        const Point first{Surface().PenList->PenE(1).x, Surface().PenList->PenE(1).y};

        c.change(*frm);
        QCoreApplication::processEvents();
        TPenImage& s = Surface();
        ASSERT_NE(s.bai, 1.0);
        const surface::ViewState view{s.px, s.py, s.bai};
        const plat::Rect want = surface::PictureRectToScreen(view, area);
        ASSERT_TRUE(BoxShown());
        EXPECT_EQ(Box().Left(), s.x() + want.left);
        EXPECT_EQ(Box().Top(), s.y() + want.top);
        EXPECT_EQ(Box().Width(), plat::Rnd(area.Width() * s.bai));
        EXPECT_EQ(Box().Height(), plat::Rnd(area.Height() * s.bai));

        DragBox(20, 10);
        const Point moved{s.PenList->PenE(1).x, s.PenList->PenE(1).y};
        EXPECT_EQ(moved.x - first.x, plat::Rnd(20 / s.bai));
        EXPECT_EQ(moved.y - first.y, plat::Rnd(10 / s.bai));
    }
    ToolBarScale = 1;
}

// The undo command while a moved selection is shown gives the page just before the move,
// every other stroke kept; redo gives the move back.
TEST_F(SelectionBoxTest, UndoAndRedoCommandsStepOverAMove) {
    UseRedPen();
    Stroke(400, 300, 450, 330); // drawn first, outside the lasso
    const TPenList& list = *Surface().PenList;
    const int32_t header = list.Count();
    SelectAStroke({100, 100}, {160, 140});
    const int32_t count = list.Count();
    auto firstOfSelected = [&] { return Point{list.PenE(header + 1).x, list.PenE(header + 1).y}; };
    const Point before = firstOfSelected();
    DragBox(40, 30);
    const Point after = firstOfSelected();
    ASSERT_NE(after, before);

    frm->Commands->ActUndo->Execute();
    EXPECT_EQ(firstOfSelected(), before);
    EXPECT_EQ(Surface().PenList->Count(), count);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(IsRedInk(Surface().Composite().Row32(315)[425])); // the first stroke stays
    EXPECT_TRUE(IsRedInk(Surface().Composite().Row32(120)[130]));

    frm->Commands->ActRedo->Execute();
    EXPECT_EQ(firstOfSelected(), after);
    EXPECT_EQ(Surface().PenList->Count(), count);
    EXPECT_TRUE(IsRedInk(Surface().Composite().Row32(150)[170]));
}

} // namespace
