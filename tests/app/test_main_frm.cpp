// The main window's life cycle: what FormCreate builds, what the first-show step leaves,
// resizing and destruction.

#include "AppFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/Cursors.h"
#include "app/MainFrm.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "platform/ui/Monitors.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/DemoReplay.h"
#include "surface/PenImage.h"
#include "surface/ViewMapping.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using MainFrmTest = AppStateTest;

bool AllWhite(const plat::Bitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.Row32(y)[x] & 0xFFFFFFu) != 0xFFFFFFu) return false;
    return true;
}

// The middle of a red dot: red at (nearly) full coverage, nothing of the white page.
bool IsRedInk(uint32_t pixel) {
    const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return red >= 0xF0 && green <= 0x10 && blue <= 0x10;
}

TEST_F(MainFrmTest, FormCreateBuildsTheWindowWithoutAPage) {
    CrPenNo = -1;
    TMainFrm frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("インクワード 筆順"));
    EXPECT_EQ(frm.size(), QSize(320, 240));
    EXPECT_TRUE(frm.WordList.isEmpty());
    EXPECT_FALSE(frm.isWhite);
    EXPECT_FALSE(frm.isLast);
    ASSERT_NE(frm.PenImage, nullptr);
    EXPECT_TRUE(frm.PenImage->isFixed);
    EXPECT_EQ(frm.PenImage->geometry(), QRect(0, 24, 320, 216));
    EXPECT_EQ(frm.PenImage->sw, 0); // the first page comes with the timer
    ASSERT_EQ(frm.Doc.PenLists.size(), 1u);
    EXPECT_EQ(frm.PenImage->PenList, frm.Doc.PenLists[0].get());
    EXPECT_NE(frm.Doc.WBPenList, nullptr);
    EXPECT_EQ(CrPen, PenPresets[0]);
    EXPECT_EQ(CrPenNo, 0);
    EXPECT_EQ(frm.PenImage->PenColor, PenPresets[0].PenColor);
    EXPECT_TRUE(frm.Timer1->isActive());
    EXPECT_TRUE(frm.Timer1->isSingleShot());
    EXPECT_EQ(frm.Timer1->interval(), 10);
    for (int slot : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
        EXPECT_NE(plat::SlotCursorImage(slot), nullptr) << slot;

    ASSERT_EQ(frm.Panel1->MenuBar1->ButtonCount(), 3);
    EXPECT_EQ(frm.Panel1->MenuBar1->Button(0)->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(frm.Panel1->MenuBar1->Button(1)->text(), QStringLiteral("筆順(&J)"));
    EXPECT_EQ(frm.Panel1->MenuBar1->Button(2)->text(), QStringLiteral("ヘルプ(&H)"));
    EXPECT_EQ(frm.MainMenu1[1]->actions().value(2), frm.Commands->ActReplay->MenuAction());
    EXPECT_EQ(frm.Commands->ActReplay->MenuAction()->text(), QStringLiteral("筆順を再生(&R)"));
    EXPECT_EQ(frm.Commands->ActReplay->MenuAction()->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(frm.MainMenu1[1]->actions().value(3), frm.Commands->ActModelPlay->MenuAction());
    EXPECT_EQ(frm.Commands->ActModelPlay->MenuAction()->text(), QStringLiteral("お手本を再生(&P)"));
    EXPECT_EQ(frm.Commands->ActModelPlay->MenuAction()->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(frm.MainMenu1[0]->actions().value(10), frm.Commands->ActFileExit->MenuAction());
    EXPECT_EQ(frm.Commands->ActFileExit->MenuAction()->text(), QStringLiteral("終了(&X)"));
}

TEST_F(MainFrmTest, FirstShowRendersTheBlankPageInPenMode) {
    TMainFrm frm({QStringLiteral("/no/such/words.txt")});
    EXPECT_TRUE(frm.CommandLineWordFile.isEmpty());
    frm.show();
    frm.Timer1Timer();
    EXPECT_FALSE(frm.Timer1->isActive());
    EXPECT_EQ(frm.size(), QSize(320, 240)); // StartMaximize off: the design size stays
    EXPECT_EQ(frm.PICT.Width(), 320);
    EXPECT_EQ(frm.PICT.Height(), 216);
    EXPECT_TRUE(AllWhite(frm.PICT));
    EXPECT_EQ(frm.PenImage->sw, 320);
    EXPECT_EQ(frm.PenImage->sh, 216);
    EXPECT_TRUE(AllWhite(frm.PenImage->Composite()));
    EXPECT_EQ(frm.PenImage->MMode, 2);
    EXPECT_NE(frm.PenImage->CursorSlot(), 0);
    EXPECT_FALSE(UdoEnabled);
    EXPECT_FALSE(RedoEnabled);
    EXPECT_EQ(UdoIndexGet(), UdoTopGet());
}

TEST_F(MainFrmTest, StartMaximizePlacesTheWindowOnTheWorkArea) {
    StartMaximize = true;
    CrMonitor = 0;
    TMainFrm frm;
    frm.ShowCentred();
    frm.Timer1Timer();
    const plat::Rect area = plat::MonitorWorkArea(0);
    EXPECT_TRUE(frm.isMaximized());
    EXPECT_EQ(frm.frameGeometry().size(), QSize(area.Width(), area.Height()));
    // The page is sized to the maximised surface.
    EXPECT_EQ(frm.PICT.Width(), frm.PenImage->width());
    EXPECT_EQ(frm.PICT.Height(), frm.PenImage->height());
    EXPECT_EQ(frm.PenImage->height(), frm.height() - 24);
}

TEST_F(MainFrmTest, ResizeFollowsTheSurfaceAndKeepsThePage) {
    TMainFrm frm;
    frm.show();
    frm.Timer1Timer();
    EXPECT_EQ(frm.PenImage->Picture().Width(), 320);
    EXPECT_EQ(frm.PenImage->Picture().Height(), 216);
    frm.resize(500, 300);
    EXPECT_EQ(frm.PenImage->geometry(), QRect(0, 24, 500, 276));
    EXPECT_EQ(frm.PenImage->Picture().Width(), 500);
    EXPECT_EQ(frm.PenImage->Picture().Height(), 276);
    EXPECT_EQ(frm.PenImage->sw, 320); // the page is not rendered again
    EXPECT_EQ(frm.Panel1->width(), 500);
}

// After any size change the page is shown whole at one scale, and a stroke lands under
// the pointer: on the screen (the pixel under the pointer shows ink) and in the page (the
// recorded point is the page pixel shown there).
TEST_F(MainFrmTest, InkLandsUnderThePointerAfterAResize) {
    struct Case {
        const char* what;
        QSize size;
    };
    const Case cases[] = {
        {"larger, same shape", {640, 456}}, {"smaller, same shape", {160, 132}},
        {"wider only", {900, 240}},         {"taller only", {320, 600}},
        {"odd sizes", {333, 277}},          {"back to the page's own size", {320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PenModelDefaultsSet();
        UdoInit();
        TMainFrm frm;
        frm.show();
        frm.Timer1Timer(); // a 320 x 216 page
        frm.resize(c.size);
        TPenImage& s = *frm.PenImage;
        ASSERT_EQ(s.Picture().Width(), c.size.width());
        ASSERT_EQ(s.Picture().Height(), c.size.height() - 24);
        EXPECT_EQ(s.sw, 320);
        // One scale for both axes, the page centred and whole.
        const double fit = std::min(c.size.width() / 320.0, (c.size.height() - 24) / 216.0);
        EXPECT_DOUBLE_EQ(s.bai, fit);
        const plat::Point topLeft = surface::PictureToScreen({s.px, s.py, s.bai}, {0, 0});
        const plat::Point bottomRight = surface::PictureToScreen({s.px, s.py, s.bai}, {320, 216});
        EXPECT_GE(topLeft.x, 0);
        EXPECT_GE(topLeft.y, 0);
        EXPECT_LE(bottomRight.x, s.Picture().Width());
        EXPECT_LE(bottomRight.y, s.Picture().Height());

        // A dot of a wide red pen at points spread over the shown page.
        CrPen = {0x0000FF, 16, PEN_KIND_PEN};
        s.DPenSet(CrPen);
        for (const double f : {0.25, 0.5, 0.8}) {
            const int32_t x = topLeft.x + static_cast<int32_t>((bottomRight.x - topLeft.x) * f);
            const int32_t y = topLeft.y + static_cast<int32_t>((bottomRight.y - topLeft.y) * f);
            SCOPED_TRACE(testing::Message() << "pointer at " << x << "," << y);
            const int32_t before = s.PenList->Count();
            s.MouseDown(plat::MouseButton::Left, plat::ssLeft, x, y);
            s.MouseUp(plat::MouseButton::Left, 0, x, y);
            ASSERT_GT(s.PenList->Count(), before);
            const TPenE first = s.PenList->PenE(before + 1);
            const plat::Point back =
                surface::PictureToScreen({s.px, s.py, s.bai}, {first.x, first.y});
            EXPECT_LE(std::abs(back.x - x), 1);
            EXPECT_LE(std::abs(back.y - y), 1);
            EXPECT_TRUE(IsRedInk(s.Picture().Row32(y)[x])) << "screen under the pointer";
            EXPECT_TRUE(IsRedInk(s.Composite().Row32(first.y)[first.x])) << "page";
        }
    }
}

// The character under the pen is looked up in page pixels, also when the page is shown
// scaled.
TEST_F(MainFrmTest, StrokeOrderColumnsFollowTheScaledPage) {
    TMainFrm frm;
    frm.show();
    frm.Timer1Timer();
    frm.WordPages->WordDisp(QStringLiteral("山川"));
    ASSERT_EQ(frm.Doc.CharTable.Columns.size(), 2u);
    frm.resize(160, 132); // half the size
    TPenImage& s = *frm.PenImage;
    ASSERT_DOUBLE_EQ(s.bai, 0.5);
    s.DPenSet(FUDE_PEN);
    // Just right of the first character's edge: the second character.
    const plat::Point at = surface::PictureToScreen({s.px, s.py, s.bai},
                                                    {frm.Doc.CharTable.Columns[0].XRight + 4, 108});
    s.MouseDown(plat::MouseButton::Left, plat::ssLeft, at.x, at.y);
    s.MouseUp(plat::MouseButton::Left, 0, at.x, at.y);
    EXPECT_EQ(frm.Doc.CharTable.Columns[0].StrokeCount, 0);
    EXPECT_EQ(frm.Doc.CharTable.Columns[1].StrokeCount, 1);
}

// ToolBarScale 2 gives the large tool bar from the start: the strip, every tool button
// and its picture twice the size, the pictures' sharp double-size drawings, the surface
// below the strip. Applying a changed value later lays the window out again.
TEST_F(MainFrmTest, LargeToolBarDoublesTheStripAndTheButtons) {
    struct Case {
        int32_t stored;
        int factor;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {0, 1}, {7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ToolBarScale = c.stored;
        TMainFrm frm;
        frm.resize(1000, 400); // room for every button
        frm.show();
        frm.Timer1Timer();
        QCoreApplication::processEvents();
        const int strip = 24 * c.factor;
        EXPECT_EQ(frm.Panel1->height(), strip);
        EXPECT_EQ(frm.PenImage->geometry(), QRect(0, strip, 1000, 400 - strip));
        EXPECT_EQ(frm.PICT.Height(), 400 - strip);
        TCommands& cmds = *frm.Commands;
        for (plat::TToolButton* b : {cmds.TBOrderZero, cmds.TBPenColor, cmds.TBWBrd}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(b->size(), QSize(25 * c.factor, strip));
            EXPECT_EQ(b->iconSize(), QSize(18 * c.factor, 18 * c.factor));
            // The icon has a drawing of exactly that size: nothing is blurred by scaling.
            EXPECT_TRUE(b->icon().availableSizes().contains(b->iconSize()));
        }
        for (plat::TToolButton* b : {cmds.TBPen, cmds.TBErase})
            EXPECT_EQ(b->size(), QSize(38 * c.factor, strip)) << b->objectName().toStdString();
        EXPECT_EQ(frm.Panel1->MenuBar1->Button(0)->height(), strip);
    }

    // A change while the program runs.
    ToolBarScale = 1;
    TMainFrm frm;
    frm.resize(1000, 400);
    frm.show();
    frm.Timer1Timer();
    ToolBarScale = 2;
    frm.ToolBarScaleApply();
    QCoreApplication::processEvents();
    EXPECT_EQ(frm.Panel1->height(), 48);
    EXPECT_EQ(frm.Commands->TBOrderZero->size(), QSize(50, 48));
    EXPECT_EQ(frm.PenImage->geometry(), QRect(0, 48, 1000, 352));
    EXPECT_EQ(frm.PenImage->Picture().Height(), 352);
    ToolBarScale = 1;
    frm.ToolBarScaleApply();
    EXPECT_EQ(frm.Panel1->height(), 24);
    EXPECT_EQ(frm.PenImage->geometry(), QRect(0, 24, 1000, 376));
}

// Switching the large tool bar while the whiteboard is on show shows it afresh, as a page
// switch does: the board fills the surface, no black margin beside it, its strokes kept.
TEST_F(MainFrmTest, WhiteboardHasNoBlackBarsAfterTheToolBarScaleChanges) {
    struct Case {
        const char* name;
        int32_t from, to;
        bool classroom; // 教室表示 gives the large tool bar whatever ToolBarScale says
    } cases[] = {
        {"normal to large", 1, 2, false},
        {"large to normal", 2, 1, false},
        {"classroom display on", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolBarScale = c.from;
        ClassroomDisplay = false;
        WBBrushColor = 0x006600; // a green board
        TMainFrm frm;
        frm.resize(1000, 400);
        frm.show();
        frm.Timer1Timer();
        frm.WordPages->ActWBrdExecute();
        ASSERT_TRUE(frm.isWhite);
        TPenImage& s = *frm.PenImage;
        s.MouseDown(plat::MouseButton::Left, plat::ssLeft, 400, 100);
        s.MouseMove(plat::ssLeft, 600, 200);
        s.MouseUp(plat::MouseButton::Left, 0, 600, 200);
        const int32_t written = frm.Doc.WBPenList->Count();
        ASSERT_GT(written, 0);

        ToolBarScale = c.to;
        ClassroomDisplay = c.classroom;
        frm.ToolBarScaleApply();
        QCoreApplication::processEvents();
        const int strip = 24 * ToolBarScaleEffective();
        ASSERT_EQ(frm.Panel1->height(), strip);
        EXPECT_TRUE(frm.isWhite);
        EXPECT_EQ(s.PenList, frm.Doc.WBPenList.get());
        EXPECT_EQ(frm.Doc.WBPenList->Count(), written);
        // Shown at one to one from the top left, as after a page switch.
        EXPECT_EQ(s.bai, 1.0);
        EXPECT_EQ(s.px, 0);
        EXPECT_EQ(s.py, 0);
        const plat::Bitmap& shown = s.Picture();
        ASSERT_EQ(shown.Width(), 1000);
        ASSERT_EQ(shown.Height(), 400 - strip);
        int black = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x : {0, 1, 2, 20, 979, 997, 998, 999})
                black += (shown.Row32(y)[x] & 0xFFFFFF) == 0;
        EXPECT_EQ(black, 0);
        EXPECT_EQ(shown.Row32(10)[0] & 0xFFFFFF, 0x006600u); // the board's colour as stored
    }
    ClassroomDisplay = false;
}

// 教室表示 gives the large tool bar and its large menus; ToolBarScale stays as stored.
TEST_F(MainFrmTest, ClassroomDisplayGivesTheLargeToolBarAndMenus) {
    ToolBarScale = 1;
    ClassroomDisplay = true;
    EXPECT_EQ(ToolBarScaleEffective(), 2);
    TMainFrm frm;
    frm.resize(1000, 400);
    frm.show();
    frm.Timer1Timer();
    EXPECT_EQ(frm.Panel1->height(), 48);
    EXPECT_EQ(ToolBarScale, 1);
    const int appIcon = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The menu strip's menus and the tool buttons' menus alike.
    for (QMenu* menu : {frm.Panel1->MenuBar1->Button(0)->menu(), frm.Commands->TBPen->menu(),
                        frm.Commands->TBPenColor->menu(), frm.Commands->TBErase->menu()}) {
        ASSERT_NE(menu, nullptr);
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), 2 * appIcon);
        EXPECT_TRUE(menu->testAttribute(Qt::WA_SetFont));
    }
    ClassroomDisplay = false;
    frm.ToolBarScaleApply();
    EXPECT_EQ(frm.Panel1->height(), 24);
    EXPECT_EQ(frm.Commands->TBPen->menu()->style(), QApplication::style());
}

TEST_F(MainFrmTest, PenDownWithoutAWordCountsNoCharacter) {
    TMainFrm frm;
    frm.Timer1Timer();
    frm.PenImage->DPenSet(FUDE_PEN);
    frm.Doc.CharTable.Columns.clear();
    EXPECT_EQ(frm.Doc.CharTable.CountGet(10), -1);
    frm.MSDown(plat::MouseButton::Left, plat::ssLeft, 10, 10);
    EXPECT_EQ(frm.PenImage->PenList->Count(), 0);
}

// The stroke lists are the window's document's: they go with the window (freeing them is
// the document's, tested in test_page_document).
TEST_F(MainFrmTest, EveryWindowHasPagesOfItsOwn) {
    auto first = std::make_unique<TMainFrm>();
    first->Doc.PenListsSet(3);
    first->Doc.WBPenList->AddXY(1, 1, 0);
    const TMainFrm second;
    ASSERT_EQ(second.Doc.PenLists.size(), 1u);
    EXPECT_EQ(second.Doc.WBPenList->Count(), 0);
    first.reset();
    EXPECT_EQ(second.Doc.PenLists.size(), 1u);
    EXPECT_EQ(second.PenImage->PenList, second.Doc.PenLists[0].get());
}

} // namespace
