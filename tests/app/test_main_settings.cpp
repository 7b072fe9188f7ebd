// The main window and the settings: what a start reads from hand-written stores, what the
// exit writes back, and the settings command with its dialog.

#include "AppFixture.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "app/SetupDlg.h"
#include "surface/PenImage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fixture for tests built on AppStateTest: its helpers write and read the stores by name, and the
// program's own store is named after the running executable's base name.
class MainSettingsTest : public AppStateTest {
protected:
    // The registry-kind stores, written by hand and read as INI text.
    static void Write(const QString& store, const QByteArray& bytes) {
        PrivateUserFolders::StoreWrite(store, bytes);
    }
    static QString Read(const QString& store) { return PrivateUserFolders::StoreText(store); }
    QString App() const { return QFileInfo(QCoreApplication::applicationFilePath()).baseName(); }
};

TEST_F(MainSettingsTest, AStartUsesHandWrittenSettings) {
    // StartOrder=1 is what the FUDE_COLOR check on the pen image below rests on, and listing both
    // 元戻 and 選択 is why undo, redo and the lasso are all expected to show.
    Write(App(), QStringLiteral("[System]\nButtonArray=元戻,選択\nStartOrder=1\n"
                                            "StartMaximize=0\nEndNumber=0\n")
                                 .toUtf8());
    // PenColor=65280 is 0x00FF00 in decimal, the colour expected in PenPresets[0]; Erase Default=2
    // comes back as EraseDefault.
    Write("Common", "[Pen]\nPenCount=2\n[Pen00]\nPenColor=65280\nPenWidth=8\n"
                                "PenAlpha=1\n[WhiteBoard]\nHWidth=20\nVerticalLine=1\n"
                                "VWidth=30\n[Erase]\nDefault=2\n");
    // Constructing the frame is what reads both stores, so every global checked below is filled by
    // this line.
    TMainFrm frm;
    EXPECT_EQ(PenCount, 2);
    EXPECT_EQ(PenPresets[0], (TPenType{0x00FF00, 8, PEN_KIND_PEN}));
    EXPECT_EQ(CrPen, PenPresets[0]);
    EXPECT_EQ(WBHWidth, 20);
    EXPECT_TRUE(WBVerticalLine);
    EXPECT_FALSE(EndNumber);
    EXPECT_EQ(EraseDefault, 2);
    // Started with the stroke-order pen, and the optional buttons shown.
    EXPECT_EQ(frm.PenImage->PenColor, FUDE_COLOR);
    EXPECT_TRUE(frm.Commands->TBUndo->Shown());
    EXPECT_TRUE(frm.Commands->TBRedo->Shown());
    EXPECT_TRUE(frm.Commands->TBLasso->Shown());
    EXPECT_TRUE(frm.Commands->ActFileSetup->Enabled());
}

TEST_F(MainSettingsTest, ClosingWritesTheEraserSizeBackAndNothingElse) {
    {
        TMainFrm frm;
        // Choosing eraser size 1 is the change that should reach the Common store when the frame
        // closes.
        frm.Commands->ActEraseXExecute(*frm.Commands->Action("ActErase1"));
        // Changed in memory only; the frame's destructor must not persist it, which the check on
        // the program's store below proves.
        ButtonArray = QStringLiteral("選択");
    }
    // The inner scope has ended, so the frame's exit-time writes are already on disk.
    const QString common = Read("Common");
    EXPECT_TRUE(common.contains("[Erase]\nDefault=1")) << common.toStdString();
    EXPECT_FALSE(common.contains("Pen")) << common.toStdString();
    EXPECT_FALSE(PrivateUserFolders::StoreExists(App()));
    // Resetting the globals makes the second frame take EraseDefault and ButtonArray from the
    // stores rather than from values left by the first frame.
    SettingsDefaultsSet();
    TMainFrm again;
    EXPECT_EQ(EraseDefault, 1);
    EXPECT_EQ(ButtonArray, QStringLiteral("元戻")); // still the first start's
}

