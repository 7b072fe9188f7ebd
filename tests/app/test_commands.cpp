// The command set: the action table, the update handlers' presentation rules, what the
// execute handlers do to the tool state and the surface, the menus and the tool bar.

#include "AppFixture.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/Cursors.h"
#include "app/MainFrm.h"
#include "app/TopStrip.h"
#include "platform/ui/Action.h"
#include "platform/ui/CursorSlots.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/PenImage.h"

#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>
#include <set>

namespace {

class CommandsTest : public AppStateTest {
protected:
    // Each test gets its own main frame, built after the base fixture's setup. One Timer1Timer
    // call brings it to its starting state. cmds and surface are plain pointers into that frame
    // and are only valid while frm holds it.
    void SetUp() override {
        AppStateTest::SetUp();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer(); // blank page, pen mode
        cmds = frm->Commands.get();
        surface = frm->PenImage;
    }
    // The frame is destroyed before the base fixture tears down, so cmds and surface dangle from
    // here on and must not be touched.
    void TearDown() override {
        frm.reset();
        AppStateTest::TearDown();
    }

    // Looks an action up by its Latin-1 name in the command list. A name the list lacks is
    // reported as a test failure that carries the name.
    plat::TAction& Act(const char* name) {
        plat::TAction* action = cmds->Action(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return *action;
    }
    // One stroke with the surface's pen, in control pixels.
    void Stroke(int32_t x, int32_t y) {
        // One press, one move of 20 pixels right and 5 down, and a release at the moved point, all
        // with the left button. This makes a single short segment, so each call adds one whole
        // stroke to the page's pen list.
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, x, y);
        surface->MouseMove(plat::ssLeft, x + 20, y + 5);
        surface->MouseUp(plat::MouseButton::Left, 0, x + 20, y + 5);
    }
    // Names of the actions of a menu's items, "-" for a separator.
    static QStringList ItemNames(const QMenu* menu) {
        // Walks the menu's items in order. An item whose action is not backed by a TAction shows
        // up as "?", so an unbound item fails the comparison visibly instead of being skipped.
        QStringList names;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator()) {
                names << QStringLiteral("-");
                continue;
            }
            const plat::TAction* action = plat::TAction::FromMenuAction(item);
            names << (action != nullptr ? action->Name() : QStringLiteral("?"));
        }
        return names;
    }
    // Keeps only the tool bar widgets that are TToolButtons, in the tool bar's own action order,
    // which is the order they appear left to right.
    std::vector<plat::TToolButton*> ToolButtons() const {
        std::vector<plat::TToolButton*> buttons;
        QToolBar* bar = frm->Panel1->ToolBar1;
        for (QAction* item : bar->actions())
            if (auto* button = qobject_cast<plat::TToolButton*>(bar->widgetForAction(item)))
                buttons.push_back(button);
        return buttons;
    }

    std::unique_ptr<TMainFrm> frm;
    TCommands* cmds = nullptr;
    TPenImage* surface = nullptr;
};

