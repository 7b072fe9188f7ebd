// The settings dialog: filling its controls, editing presets on the working copy, OK and
// Cancel, what it tells the main window, and a store that cannot be written. Every test
// has its own home and configuration folder.

#include "platform/text/FontResolve.h"
#include "platform/ui/ColorControls.h"
#include "pens/PenModel.h"
#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "app/SetupDlg.h"
#include "support/PrivateUserFolders.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString Str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class SetupDlgTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    PrivateUserFolders folders{dir.filePath("home"), dir.filePath("config")};
    int32_t monitors = 1;
    bool isWhite = false;
    int boardRedraws = 0;
    int pageRedraws = 0;
    int toolBarUpdates = 0;
    int toolBarScalings = 0;
    QStringList messages;
    std::unique_ptr<TSetupDlg> dlg;

    void SetUp() override {
        QDir().mkpath(dir.filePath("home"));
        PenWithEraser = false;
        LoadedUseReg = true;
        OSVersion = OSVersionGet();
        SettingsSystem().ProgramPath = [] { return QStringLiteral("/opt/tools/inkwarde"); };
        SettingsSystem().MonitorCount = [this] { return monitors; };
        dlg = std::make_unique<TSetupDlg>();
        dlg->MessageShow = [this](const QString& m) { messages << m; };
    }
    void TearDown() override { dlg.reset(); }
    QStringList Lines() const {
        QStringList lines;
        for (int i = 0; i < dlg->LB1->count(); ++i) lines << dlg->LB1->item(i)->text();
        return lines;
    }
    void SelectPreset(int i) { dlg->LB1->setCurrentRow(i); }
    // Finishes the dialog and counts what the window is told to do after it: the page
    // redrawn (the whiteboard, shown when isWhite, or the page on show), the optional tool
    // buttons shown again, the tool bar sized.
    bool Finish(bool confirmed) {
        if (!dlg->Finish(confirmed)) return false;
        const TSettingsChange& changes = dlg->Changes();
        switch (PageRedrawOf(changes, isWhite)) {
        case TPageRedraw::WhiteBoard:
            ++boardRedraws;
            break;
        case TPageRedraw::Page:
            ++pageRedraws;
            break;
        case TPageRedraw::None:
            break;
        }
        if (changes.toolButtons) ++toolBarUpdates;
        if (changes.toolBarScale) ++toolBarScalings;
        return true;
    }
};

TEST_F(SetupDlgTest, OpensWithThePagesAndControlsOfTheSettings) {
    ASSERT_EQ(dlg->PageControl1->count(), 4);
    EXPECT_EQ(dlg->PageControl1->tabText(0), Str("基本設定"));
    EXPECT_EQ(dlg->PageControl1->tabText(1), Str("ツールバー設定"));
    EXPECT_EQ(dlg->PageControl1->tabText(2), Str("保存設定"));
    EXPECT_EQ(dlg->PageControl1->tabText(3), Str("詳細設定"));
    EXPECT_EQ(dlg->windowTitle(), Str("設定"));

    PenCount = 3;
    PenRevise = 1;
    EndNumber = false;
    JPEGQuality = 70;
    SaveFileType = 2;
    DTFButtonSet = 1;
    WBHWidth = 25;
    WBVerticalLine = true;
    WBBoardColors[3] = 0x123456;
    useReg = false;
    dlg->PageControl1->setCurrentIndex(2);
    dlg->ControlsFill();
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Lines(), (QStringList{"Pen Thin", "Pen Thin", "Pen Thin"}));
    EXPECT_EQ(dlg->LB1->currentRow(), 0);
    EXPECT_TRUE(dlg->RB1->isChecked());
    EXPECT_EQ(dlg->ComboBox1->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(dlg->CBPR->isChecked());
    EXPECT_FALSE(dlg->CBPP->isEnabled());  // correction and pressure exclude each other
    EXPECT_FALSE(dlg->CBCRM->isEnabled()); // one monitor
    EXPECT_FALSE(dlg->CBEN->isChecked());
    EXPECT_EQ(dlg->TBAS->value(), 70);
    EXPECT_TRUE(dlg->RGAS[2]->isChecked());
    EXPECT_TRUE(dlg->RGDB[1]->isChecked());
    EXPECT_EQ(dlg->SEWD1->value(), 25);
    EXPECT_TRUE(dlg->CBWD2->isChecked());
    EXPECT_EQ(dlg->MakatiButton[3]->Color(), 0x123456u);
    EXPECT_FALSE(dlg->CBRG->isChecked());
    EXPECT_TRUE(dlg->CBPN->isChecked());
    // The default face is no installed font here: the face the template is drawn with
    // instead is shown.
    EXPECT_EQ(dlg->CBFONT->currentText(), Str("Klee One"));
    EXPECT_EQ(dlg->CBFONT->placeholderText(), Str("ＭＳ 明朝"));
    // The grid spacings cannot go below one pixel.
    dlg->SEWD1->setValue(0);
    EXPECT_EQ(dlg->SEWD1->value(), 1);
}