// Undo and redo are on the tool bar from the first start, for a pen without a keyboard; a
// stored list of buttons, an empty one too, is shown as it is.
TEST_F(MainSettingsTest, TheFirstStartShowsUndoAndRedoAndAStoredListIsKept) {
    struct Case {
        const char* name;
        const char* store; // the program's own store; nullptr: none
        bool undo;
        bool lasso;
    } cases[] = {
        {"first start", nullptr, true, false},
        {"no buttons stored", "[System]\nButtonArray=\n", false, false},
        {"the lasso stored", "[System]\nButtonArray=選択\n", false, true},
        {"both stored", "[System]\nButtonArray=元戻,選択\n", true, true},
    };
    for (const Case& c : cases) {
        // Each case starts without the program's store, so a store written by an earlier case
        // cannot leak into the next.
        PrivateUserFolders::StoreRemove(App());
        if (c.store != nullptr) Write(App(), QByteArray(c.store));
        SettingsDefaultsSet();
        TMainFrm frm;
        EXPECT_EQ(frm.Commands->TBUndo->Shown(), c.undo) << c.name;
        // Redo is expected to follow the undo flag: the single 元戻 entry governs both buttons.
        EXPECT_EQ(frm.Commands->TBRedo->Shown(), c.undo) << c.name;
        EXPECT_EQ(frm.Commands->TBLasso->Shown(), c.lasso) << c.name;
    }
}

TEST_F(MainSettingsTest, TheSettingsCommandShowsTheOptionalButtonsAfterOk) {
    // An empty stored list hides the optional buttons, so the dialog's two clicks turn them on
    // from off.
    Write(App(), "[System]\nButtonArray=\n");
    TMainFrm frm;
    frm.resize(1000, 300);
    frm.show();
    EXPECT_FALSE(frm.Commands->TBUndo->Shown());
    // The clicks are queued on a zero-delay timer before Execute, because Execute blocks in the
    // dialog's loop until a button closes it.
    auto tick = [&frm](bool ok) {
        QTimer::singleShot(0, &frm, [&frm, ok] {
            frm.SetupDlg->PageControl1->setCurrentIndex(1);
            frm.SetupDlg->CBUndo->click();
            frm.SetupDlg->CBSelect->click();
            (ok ? frm.SetupDlg->OKBitBtn : frm.SetupDlg->BitBtn2)->click();
        });
    };
    // Cancel first: the toggled boxes must be discarded, leaving the buttons hidden.
    tick(false);
    frm.Commands->ActFileSetup->Execute();
    EXPECT_FALSE(frm.Commands->TBUndo->Shown());
    EXPECT_FALSE(frm.Commands->TBLasso->Shown());
    tick(true);
    frm.Commands->ActFileSetup->Execute();
    EXPECT_TRUE(frm.Commands->TBUndo->Shown());
    EXPECT_TRUE(frm.Commands->TBRedo->Shown());
    EXPECT_TRUE(frm.Commands->TBLasso->Shown());
    // OK also writes the list back to the program's store at once, joined with a comma.
    EXPECT_TRUE(Read(App()).contains(QStringLiteral("元戻,選択")));
}

TEST_F(MainSettingsTest, AChangedGridRedrawsTheWhiteboardOnShow) {
    TMainFrm frm;
    frm.show();
    frm.Timer1Timer();
    frm.WordPages->ActWBrdExecute();
    ASSERT_TRUE(frm.isWhite);
    // The top byte is masked off so that only the RGB value is compared.
    const uint32_t before = frm.PenImage->BBitmap.Row32(50)[5] & 0xFFFFFF;
    EXPECT_EQ(before, 0xBBBBBBu); // the first grid line, 50 pixels down
    QTimer::singleShot(0, &frm, [&frm] {
        // Setting the grid spacing to 40 instead of 50 should turn row 50 white and draw the line
        // colour on row 40, as the two checks after Execute expect.
        frm.SetupDlg->SEWD1->setValue(40);
        frm.SetupDlg->OKBitBtn->click();
    });
    frm.Commands->ActFileSetup->Execute();
    EXPECT_EQ(frm.PenImage->BBitmap.Row32(50)[5] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frm.PenImage->BBitmap.Row32(40)[5] & 0xFFFFFF, 0xBBBBBBu);
}

} // namespace