// Checks each table row: its name starts with "Act" and is unique, it has an execute handler, and
// its image lies in [-1, kImageListCount). The action built from the row must have an OnExecute,
// and an OnUpdate exactly when the row has an update handler.
TEST_F(CommandsTest, ActionTableIsConsistentAndBuiltAsWritten) {
    const std::span<const TCommandRow> table = CommandTable();
    std::set<QString> names;
    for (const TCommandRow& row : table) {
        const QString name = QString::fromUtf8(row.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(QStringLiteral("Act")));
        EXPECT_TRUE(names.insert(name).second) << "duplicate";
        EXPECT_NE(row.execute, nullptr);
        EXPECT_GE(row.image, -1);
        EXPECT_LT(row.image, kImageListCount);
        plat::TAction* action = cmds->Action(name);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(static_cast<bool>(action->OnExecute));
        EXPECT_EQ(static_cast<bool>(action->OnUpdate), row.update != nullptr);
    }
    // Every row's name was found in the list, and the names are distinct. With equal counts, the
    // list therefore holds no action that the table lacks.
    EXPECT_EQ(cmds->ActionList1->Actions().size(), table.size());

    // Only the file, help and setup commands have no update handler.
    const std::set<QString> withoutUpdate = {"ActFileSave",  "ActLessonOpen", "ActLessonSave",
                                             "ActPdfExport", "ActFileSetup",  "ActFileExit",
                                             "ActHelpAbout", "ActiHelp"};
    // The check runs both ways for the table's rows: a row without an update handler must be named
    // in the set, and a row named in the set must have none.
    for (const TCommandRow& row : table)
        EXPECT_EQ(row.update == nullptr, withoutUpdate.count(QString::fromUtf8(row.name)) == 1)
            << row.name;

    // Expected state of one live action. An empty caption or hint means none. An empty shortcut
    // text builds an empty QKeySequence, meaning no shortcut.
    struct Row {
        const char* name;
        const char* caption;
        const char* hint;
        int32_t tag;
        int32_t image;
        const char* shortCut;
    };
    // As the actions stand after start-up: the colour and width captions and tags come
    // from the pen tables, the others as designed.
    const Row rows[] = {
        {"ActFude", "", "筆順ペン", 0, 40, ""},
        {"ActPenColor", "", "ペンの色", 0, 25, ""},
        {"ActPenColor1", "Cyan(&1)", "", 0xFFFF00, 1, ""},
        {"ActPenColor0", "Rainbow(&0)", "", 0x08000000, 0, ""},
        {"ActPenWidth08", "Width 8(&4)", "", 8, 23, ""},
        {"ActPenWidth", "", "ペンの太さ", 0, 44, ""},
        {"ActPenAlpha0", "蛍光ペン(&M)", "", 0, 18, ""},
        {"ActPenAlpha1", "ペン(&P)", "", 1, 19, ""},
        {"ActErase2", "消しゴム 中(&2)", "", 2, 11, ""},
        {"ActEraseAll", "全部消す(&A)", "", 0, 9, ""},
        {"ActPen07", "Highlighter Thick(&7)", "", 7, 33, ""},
        {"ActImgB", "", "前の単語", 0, 36, ""},
        {"ActImgF", "", "次の単語", 0, 37, ""},
        {"ActUndo", "", "", 0, 41, "Ctrl+Z"},
        {"ActRedo", "", "", 0, 42, "Ctrl+Y"},
        {"ActFileOpen", "開く...(&O)", "", 0, -1, ""},
        {"ActFileSave", "保存...(&F)", "", 0, -1, "Ctrl+S"},
        {"ActLessonOpen", "授業を開く...(&L)", "", 0, -1, ""},
        {"ActLessonSave", "授業を保存...(&V)", "", 0, -1, ""},
        {"ActPdfExport", "PDFに書き出す...(&P)", "", 0, -1, ""},
        {"ActFileExit", "終了(&X)", "", 0, -1, "Ctrl+X"},
        {"ActHelpAbout", "このアプリケーションについて...(&A)", "", 0, -1, ""},
        {"ActiHelp", "Web ヘルプ...(&H)", "", 0, -1, ""},
        {"ActOrderCheck", "筆順チェック(&C)", "書いた画の筆順をその場で確かめます", 0, -1, ""},
        {"ActOrderModel", "お手本(&M)", "お手本の筆順を矢印で示します", 1, -1, ""},
        {"ActModelPlay", "お手本を再生(&P)", "", 0, -1, "F7"},
        {"ActClassroom", "教室表示(&K)", "筆順の色と番号を教室の後ろからも見えるようにします", 0,
         -1, ""},
        {"ActReplay", "筆順を再生(&R)", "", 0, -1, "F6"},
        {"ActShape", "", "図形", 0, 45, ""},
        {"ActShape0", "直線", "", 8, 46, ""},
        {"ActShape1", "四角", "", 9, 47, ""},
        {"ActShape2", "円", "", 10, 48, ""},
        {"ActShape3", "楕円", "", 12, 49, ""},
        {"ActShape4", "フリーハンド", "", 2, 45, ""},
    };
    // All five properties are compared for every listed row, so a change to any caption, hint,
    // tag, image or key in the table or in start-up shows here by the action's name.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const plat::TAction& action = Act(row.name);
        EXPECT_EQ(action.Caption(), QString::fromUtf8(row.caption));
        EXPECT_EQ(action.Hint(), QString::fromUtf8(row.hint));
        EXPECT_EQ(action.Tag(), row.tag);
        EXPECT_EQ(action.ImageIndex(), row.image);
        EXPECT_EQ(action.ShortCut(), QKeySequence(QString::fromLatin1(row.shortCut)));
    }
    // The design-time texts of the colour and width commands are in the table.
    const auto rowOf = [&](const char* name) {
        for (const TCommandRow& row : table)
            if (QString::fromUtf8(row.name) == QLatin1String(name)) return row;
        return TCommandRow{};
    };
    // Start-up replaced this design caption: the live action was checked above to read
    // "Rainbow(&0)". The table and the live action can therefore differ for the colour and width
    // families.
    EXPECT_EQ(QString::fromUtf8(rowOf("ActPenColor0").caption), QStringLiteral("レインボー(&0)"));
    EXPECT_EQ(rowOf("ActPenColor6").tag, 0x0000FF);
    EXPECT_EQ(QString::fromUtf8(rowOf("ActPenWidth16").caption), QStringLiteral("太さ 16(&5)"));
    EXPECT_EQ(rowOf("ActPenWidth16").image, 24);

    // The shortcuts live on the window, so they work while no menu is open.
    EXPECT_TRUE(frm->actions().contains(cmds->ActFileSave->MenuAction()));
    EXPECT_EQ(cmds->ActFileSave->MenuAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    // Menus in order, every item bound to an action of the list.
    using L = QStringList;
    // Items and separators are compared in full order for each menu bar entry and each pop-up. A
    // reordered, added or unbound item fails the whole list.
    EXPECT_EQ(ItemNames(frm->MainMenu1.value(0)),
              (L{"ActFileOpen", "ActFileSave", "ActFileClose", "-", "ActLessonOpen",
                 "ActLessonSave", "ActPdfExport", "-", "ActFileSetup", "-", "ActFileExit"}));
    EXPECT_EQ(frm->MainMenu1.value(0)->title(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(ItemNames(frm->MainMenu1.value(1)), (L{"ActOrderCheck", "ActOrderModel", "ActReplay",
                                                     "ActModelPlay", "-", "ActClassroom"}));
    EXPECT_EQ(frm->MainMenu1.value(1)->title(), QStringLiteral("筆順(&J)"));
    EXPECT_EQ(ItemNames(frm->MainMenu1.value(2)), (L{"ActHelpAbout", "ActiHelp"}));
    EXPECT_EQ(frm->MainMenu1.value(2)->title(), QStringLiteral("ヘルプ(&H)"));
    // All ten preset commands are in the pen menu whatever PenCount is. Visibility, not
    // membership, limits how many the user sees.
    EXPECT_EQ(ItemNames(cmds->PMPen),
              (L{"ActPen00", "ActPen01", "ActPen02", "ActPen03", "ActPen04", "ActPen05", "ActPen06",
                 "ActPen07", "ActPen08", "ActPen09", "-", "ActFileSetup"}));
    EXPECT_EQ(ItemNames(cmds->PMPenColor),
              (L{"ActPenColor0", "ActPenColor1", "ActPenColor2", "ActPenColor3", "ActPenColor4",
                 "ActPenColor5", "ActPenColor6", "ActPenColor7", "ActPenColor8"}));
    EXPECT_EQ(ItemNames(cmds->PMPenWidth), (L{"ActPenWidth01", "ActPenWidth02", "ActPenWidth04",
                                              "ActPenWidth08", "ActPenWidth16"}));
    EXPECT_EQ(ItemNames(cmds->PMPenAlpha), (L{"ActPenAlpha1", "ActPenAlpha0"}));
    EXPECT_EQ(ItemNames(cmds->PMErase),
              (L{"ActErase1", "ActErase2", "ActErase3", "-", "ActEraseAll"}));
    EXPECT_EQ(ItemNames(cmds->PMShape),
              (L{"ActShape0", "ActShape1", "ActShape2", "ActShape3", "ActShape4"}));

    // The tool bar, left to right, every button bound to an action of the list.
    QStringList buttons;
    // The button's action must be the very object the list returns for its name, not just an
    // action with the same name.
    for (plat::TToolButton* button : ToolButtons()) {
        ASSERT_NE(button->Action(), nullptr);
        EXPECT_EQ(cmds->Action(button->Action()->Name()), button->Action());
        buttons << button->objectName() + QLatin1Char('=') + button->Action()->Name();
    }
    EXPECT_EQ(buttons,
              (L{"TBShape=ActShape", "TBOrderZero=ActFude", "TBPen=ActPen",
                 "TBPenColor=ActPenColor", "TBPenWidth=ActPenWidth", "TBPenAlpha=ActPenAlpha",
                 "TBErase=ActErase", "TBUndo=ActUndo", "TBRedo=ActRedo", "TBLasso=ActLasso",
                 "ToolButton1=ActImgB", "ToolButton2=ActImgF", "TBWBrd=ActWBrd"}));
    // MenuButtonPopup splits the pen and eraser buttons: a press on the body runs the action, and
    // only the arrow opens the menu. The colour, width, kind and shape buttons use InstantPopup,
    // so any press opens their menu and never runs the action directly.
    EXPECT_EQ(cmds->TBPen->menu(), cmds->PMPen);
    EXPECT_EQ(cmds->TBPen->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(cmds->TBErase->menu(), cmds->PMErase);
    EXPECT_EQ(cmds->TBErase->popupMode(), QToolButton::MenuButtonPopup);
    for (plat::TToolButton* button : {cmds->TBPenColor, cmds->TBPenWidth, cmds->TBPenAlpha})
        EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup)
            << button->objectName().toStdString();
    EXPECT_EQ(cmds->TBPenColor->menu(), cmds->PMPenColor);
    EXPECT_EQ(cmds->TBPenWidth->menu(), cmds->PMPenWidth);
    EXPECT_EQ(cmds->TBPenAlpha->menu(), cmds->PMPenAlpha);
    EXPECT_EQ(cmds->TBShape->menu(), cmds->PMShape);
    EXPECT_EQ(cmds->TBShape->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(cmds->TBShape->toolTip(), QStringLiteral("図形"));
    // The stroke-order button runs its command directly and has no menu. Its tooltip and icon come
    // from ActFude, whose caption is empty.
    EXPECT_EQ(cmds->TBOrderZero->menu(), nullptr);
    EXPECT_EQ(cmds->TBOrderZero->toolTip(), QStringLiteral("筆順ペン"));
    EXPECT_EQ(cmds->ToolButton1->toolTip(), QStringLiteral("前の単語"));
    EXPECT_EQ(cmds->ToolButton2->toolTip(), QStringLiteral("次の単語"));
    EXPECT_FALSE(cmds->TBOrderZero->icon().isNull());
}

// Each case sets one global value and runs UpdateAll. Every member of the named family must then
// be checked exactly when it is listed, and must stay enabled. Empty lists cover values that match
// no member's tag, such as colour 0x123456 or width 12: then nothing in the family is checked.
TEST_F(CommandsTest, FamiliesAreCheckedByTheirTag) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<const char*> family;
        std::set<std::string> checked;
    };
    const std::vector<const char*> colours = {"ActPenColor0", "ActPenColor1", "ActPenColor2",
                                              "ActPenColor3", "ActPenColor4", "ActPenColor5",
                                              "ActPenColor6", "ActPenColor7", "ActPenColor8"};
    const std::vector<const char*> widths = {"ActPenWidth01", "ActPenWidth02", "ActPenWidth04",
                                             "ActPenWidth08", "ActPenWidth16"};
    const std::vector<const char*> kinds = {"ActPenAlpha0", "ActPenAlpha1"};
    const std::vector<const char*> erasers = {"ActEraseAll", "ActErase1", "ActErase2", "ActErase3"};
    const Case cases[] = {
        {"blue", [] { CrPen.PenColor = 0xFF0000; }, colours, {"ActPenColor2"}},
        {"rainbow", [] { CrPen.PenColor = RAINBOW; }, colours, {"ActPenColor0"}},
        {"black", [] { CrPen.PenColor = 0; }, colours, {"ActPenColor3"}},
        {"no menu colour", [] { CrPen.PenColor = 0x123456; }, colours, {}},
        {"width 8", [] { CrPen.PenWidth = 8; }, widths, {"ActPenWidth08"}},
        {"width 1", [] { CrPen.PenWidth = 1; }, widths, {"ActPenWidth01"}},
        {"width 12", [] { CrPen.PenWidth = 12; }, widths, {}},
        {"highlighter", [] { CrPen.PenAlpha = 0; }, kinds, {"ActPenAlpha0"}},
        {"pen", [] { CrPen.PenAlpha = 1; }, kinds, {"ActPenAlpha1"}},
        {"erase all", [] { EraseDefault = 0; }, erasers, {"ActEraseAll"}},
        {"medium eraser", [] { EraseDefault = 2; }, erasers, {"ActErase2"}},
        {"large eraser", [] { EraseDefault = 3; }, erasers, {"ActErase3"}},
    };
    // State carries over from one case to the next. This is harmless because each case sets the
    // one value its family is compared against.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        cmds->UpdateAll();
        for (const char* name : c.family) {
            EXPECT_EQ(Act(name).Checked(), c.checked.count(name) == 1) << name;
            EXPECT_TRUE(Act(name).Enabled()) << name;
        }
    }
    // A checked menu item shows its check mark.
    CrPen.PenColor = 0xFF0000;
    cmds->UpdateAll();
    EXPECT_TRUE(Act("ActPenColor2").MenuAction()->isChecked());
    EXPECT_FALSE(Act("ActPenColor1").MenuAction()->isChecked());
}