TEST_F(SetupDlgTest, CancelAfterEditsChangesNothingButTheStartPenBox) {
    const auto presets = PenPresets;
    dlg->ControlsFill();
    SelectPreset(1);
    dlg->ComboBox1Change(8);
    dlg->RBXClick(PEN_KIND_HIGHLIGHTER);
    dlg->pXExecute(0x000000);
    dlg->CBPR->click();
    dlg->CBUndo->setChecked(true);
    dlg->SEWD1->setValue(10);
    dlg->CBOrder->click();
    EXPECT_TRUE(StartOrder); // at once
    EXPECT_NE(dlg->Presets[1], presets[1]);

    EXPECT_FALSE(Finish(false));
    EXPECT_EQ(PenPresets, presets);
    EXPECT_EQ(PenRevise, 0);
    EXPECT_EQ(ButtonArray, QString());
    EXPECT_EQ(WBHWidth, 50);
    EXPECT_TRUE(StartOrder);
    EXPECT_EQ(toolBarUpdates, 0);
    EXPECT_FALSE(PrivateUserFolders::StoreExists("inkwarde"));

    // The working copy is filled again at the next opening.
    dlg->ControlsFill();
    EXPECT_EQ(dlg->Presets, presets);
    EXPECT_TRUE(dlg->CBOrder->isChecked());
    // The start pen reaches the store with the next confirmed dialog.
    EXPECT_TRUE(Finish(true));
    SettingsDefaultsSet();
    SettingsLoad();
    EXPECT_TRUE(StartOrder);
}

TEST_F(SetupDlgTest, OkCopiesEverythingBackAndSavesIt) {
    monitors = 2;
    dlg->ControlsFill();
    SelectPreset(2);
    dlg->ComboBox1Change(2); // 4 -> 4: unchanged width
    dlg->ComboBox1Change(3);
    dlg->RBXClick(PEN_KIND_HIGHLIGHTER);
    dlg->pXExecute(0x000000);
    EXPECT_EQ(Lines()[2], QStringLiteral("Highlighter Middle"));
    dlg->CBPP->click();
    EXPECT_FALSE(dlg->CBPR->isEnabled());
    dlg->CBCRM->setChecked(true);
    dlg->CBCE->setChecked(true);
    dlg->CBSelect->setChecked(true);
    dlg->RGAS[1]->setChecked(true);
    dlg->TBAS->setValue(35);
    dlg->MakatiButton[0]->click();
    dlg->CBWD1->setChecked(false);
    dlg->CBWD2->setChecked(true);
    dlg->SEWD2->setValue(80);
    dlg->CBEN->setChecked(false);
    EXPECT_TRUE(dlg->CBExit->isChecked());
    dlg->CBExit->setChecked(false);
    dlg->RGDB[1]->setChecked(true);
    // The last face that is not the one shown already (where only a few faces are
    // installed, the last one may be the face the stored one is drawn with).
    int font = dlg->CBFONT->count() - 1;
    if (font == dlg->CBFONT->currentIndex()) --font;
    ASSERT_GE(font, 0);
    dlg->CBFONT->setCurrentIndex(font);

    EXPECT_TRUE(Finish(true));
    EXPECT_EQ(PenPresets[2], (TPenType{0x000000, 6, PEN_KIND_HIGHLIGHTER}));
    EXPECT_TRUE(PenPressure);
    EXPECT_EQ(CrMonitor, 1);
    EXPECT_TRUE(PenWithEraser);
    EXPECT_EQ(ButtonArray, Str("選択"));
    EXPECT_EQ(SaveFileType, 1);
    EXPECT_EQ(JPEGQuality, 35);
    EXPECT_EQ(WBBrushColor, 0x006600u);
    EXPECT_EQ(WBPenColor, 0x005200u);
    EXPECT_FALSE(WBHorizontalLine);
    EXPECT_TRUE(WBVerticalLine);
    EXPECT_EQ(WBVWidth, 80);
    EXPECT_FALSE(EndNumber);
    EXPECT_FALSE(ExitConfirm);
    EXPECT_EQ(DTFButtonSet, 1);
    EXPECT_EQ(TextFont, dlg->CBFONT->itemText(font));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(toolBarUpdates, 1);

    // What a new start reads back.
    SettingsDefaultsSet();
    PenModelDefaultsSet();
    SettingsLoad();
    EXPECT_EQ(PenPresets[2], (TPenType{0x000000, 6, PEN_KIND_HIGHLIGHTER}));
    EXPECT_EQ(JPEGQuality, 35);
    EXPECT_EQ(WBVWidth, 80);
    EXPECT_EQ(DTFButtonSet, 1);
    EXPECT_EQ(CrMonitor, 1);
    EXPECT_EQ(ButtonArray, Str("選択"));
    // The pen-with-eraser box lives only while the program runs, but over openings.
    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBCE->isChecked());
}