// Only the first PenCount presets are shown. A preset is checked when the whole preset equals
// CrPen, so preset 0 differs in PenAlpha alone and stays unchecked. Preset 5 is checked while
// hidden, because the check does not depend on visibility.
TEST_F(CommandsTest, PresetsShowUpToPenCountAndEveryEqualPresetIsChecked) {
    PenCount = 3;
    CrPen = {0x00FF00, 6, 1};
    PenPresets[1] = CrPen;
    PenPresets[2] = CrPen;
    PenPresets[0] = {0x00FF00, 6, 0}; // differs in the kind only
    PenPresets[5] = CrPen;            // beyond PenCount
    cmds->UpdateAll();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        plat::TAction& action = *cmds->ActPenXX[static_cast<size_t>(i)];
        EXPECT_EQ(action.Visible(), i < 3);
        EXPECT_EQ(action.MenuAction()->isVisible(), i < 3);
        EXPECT_EQ(action.Checked(), i == 1 || i == 2 || i == 5);
        // The caption is the preset's pen name followed by its index as the accelerator. For
        // example, index 1 gives PenNameGet(PenPresets[1]) plus "(&1)".
        EXPECT_EQ(action.Caption(),
                  PenNameGet(PenPresets[static_cast<size_t>(i)]) + QStringLiteral("(&%1)").arg(i));
    }
    EXPECT_EQ(cmds->ActPenXX[1]->Caption(), QStringLiteral("Pen Middle(&1)"));

    // Hidden items are updated when their menu opens, so they come back.
    PenCount = 10;
    // Opening the pen menu runs the update again. Raising PenCount to 10 thus makes preset 9
    // visible as soon as the menu is about to show, without waiting for another UpdateAll.
    emit cmds->PMPen->aboutToShow();
    EXPECT_TRUE(cmds->ActPenXX[9]->Visible());
}