TEST_F(SetupDlgTest, ButtonsInTheOtherOrderOpenCheckedAndAreWrittenInTheUsualOrder) {
    ButtonArray = Str("選択,元戻");
    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBUndo->isChecked());
    EXPECT_TRUE(dlg->CBSelect->isChecked());
    Finish(true);
    EXPECT_EQ(ButtonArray, Str("元戻,選択"));
    EXPECT_EQ(toolBarUpdates, 1);

    dlg->ControlsFill();
    Finish(true);
    EXPECT_EQ(toolBarUpdates, 1); // unchanged: the tool bar is left alone
    dlg->ControlsFill();
    dlg->CBUndo->setChecked(false);
    dlg->CBSelect->setChecked(false);
    Finish(true);
    EXPECT_EQ(ButtonArray, QString());
    EXPECT_EQ(toolBarUpdates, 2);
}

TEST_F(SetupDlgTest, TheLargeToolBarBoxSetsTheScaleAndResizesTheBarOnlyWhenItChanged) {
    dlg->ControlsFill();
    EXPECT_FALSE(dlg->CBLargeToolBar->isChecked());
    dlg->CBLargeToolBar->setChecked(true);
    Finish(false); // Cancel keeps the normal bar
    EXPECT_EQ(ToolBarScale, 1);
    EXPECT_EQ(toolBarScalings, 0);

    dlg->ControlsFill();
    dlg->CBLargeToolBar->setChecked(true);
    Finish(true);
    EXPECT_EQ(ToolBarScale, 2);
    EXPECT_EQ(toolBarScalings, 1);
    SettingsDefaultsSet();
    SettingsLoad();
    EXPECT_EQ(ToolBarScale, 2); // stored

    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBLargeToolBar->isChecked());
    Finish(true);
    EXPECT_EQ(toolBarScalings, 1); // unchanged: the bar is left alone
    dlg->ControlsFill();
    dlg->CBLargeToolBar->setChecked(false);
    Finish(true);
    EXPECT_EQ(ToolBarScale, 1);
    EXPECT_EQ(toolBarScalings, 2);
}

// The classroom aids of the detail page: shown as stored, written back and stored; the
// page on show is redrawn only when the guides were switched.
TEST_F(SetupDlgTest, NumbersOnTopGuidesAndReplaySpeedAreShownAndStored) {
    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBNumbersOnTop->isChecked());
    EXPECT_FALSE(dlg->CBGuides->isChecked());
    EXPECT_EQ(dlg->CBReplaySpeed->currentIndex(), 1);
    EXPECT_EQ(dlg->CBReplaySpeed->itemText(0), Str("遅い"));

    dlg->CBNumbersOnTop->setChecked(false);
    dlg->CBReplaySpeed->setCurrentIndex(2);
    Finish(true);
    EXPECT_FALSE(NumbersOnTop);
    EXPECT_EQ(ReplaySpeed, 2);
    EXPECT_EQ(pageRedraws, 0); // nothing on the page changed

    dlg->ControlsFill();
    dlg->CBGuides->setChecked(true);
    Finish(false); // Cancel
    EXPECT_FALSE(PracticeGuides);
    EXPECT_EQ(pageRedraws, 0);
    dlg->ControlsFill();
    dlg->CBGuides->setChecked(true);
    Finish(true);
    EXPECT_TRUE(PracticeGuides);
    EXPECT_EQ(pageRedraws, 1);

    SettingsDefaultsSet();
    SettingsLoad();
    EXPECT_FALSE(NumbersOnTop);
    EXPECT_EQ(ReplaySpeed, 2);
    EXPECT_TRUE(PracticeGuides);
    dlg->ControlsFill();
    EXPECT_FALSE(dlg->CBNumbersOnTop->isChecked());
    EXPECT_TRUE(dlg->CBGuides->isChecked());
    EXPECT_EQ(dlg->CBReplaySpeed->currentIndex(), 2);
}

// 教室表示 on the detail page: checked as stored (off by default), kept on Cancel; on OK
// stored, and the page redrawn and the tool bar sized when it was switched, alone.
TEST_F(SetupDlgTest, ClassroomDisplayIsShownStoredAndRedrawsWhenSwitched) {
    dlg->ControlsFill();
    EXPECT_EQ(dlg->CBClassroom->text(), Str("教室表示"));
    EXPECT_FALSE(dlg->CBClassroom->isChecked());
    dlg->CBClassroom->setChecked(true);
    Finish(false);
    EXPECT_FALSE(ClassroomDisplay);
    EXPECT_EQ(pageRedraws + toolBarScalings, 0);

    dlg->ControlsFill();
    dlg->CBClassroom->setChecked(true);
    Finish(true);
    EXPECT_TRUE(ClassroomDisplay);
    EXPECT_EQ(ToolBarScale, 1); // the stored tool-bar value stays; the bar is large through it
    EXPECT_EQ(pageRedraws, 1);
    EXPECT_EQ(toolBarScalings, 1);
    SettingsDefaultsSet();
    SettingsLoad();
    EXPECT_TRUE(ClassroomDisplay);

    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBClassroom->isChecked());
    Finish(true); // unchanged: neither again
    EXPECT_EQ(pageRedraws, 1);
    EXPECT_EQ(toolBarScalings, 1);
    dlg->ControlsFill();
    dlg->CBClassroom->setChecked(false);
    Finish(true);
    EXPECT_FALSE(ClassroomDisplay);
    EXPECT_EQ(pageRedraws, 2);
    EXPECT_EQ(toolBarScalings, 2);
}

// Continued numbering: on the detail page, checked as stored (on by default), kept on
// Cancel, stored on OK.
TEST_F(SetupDlgTest, ContinuedNumberingIsShownAndStored) {
    dlg->ControlsFill();
    EXPECT_EQ(dlg->CBOrderContinue->text(), Str("番号を続きから付ける"));
    EXPECT_TRUE(dlg->PageControl1->widget(3)->isAncestorOf(dlg->CBOrderContinue));
    EXPECT_TRUE(dlg->CBOrderContinue->isChecked());
    dlg->CBOrderContinue->setChecked(false);
    Finish(false);
    EXPECT_TRUE(OrderNumberContinue);
    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBOrderContinue->isChecked());
    dlg->CBOrderContinue->setChecked(false);
    Finish(true);
    EXPECT_FALSE(OrderNumberContinue);

    SettingsDefaultsSet();
    EXPECT_TRUE(OrderNumberContinue);
    SettingsLoad();
    EXPECT_FALSE(OrderNumberContinue);
    dlg->ControlsFill();
    EXPECT_FALSE(dlg->CBOrderContinue->isChecked());
}

TEST_F(SetupDlgTest, TheWhiteboardIsRedrawnOnlyWhenShownAndChanged) {
    struct Case {
        const char* what;
        bool white;
        std::function<void(TSetupDlg&)> edit;
        int redraws;
    } cases[] = {
        {"nothing changed", true, [](TSetupDlg&) {}, 0},
        {"grid spacing", true, [](TSetupDlg& d) { d.SEWD1->setValue(49); }, 1},
        {"vertical grid", true, [](TSetupDlg& d) { d.CBWD2->setChecked(true); }, 1},
        {"board colour", true, [](TSetupDlg& d) { d.MakatiButton[1]->click(); }, 1},
        {"same colour again", true, [](TSetupDlg& d) { d.MakatiButton[7]->click(); }, 1},
        {"word page shown", false, [](TSetupDlg& d) { d.SEWD2->setValue(9); }, 0},
        {"other setting", true, [](TSetupDlg& d) { d.CBEN->setChecked(false); }, 0},
    };
    for (const Case& c : cases) {
        SettingsDefaultsSet();
        // The default grid colour is not the one the white button derives (0xCCCCCC).
        boardRedraws = 0;
        isWhite = c.white;
        dlg->ControlsFill();
        c.edit(*dlg);
        Finish(true);
        EXPECT_EQ(boardRedraws, c.redraws) << c.what;
    }
}