// Each case resets isWhite to false, applies its change, runs UpdateAll and checks what the
// buttons and actions show. Other globals carry over, so a case that needs a value sets it itself.
TEST_F(CommandsTest, PresentationRulesOfTheToolButtons) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"eraser size 0", [] { EraseDefault = 0; },
         [&] {
             // The eraser button's picture is 9 plus the stored size: size 0 gives 9, 2 gives 11
             // and 3 gives 12. Size 0 also switches the hint to the erase-all text, and the
             // tooltip shows it without the accelerator.
             EXPECT_EQ(cmds->ActErase->ImageIndex(), 9);
             EXPECT_EQ(cmds->ActErase->Hint(), QStringLiteral("全部消す(&E)"));
             EXPECT_EQ(cmds->TBErase->toolTip(), QStringLiteral("全部消す"));
         }},
        {"eraser size 2", [] { EraseDefault = 2; },
         [&] {
             EXPECT_EQ(cmds->ActErase->ImageIndex(), 11);
             EXPECT_EQ(cmds->ActErase->Hint(), QStringLiteral("消しゴム(&E)"));
             EXPECT_EQ(cmds->TBErase->toolTip(), QStringLiteral("消しゴム"));
         }},
        {"eraser size 3", [] { EraseDefault = 3; },
         [&] { EXPECT_EQ(cmds->ActErase->ImageIndex(), 12); }},
        {"stored eraser size out of range", [] { EraseDefault = 7; },
         [&] {
             // Size 7 is out of range and is shown as size 3, image 12, rather than as 9 + 7 = 16.
             // The hint stays the eraser text, not the erase-all one.
             EXPECT_EQ(cmds->ActErase->ImageIndex(), 12); // erases as the large eraser
             EXPECT_EQ(cmds->ActErase->Hint(), QStringLiteral("消しゴム(&E)"));
         }},
        {"stroke-order pen on the word page", [&] { surface->DPenSet(FUDE_PEN); },
         [&] {
             // Down reflects that the stroke-order pen is the surface's current pen, and the tool
             // button's pressed state follows it.
             EXPECT_TRUE(cmds->ActFude->Enabled());
             EXPECT_TRUE(cmds->ActFude->Down());
             EXPECT_TRUE(cmds->TBOrderZero->isChecked());
         }},
        {"stroke-order pen on the whiteboard",
         [&] {
             // The set step runs after the loop's reset of isWhite, so this case alone sees the
             // whiteboard with the stroke-order pen on. The command is then both disabled and
             // shown released.
             surface->DPenSet(FUDE_PEN);
             frm->isWhite = true;
         },
         [&] {
             EXPECT_FALSE(cmds->ActFude->Enabled());
             EXPECT_FALSE(cmds->ActFude->Down());
             EXPECT_FALSE(cmds->TBOrderZero->isEnabled());
             EXPECT_FALSE(cmds->TBOrderZero->isChecked());
         }},
        {"ordinary pen", [&] { surface->DPenSet(CrPen); },
         [&] {
             EXPECT_TRUE(cmds->ActFude->Enabled());
             EXPECT_FALSE(cmds->ActFude->Down());
         }},
        {"undo possible", [] { UdoEnabled = true, RedoEnabled = false; },
         [&] {
             EXPECT_TRUE(cmds->ActUndo->Enabled());
             EXPECT_FALSE(cmds->ActRedo->Enabled());
         }},
        {"redo possible", [] { UdoEnabled = false, RedoEnabled = true; },
         [&] {
             EXPECT_FALSE(cmds->ActUndo->Enabled());
             EXPECT_TRUE(cmds->ActRedo->Enabled());
         }},
        {"pen pressure", [] { PenPressure = true; },
         [&] { EXPECT_FALSE(cmds->ActLasso->Enabled()); }},
        {"no pen pressure", [] { PenPressure = false; },
         [&] { EXPECT_TRUE(cmds->ActLasso->Enabled()); }},
        {"no words", [&] { frm->WordList.clear(); },
         [&] {
             // With an empty word list, both page-stepping commands and the forward button are
             // disabled. A single word is enough to enable both directions.
             EXPECT_FALSE(cmds->ActImgB->Enabled());
             EXPECT_FALSE(cmds->ActImgF->Enabled());
             EXPECT_FALSE(cmds->ToolButton2->isEnabled());
         }},
        {"one word", [&] { frm->WordList = {QStringLiteral("山")}; },
         [&] {
             EXPECT_TRUE(cmds->ActImgB->Enabled());
             EXPECT_TRUE(cmds->ActImgF->Enabled());
         }},
        {"word page", [&] { frm->isWhite = false; },
         [&] {
             // Off the whiteboard, the whiteboard button shows picture 38 and offers the
             // whiteboard. On the whiteboard it shows 39 and offers the way back, and open and
             // close are disabled while save stays enabled.
             EXPECT_EQ(cmds->ActWBrd->ImageIndex(), 38);
             EXPECT_EQ(cmds->ActWBrd->Hint(), QStringLiteral("ホワイトボード"));
             EXPECT_TRUE(cmds->ActFileOpen->Enabled());
             EXPECT_TRUE(cmds->ActFileClose->Enabled());
         }},
        {"whiteboard", [&] { frm->isWhite = true; },
         [&] {
             EXPECT_EQ(cmds->ActWBrd->ImageIndex(), 39);
             EXPECT_EQ(cmds->ActWBrd->Hint(), QStringLiteral("筆順"));
             EXPECT_EQ(cmds->TBWBrd->toolTip(), QStringLiteral("筆順"));
             EXPECT_FALSE(cmds->ActFileOpen->Enabled());
             EXPECT_FALSE(cmds->ActFileClose->Enabled());
             EXPECT_FALSE(cmds->ActFileOpen->MenuAction()->isEnabled());
             EXPECT_TRUE(cmds->ActFileSave->Enabled());
         }},
        {"highlighter kind", [] { CrPen.PenAlpha = 0; },
         [&] {
             // The pen button and the kind button share the kind's picture: 18 for kind 0 and 19
             // for kind 1.
             EXPECT_EQ(cmds->ActPen->ImageIndex(), 18);
             EXPECT_EQ(cmds->ActPenAlpha->ImageIndex(), 18);
         }},
        {"pen kind", [] { CrPen.PenAlpha = 1; },
         [&] {
             EXPECT_EQ(cmds->ActPen->ImageIndex(), 19);
             EXPECT_EQ(cmds->ActPenAlpha->ImageIndex(), 19);
         }},
        {"stored kind other than 0 or 1 draws as a highlighter", [] { CrPen.PenAlpha = 2; },
         [&] { EXPECT_EQ(cmds->ActPen->ImageIndex(), 18); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frm->isWhite = false;
        c.set();
        cmds->UpdateAll();
        c.check();
    }
    // The group buttons are held pressed; the pen button is never disabled.
    for (plat::TToolButton* button : {cmds->TBPenColor, cmds->TBPenWidth, cmds->TBPenAlpha})
        EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
    EXPECT_FALSE(cmds->TBPen->isChecked());
    EXPECT_TRUE(cmds->ActPen->Enabled());
    // A click does not toggle the pressed state: it belongs to the action.
    cmds->TBPen->click();
    EXPECT_FALSE(cmds->TBPen->isChecked());
}

// Each case first runs a command that leaves pen mode or the current pen (an eraser size, the
// lasso or the stroke-order pen) and then a pen command. Afterwards CrPen differs from start only
// in the field that command sets, and the surface is back in mode 2 drawing with CrPen. For
// example, ActErase1 then ActPenColor2 leaves CrPen at {0xFF0000, start width, start kind}.
TEST_F(CommandsTest, PenCommandsReturnToPenModeWithTheCurrentPen) {
    struct Case {
        const char* command;
        const char* from; // the mode-setting command run before
        TPenType pen;     // CrPen afterwards
    };
    const TPenType start = PenPresets[0]; // red, 4, pen
    const Case cases[] = {
        {"ActPenColor2", "ActErase1", {0xFF0000, start.PenWidth, start.PenAlpha}},
        {"ActPenColor2", "ActLasso", {0xFF0000, start.PenWidth, start.PenAlpha}},
        {"ActPenWidth16", "ActErase3", {start.PenColor, 16, start.PenAlpha}},
        {"ActPenWidth16", "ActLasso", {start.PenColor, 16, start.PenAlpha}},
        {"ActPenAlpha0", "ActErase2", {start.PenColor, start.PenWidth, 0}},
        {"ActPenAlpha0", "ActLasso", {start.PenColor, start.PenWidth, 0}},
        {"ActPenColor6", "ActFude", {0x0000FF, start.PenWidth, start.PenAlpha}},
        {"ActPen03", "ActErase1", PenPresets[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " then " + c.command);
        // CrPen and CrPenNo are reset before each case, so every case starts from the same pen and
        // preset cursor.
        CrPen = start;
        CrPenNo = 2;
        ASSERT_TRUE(Act(c.from).Execute());
        // The starting command has left the current pen.
        EXPECT_FALSE(surface->MMode == 2 && surface->PenColor == CrPen.PenColor);
        ASSERT_TRUE(Act(c.command).Execute());
        EXPECT_EQ(CrPen, c.pen);
        EXPECT_EQ(surface->MMode, 2);
        EXPECT_EQ(surface->PenColor, c.pen.PenColor);
        EXPECT_EQ(surface->PenWidth, c.pen.PenWidth);
        // The surface's alpha is derived from the pen kind through PenAlphaGet and the current ink
        // context. It is not the kind value itself.
        EXPECT_EQ(surface->PenAlpha, PenAlphaGet(c.pen.PenAlpha, InkContextCurrent()));
        EXPECT_EQ(surface->PL_UP, PE_UP);
        // Presets leave the cycling cursor alone; everything else marks a hand-set pen.
        EXPECT_EQ(CrPenNo, QString::fromLatin1(c.command).startsWith("ActPen0") ? 2 : -1);
    }
}

// The stroke-order command switches the surface to FUDE_COLOR at width 32 in mode 2, with
// PE_UP_ORDER as the pen-up code. It sets PenCounter back to 0 from 17. It also appends exactly
// one entry to the page's list, with x = PE_RCOUNT and y = 0. CrPen is left alone, which is why
// the pen command afterwards restores the previous colour and PE_UP.
TEST_F(CommandsTest, StrokeOrderPenStartsANewCount) {
    PenCounter = 17;
    const TPenType pen = CrPen;
    const int32_t before = surface->PenList->Count();
    cmds->ActFudeExecute(*cmds->ActFude);
    EXPECT_EQ(surface->PenColor, FUDE_COLOR);
    EXPECT_EQ(surface->PenWidth, 32);
    EXPECT_EQ(surface->MMode, 2);
    EXPECT_EQ(surface->PL_UP, PE_UP_ORDER);
    EXPECT_EQ(PenCounter, 0);
    ASSERT_EQ(surface->PenList->Count(), before + 1);
    const TPenE last = surface->PenList->PenE(before);
    EXPECT_EQ(last.x, PE_RCOUNT);
    EXPECT_EQ(last.y, 0);
    EXPECT_EQ(CrPen, pen); // the pen command goes back to it
    cmds->ActPenExecute(*cmds->ActPen);
    EXPECT_EQ(surface->PenColor, pen.PenColor);
    EXPECT_EQ(surface->PL_UP, PE_UP);
}

// The shape button's menu chooses what the next presses of the pen draw: the chosen
// item is checked and its picture is on the button, held pressed while a shape other than
// フリーハンド is chosen. The choice stays through pens, colours, the eraser and pages;
// the stroke-order pen, which writes characters, starts again with フリーハンド.
TEST_F(CommandsTest, ShapeMenuChoosesWhatTheNextPressesDraw) {
    const std::vector<const char*> items = {"ActShape0", "ActShape1", "ActShape2", "ActShape3",
                                            "ActShape4"};
    // Runs the update and then checks four things: the surface's chosen gesture, that exactly the
    // named item is checked, the shape button's picture, and that the button is held pressed for
    // any gesture other than 2. The gestures used here equal the items' tags from the table: 8, 9,
    // 10, 12 and 2.
    const auto expectChosen = [&](const char* name, uint8_t gesture, int32_t image) {
        cmds->UpdateAll();
        EXPECT_EQ(surface->ShapeChosen(), gesture);
        for (const char* item : items)
            EXPECT_EQ(Act(item).Checked(), item == std::string(name)) << item;
        EXPECT_EQ(cmds->ActShape->ImageIndex(), image);
        EXPECT_EQ(cmds->TBShape->isChecked(), gesture != 2);
    };
    expectChosen("ActShape4", 2, 45); // フリーハンド from the start

    const TPenType pen = CrPen;
    // Choosing a shape while already in pen mode keeps the mode, CrPen and the surface's colour.
    // It changes only what the next presses draw.
    ASSERT_TRUE(Act("ActShape2").Execute()); // 円
    expectChosen("ActShape2", 10, 48);
    EXPECT_EQ(surface->MMode, kModePen);
    EXPECT_EQ(CrPen, pen);
    EXPECT_EQ(surface->PenColor, pen.PenColor);

    // Stays for the following presses, through a colour, a preset, the eraser and back.
    for (const int32_t x : {40, 140}) {
        const int32_t before = surface->PenList->Count();
        Stroke(x, 60);
        // A header with its point, 361 more points, the pen-up: a circle, not a stroke.
        EXPECT_EQ(surface->PenList->Count() - before, 364);
    }
    // Each of these commands changes the pen, the preset, the mode or the tool, and after each one
    // the circle stays chosen.
    for (const char* command : {"ActPenColor2", "ActPen03", "ActErase1", "ActPen", "ActLasso"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Act(command).Execute());
        expectChosen("ActShape2", 10, 48);
    }
    // Chosen outside pen mode: back to the pen, with the current pen.
    ASSERT_TRUE(Act("ActErase2").Execute());
    ASSERT_TRUE(Act("ActShape1").Execute()); // 四角
    expectChosen("ActShape1", 9, 47);
    EXPECT_EQ(surface->MMode, kModePen);
    EXPECT_EQ(surface->PenColor, CrPen.PenColor);
    EXPECT_EQ(surface->PenWidth, CrPen.PenWidth);
    // With the stroke-order pen on, a shape is drawn with it.
    cmds->ActFudeExecute(*cmds->ActFude);
    expectChosen("ActShape4", 2, 45);
    ASSERT_TRUE(Act("ActShape0").Execute()); // 直線
    expectChosen("ActShape0", 8, 46);
    EXPECT_EQ(surface->PenColor, FUDE_COLOR);
    ASSERT_TRUE(Act("ActShape3").Execute()); // 楕円
    expectChosen("ActShape3", 12, 49);
    ASSERT_TRUE(Act("ActShape4").Execute());
    expectChosen("ActShape4", 2, 45);
}

// Each size is reached from the stroke-order pen. The eraser must then set EraseDefault to its tag
// and the picture to tag + 9. It puts the surface in mode 3 with width 12 times the tag (12, 24,
// 36), zero colour, alpha and Pentype, and puts the pen-up code back from PE_UP_ORDER to PE_UP.
TEST_F(CommandsTest, EraserSizes) {
    struct Case {
        const char* command;
        int32_t width;
    };
    for (const Case& c : {Case{"ActErase1", 12}, Case{"ActErase2", 24}, Case{"ActErase3", 36}}) {
        SCOPED_TRACE(c.command);
        cmds->ActFudeExecute(*cmds->ActFude);
        ASSERT_TRUE(Act(c.command).Execute());
        EXPECT_EQ(EraseDefault, Act(c.command).Tag());
        EXPECT_EQ(cmds->ActErase->ImageIndex(), Act(c.command).Tag() + 9);
        EXPECT_EQ(surface->MMode, 3);
        EXPECT_EQ(surface->PenWidth, c.width);
        EXPECT_EQ(surface->PenColor, 0);
        EXPECT_EQ(surface->PenAlpha, 0);
        EXPECT_EQ(surface->Pentype, 0);
        EXPECT_EQ(surface->PL_UP, PE_UP);
    }
}

// Erase-all clears the page's list, stores 0 as the eraser size and leaves the surface in mode 2.
// The eraser button, now showing picture 9, then clears the page again on each click instead of
// entering mode 3.
TEST_F(CommandsTest, EraseAllErasesThePageAndNeverEntersEraserMode) {
    Stroke(20, 20);
    ASSERT_GT(surface->PenList->Count(), 0);
    ASSERT_TRUE(cmds->ActEraseAll->Execute());
    EXPECT_EQ(EraseDefault, 0);
    EXPECT_EQ(surface->PenList->Count(), 0);
    EXPECT_EQ(surface->MMode, 2);
    cmds->UpdateAll();
    EXPECT_EQ(cmds->ActErase->ImageIndex(), 9);
    EXPECT_EQ(cmds->ActErase->Hint(), QStringLiteral("全部消す(&E)"));
    // The button keeps erasing everything on every click.
    Stroke(40, 40);
    ASSERT_GT(surface->PenList->Count(), 0);
    cmds->TBErase->click();
    EXPECT_EQ(surface->PenList->Count(), 0);
    EXPECT_EQ(surface->MMode, 2);
}

// Undo starts disabled with an empty history, and Execute on a disabled action returns false
// without running the handler. Undoing the only stroke empties the list and repaints the composite
// white. Redo restores exactly the former count, after which only undo is enabled.
TEST_F(CommandsTest, UndoAndRedoStepThePageAndFollowTheFlags) {
    cmds->UpdateAll();
    EXPECT_FALSE(cmds->ActUndo->Enabled());
    EXPECT_FALSE(cmds->ActUndo->Execute()); // disabled: nothing runs
    Stroke(20, 20);
    const int32_t count = surface->PenList->Count();
    ASSERT_GT(count, 0);
    ASSERT_TRUE(cmds->ActUndo->Execute()); // the update before it enables it
    EXPECT_EQ(surface->PenList->Count(), 0);
    // The mask drops the top byte of each 32-bit pixel, so only the colour channels must be white.
    // ASSERT stops at the first pixel that is not.
    for (int y = 0; y < surface->Composite().Height(); ++y)
        for (int x = 0; x < surface->Composite().Width(); ++x)
            ASSERT_EQ(surface->Composite().Row32(y)[x] & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
    cmds->UpdateAll();
    EXPECT_FALSE(cmds->ActUndo->Enabled());
    EXPECT_TRUE(cmds->ActRedo->Enabled());
    ASSERT_TRUE(cmds->ActRedo->Execute());
    EXPECT_EQ(surface->PenList->Count(), count);
    cmds->UpdateAll();
    EXPECT_TRUE(cmds->ActUndo->Enabled());
    EXPECT_FALSE(cmds->ActRedo->Enabled());
    EXPECT_FALSE(cmds->ActRedo->Execute());
    EXPECT_EQ(surface->PenList->Count(), count);
}

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, whatever ButtonArray shows, and only as
// far as the history allows.
TEST_F(CommandsTest, UndoAndRedoKeysWorkWithTheButtonsHidden) {
    // With ButtonArray empty, ToolBarDisp hides the undo and redo buttons. The key actions must
    // still be on the window and enabled.
    ButtonArray.clear();
    cmds->ToolBarDisp();
    // Searches the window's actions for the first one that lists the key among its shortcuts.
    // Returns nullptr when none does.
    const auto keyAction = [&](const char* key) -> QAction* {
        const QKeySequence wanted(QString::fromLatin1(key));
        for (QAction* item : frm->actions())
            if (item->shortcuts().contains(wanted)) return item;
        return nullptr;
    };
    for (const char* key : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z"}) {
        ASSERT_NE(keyAction(key), nullptr) << key;
        EXPECT_TRUE(keyAction(key)->isEnabled()) << key;
    }
    cmds->UpdateAll();
    // The update runs first, so the key's action reflects that there is nothing to undo, and
    // triggering it leaves the empty page as it is.
    keyAction("Ctrl+Z")->trigger(); // nothing to undo: nothing happens
    EXPECT_EQ(surface->PenList->Count(), 0);

    Stroke(20, 20);
    Stroke(60, 40);
    const int32_t two = surface->PenList->Count();
    // Each Ctrl+Z removes one whole stroke: one lies strictly between two and zero. The redo keys
    // then rebuild the page step by step, back to the same counts.
    keyAction("Ctrl+Z")->trigger();
    const int32_t one = surface->PenList->Count();
    EXPECT_LT(one, two);
    EXPECT_GT(one, 0);
    keyAction("Ctrl+Z")->trigger();
    EXPECT_EQ(surface->PenList->Count(), 0);
    keyAction("Ctrl+Z")->trigger(); // the history's start: stays
    EXPECT_EQ(surface->PenList->Count(), 0);
    keyAction("Ctrl+Y")->trigger();
    EXPECT_EQ(surface->PenList->Count(), one);
    keyAction("Ctrl+Shift+Z")->trigger();
    EXPECT_EQ(surface->PenList->Count(), two);
    keyAction("Ctrl+Y")->trigger(); // the history's end: stays
    EXPECT_EQ(surface->PenList->Count(), two);
}

// A key pressed while the pen is down waits: stepping the history then would cut the
// stroke in progress off its header and leave its points without a stroke.
TEST_F(CommandsTest, UndoAndRedoDoNothingDuringAStroke) {
    // The stroke is drawn and undone first. This leaves a redo step to try while the pen is down,
    // and sets before to the page without it.
    Stroke(20, 20);
    ASSERT_TRUE(cmds->ActUndo->Execute());
    const int32_t before = surface->PenList->Count();
    surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, 80, 80);
    surface->MouseMove(plat::ssLeft, 90, 85);
    const int32_t during = surface->PenList->Count();
    // Both keys arrive after the press and a move but before the release. The list must keep
    // exactly the entries the stroke in progress has written.
    cmds->ActRedo->Execute();
    EXPECT_EQ(surface->PenList->Count(), during);
    cmds->ActUndo->Execute();
    EXPECT_EQ(surface->PenList->Count(), during);
    surface->MouseMove(plat::ssLeft, 100, 90);
    surface->MouseUp(plat::MouseButton::Left, 0, 100, 90);
    EXPECT_GT(surface->PenList->Count(), before);
    // The stroke is whole: it undoes as one.
    ASSERT_TRUE(cmds->ActUndo->Execute());
    EXPECT_EQ(surface->PenList->Count(), before);
}

// ButtonArray is a comma-separated list. The undo item shows both the undo and redo buttons, the
// select item shows the lasso, and their order does not matter. An item with a trailing space or
// an extra character matches neither button. All other buttons show in every case.
TEST_F(CommandsTest, ToolBarDispFollowsButtonArray) {
    struct Case {
        const char* buttonArray;
        bool undo;
        bool lasso;
    };
    const Case cases[] = {
        {"", false, false},        {"元戻", true, false},
        {"選択", false, true},     {"元戻,選択", true, true},
        {"選択,元戻", true, true}, {"元戻 ,選択x", false, false}, // items are compared whole
    };
    frm->resize(1000, 300); // room for every button
    frm->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonArray);
        ButtonArray = QString::fromUtf8(c.buttonArray);
        cmds->ToolBarDisp();
        // Activating the layout applies the visibility changes now, so the checks below see this
        // case's result and not the previous case's.
        frm->Panel1->ToolBar1->layout()->activate();
        EXPECT_EQ(cmds->TBUndo->Showing(), c.undo);
        EXPECT_EQ(cmds->TBRedo->Showing(), c.undo);
        EXPECT_EQ(cmds->TBLasso->Showing(), c.lasso);
        EXPECT_EQ(cmds->TBUndo->isVisibleTo(frm->Panel1->ToolBar1), c.undo);
        EXPECT_EQ(cmds->TBLasso->isVisibleTo(frm->Panel1->ToolBar1), c.lasso);
        for (plat::TToolButton* button : ToolButtons()) {
            if (button != cmds->TBUndo && button != cmds->TBRedo && button != cmds->TBLasso) {
                EXPECT_TRUE(button->Showing()) << button->objectName().toStdString();
            }
        }
    }
    // The idle update runs only for actions with a shown client: a hidden undo button
    // leaves ActUndo as it was.
    ButtonArray.clear();
    cmds->ToolBarDisp();
    UdoEnabled = false;
    cmds->UpdateAll();
    UdoEnabled = true;
    cmds->ActionList1->UpdateActions();
    EXPECT_FALSE(cmds->ActUndo->Enabled());
    ButtonArray = QStringLiteral("元戻");
    cmds->ToolBarDisp();
    cmds->ActionList1->UpdateActions();
    EXPECT_TRUE(cmds->ActUndo->Enabled());
}