TEST_F(SetupDlgTest, TheDefaultPensButtonRestoresAllTenPresets) {
    for (TPenType& pen : PenPresets) pen = {0x123456, 3, PEN_KIND_PEN};
    dlg->ControlsFill();
    SelectPreset(3);
    dlg->BBDefClick();
    EXPECT_EQ(PenCount, 5);
    EXPECT_EQ(Lines(), (QStringList{"Pen Thin", "Pen Thin", "Pen Thin", "Highlighter Super-Thick",
                                    "Highlighter Super-Thick"}));
    EXPECT_EQ(dlg->LB1->currentRow(), 0);
    EXPECT_EQ(PenPresets[0].PenColor, 0x123456); // not before OK
    Finish(true);
    const auto changed = PenPresets;
    PenPresetsDefaultSet();
    EXPECT_EQ(changed, PenPresets); // presets 5..9 too
}

TEST_F(SetupDlgTest, WidthsAndColoursOutsideTheListsShowNoSelection) {
    PenPresets[0] = {0x123456, 32, PEN_KIND_PEN};
    PenPresets[1] = {0xFFFF00, 6, 7}; // cyan, a kind that is neither
    dlg->ControlsFill();
    dlg->show();
    EXPECT_EQ(dlg->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(dlg->ToolButton1->icon().isNull());
    dlg->ComboBox1Change(8);
    EXPECT_EQ(dlg->Presets[0].PenWidth, 16);
    EXPECT_EQ(Lines()[0], QStringLiteral("Pen Super-Thick"));

    SelectPreset(1);
    EXPECT_FALSE(dlg->ToolButton1->icon().isNull());
    EXPECT_FALSE(dlg->RB0->isChecked());
    EXPECT_FALSE(dlg->RB1->isChecked());
    EXPECT_EQ(dlg->ComboBox1->currentText(), QStringLiteral("6"));
    // A colour chosen from the drop-down menu.
    dlg->p[3]->trigger();
    EXPECT_EQ(dlg->Presets[1].PenColor, 0x000000);
    EXPECT_EQ(dlg->p[3]->text(), QStringLiteral("Black(&3)"));
    dlg->hide();
}

TEST_F(SetupDlgTest, TheWidthListIsDrawnInThePresetsColour) {
    auto draw = [this](int32_t color) {
        SelectPreset(0);
        dlg->Presets[0].PenColor = color;
        QImage image(120, 18, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 18);
        option.palette = dlg->ComboBox1->palette();
        const QModelIndex index = dlg->ComboBox1->model()->index(3, 0); // width 6
        dlg->ComboBox1->itemDelegate()->paint(&painter, option, index);
        return image;
    };
    dlg->ControlsFill();
    QImage red = draw(0x0000FF);
    EXPECT_EQ(red.pixel(60, 9), qRgb(255, 0, 0));
    EXPECT_EQ(red.pixel(60, 1), dlg->ComboBox1->palette().color(QPalette::Base).rgb());
    QImage white = draw(0xFFFFFF);
    EXPECT_EQ(white.pixel(60, 9), qRgb(255, 255, 255));
    EXPECT_EQ(white.pixel(60, 1), qRgb(0xCC, 0xCC, 0xCC));
    // The rainbow pen: six segments, each the next colour of the cycle.
    PenCounter = 0;
    QImage rainbow = draw(RAINBOW);
    EXPECT_NE(rainbow.pixel(10, 9), rainbow.pixel(30, 9));
    EXPECT_NE(rainbow.pixel(30, 9), rainbow.pixel(50, 9));
}

// The width list only shows the pen: painting it, item by item or as the whole dialog,
// leaves the stroke numbers' shared counter where it was, and paints the same each time.
TEST_F(SetupDlgTest, PaintingTheWidthListLeavesTheStrokeCounterAlone) {
    dlg->ControlsFill();
    SelectPreset(0);
    auto draw = [this](int32_t color, int row) {
        dlg->Presets[0].PenColor = color;
        QImage image(120, 18, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 18);
        option.palette = dlg->ComboBox1->palette();
        dlg->ComboBox1->itemDelegate()->paint(&painter, option,
                                              dlg->ComboBox1->model()->index(row, 0));
        return image;
    };
    for (const int32_t color :
         {0x0000FF, RAINBOW, RAINBOW | DOTTED_FLAG, 0xFF0000 | DOTTED_FLAG, FUDE_COLOR}) {
        PenCounter = 2;
        const QImage first = draw(color, 4);
        for (int row = 0; row < dlg->ComboBox1->count(); ++row) draw(color, row);
        EXPECT_EQ(PenCounter, 2) << std::hex << color;
        EXPECT_EQ(draw(color, 4), first) << std::hex << color;
    }
    dlg->Presets[0].PenColor = RAINBOW;
    PenCounter = 5;
    dlg->ComboBox1->grab();
    dlg->grab();
    EXPECT_EQ(PenCounter, 5);
}

TEST_F(SetupDlgTest, SecondMonitorBoxFollowsTheMonitors) {
    CrMonitor = 1;
    monitors = 1;
    dlg->ControlsFill();
    EXPECT_FALSE(dlg->CBCRM->isEnabled());
    EXPECT_TRUE(dlg->CBCRM->isChecked());
    Finish(true);
    EXPECT_EQ(CrMonitor, 1);
    monitors = 2;
    dlg->ControlsFill();
    EXPECT_TRUE(dlg->CBCRM->isEnabled());
}

TEST_F(SetupDlgTest, ValuesNoButtonStandsForAndFontsNotInTheListStay) {
    DTFButtonSet = 2; // typed into the store by hand
    TextFont = QStringLiteral("No Such Face");
    dlg->ControlsFill();
    EXPECT_FALSE(dlg->RGDB[0]->isChecked());
    EXPECT_FALSE(dlg->RGDB[1]->isChecked());
    // The face that stands in for it is shown.
    EXPECT_EQ(dlg->CBFONT->currentText(), plat::DrawnFontFamily(TextFont));
    Finish(true);
    EXPECT_EQ(DTFButtonSet, 2);
    EXPECT_EQ(TextFont, QStringLiteral("No Such Face"));
}

// 表示フォント lists the faces with Japanese glyphs first, then a separator, then the rest.
TEST_F(SetupDlgTest, TheFontListHasTheJapaneseFacesFirst) {
    QStringList japanese;
    QStringList others;
    int separators = 0;
    for (int i = 0; i < dlg->CBFONT->count(); ++i) {
        const QString face = dlg->CBFONT->itemText(i);
        if (face.isEmpty()) {
            ++separators;
            EXPECT_FALSE(dlg->CBFONT->model()->index(i, 0).flags() & Qt::ItemIsEnabled);
            continue;
        }
        (separators == 0 ? japanese : others) << face;
    }
    EXPECT_TRUE(japanese.contains(Str("Klee One")));
    EXPECT_TRUE(japanese.contains(Str("IPAMincho")));
#ifdef Q_OS_WIN
    // The Windows tests have the faces the program ships alone, both Japanese: no separator
    // below them.
    EXPECT_EQ(separators, 0);
    EXPECT_TRUE(others.isEmpty());
#else
    EXPECT_EQ(separators, 1);
    EXPECT_TRUE(others.contains(Str("DejaVu Serif")));
#endif
    for (const QString& face : japanese)
        EXPECT_TRUE(plat::FontHasJapanese(face)) << face.toStdString();
    for (const QString& face : others)
        EXPECT_FALSE(plat::FontHasJapanese(face)) << face.toStdString();
    EXPECT_EQ(japanese.size() + others.size(), plat::InstalledFontFamilies().size());
}

// A stored face that is not installed shows as the face really drawn; OK keeps the stored
// name unless another face was chosen, and an installed stored face shows as itself.
TEST_F(SetupDlgTest, TheFontShownIsTheFaceTheTemplateIsDrawnWith) {
    struct Case {
        const char* name;
        const char* stored;
        const char* shown;
        const char* chosen; // nullptr: left as shown
        const char* kept;
    } cases[] = {
        {"missing default face", "ＭＳ 明朝", "Klee One", nullptr, "ＭＳ 明朝"},
        {"another missing Mincho", "HG明朝E", "Klee One", nullptr, "HG明朝E"},
        {"missing face, another chosen", "ＭＳ 明朝", "Klee One", "IPAMincho", "IPAMincho"},
        {"installed face", "IPAMincho", "IPAMincho", nullptr, "IPAMincho"},
        {"installed face, another chosen", "IPAMincho", "IPAMincho", "Klee One", "Klee One"},
    };
    for (const Case& c : cases) {
        TextFont = Str(c.stored);
        dlg->ControlsFill();
        EXPECT_EQ(dlg->CBFONT->currentText(), Str(c.shown)) << c.name;
        if (c.chosen != nullptr) {
            const int index = dlg->CBFONT->findText(Str(c.chosen));
            ASSERT_GE(index, 0) << c.name;
            dlg->CBFONT->setCurrentIndex(index);
        }
        ASSERT_TRUE(Finish(true)) << c.name;
        EXPECT_EQ(TextFont, Str(c.kept)) << c.name;
    }
}

TEST_F(SetupDlgTest, SwitchingToIniFilesInTheDialogMovesTheSettings) {
    dlg->ControlsFill();
    dlg->CBRG->setChecked(false);
    dlg->TBAS->setValue(42);
    Finish(true);
    EXPECT_FALSE(useReg);
    EXPECT_FALSE(PrivateUserFolders::StoreExists("inkwarde"));
    const QString ini = folders.Documents("Inkwardeinkwarde.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("useReg=0"));
    EXPECT_TRUE(text.contains("JPEGQuality=42"));
    SettingsDefaultsSet();
    SettingsLoad();
    EXPECT_FALSE(useReg);
    EXPECT_EQ(JPEGQuality, 42);
}

TEST_F(SetupDlgTest, AStoreThatCannotBeWrittenIsReportedAndTheSettingsStay) {
    // The maker's folder cannot be made where a file of that name is (on Windows: no lasting
    // key under a volatile one).
    folders.StoresBlock(true);
    dlg->ControlsFill();
    dlg->CBUndo->setChecked(true);
    EXPECT_TRUE(Finish(true));
    EXPECT_EQ(messages, QStringList{Str("設定の保存ができませんでした。")});
    EXPECT_EQ(ButtonArray, Str("元戻"));
    EXPECT_EQ(toolBarUpdates, 1);
}

TEST_F(SetupDlgTest, ExecuteRunsModallyAndReportsOkOrCancel) {
    QTimer::singleShot(0, dlg.get(), [this] {
        dlg->PageControl1->setCurrentIndex(1);
        dlg->CBUndo->click();
        dlg->BitBtn2->click();
    });
    EXPECT_FALSE(dlg->Execute());
    EXPECT_EQ(ButtonArray, QString());
    QTimer::singleShot(0, dlg.get(), [this] {
        dlg->CBUndo->click();
        dlg->OKBitBtn->click();
    });
    EXPECT_TRUE(dlg->Execute());
    EXPECT_EQ(ButtonArray, Str("元戻"));
}

TEST(SetupDlgColours, GridColourIsTheBoardColourDarkened) {
    struct Case {
        uint32_t board, grid;
    } cases[] = {{0xFFFFFF, 0xCCCCCC},
                 {0x006600, 0x005200},
                 {0xDDDDFF, 0xB1B1CC},
                 {0x000000, 0x000000},
                 {0x010203, 0x010202}};
    for (const Case& c : cases) EXPECT_EQ(GridColorFor(c.board), c.grid) << std::hex << c.board;
}

TEST(SetupDlgColours, RainbowWidthLineSplitsIntoSixSegments) {
    struct Case {
        int32_t left, right, s, x1, x2;
    } cases[] = {{0, 60, 0, 0, 10}, {0, 60, 5, 50, 60}, {4, 100, 2, 36, 52},
                 {0, 3, 0, 0, 0},   {0, 3, 1, 0, 1},    {0, 3, 2, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(WidthLineSegment(c.left, c.right, c.s), std::make_pair(c.x1, c.x2))
            << c.left << " " << c.right << " " << c.s;
}

} // namespace