TEST_F(CommandsTest, WordPageCommandsReachTheWordPages) {
    // Two words with two pen lists let the forward command move CrSt from 0 to 1 and point the
    // surface at the second list. The back command returns CrSt to 0.
    frm->WordList = {QStringLiteral("山"), QStringLiteral("川")};
    frm->Doc.PenListsSet(2);
    surface->PenList = frm->Doc.PenLists[0].get();
    frm->CrSt = 0;
    ASSERT_TRUE(cmds->ActImgF->Execute());
    EXPECT_EQ(frm->CrSt, 1);
    EXPECT_EQ(surface->PenList, frm->Doc.PenLists[1].get());
    ASSERT_TRUE(cmds->ActImgB->Execute());
    EXPECT_EQ(frm->CrSt, 0);

    // The whiteboard takes the stroke-order pen away: the current pen comes back.
    cmds->ActFudeExecute(*cmds->ActFude);
    ASSERT_TRUE(cmds->ActWBrd->Execute());
    EXPECT_TRUE(frm->isWhite);
    EXPECT_EQ(surface->PenList, frm->Doc.WBPenList.get());
    EXPECT_EQ(surface->PenColor, PenPresets[0].PenColor);
    EXPECT_EQ(surface->MMode, 2);
    // Open, close and the stroke-order pen are not available there.
    EXPECT_FALSE(cmds->ActFileClose->Execute());
    EXPECT_FALSE(cmds->ActFude->Execute());
    ASSERT_TRUE(cmds->ActWBrd->Execute());
    EXPECT_FALSE(frm->isWhite);
}

} // namespace
