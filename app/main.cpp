// Program entry: the module defaults are already in place (settings, pens, undo slots);
// the application object gets its title, the main window is created and shown, and the
// event loop runs until the main window closes.

#include "app/AboutDlg.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "platform/io/ShareFolder.h"
#include "platform/io/StateFolder.h"
#include "platform/text/FontResolve.h"
#include "platform/text/ProgramFonts.h"
#include "platform/ui/Application.h"
#include "platform/ui/CursorSlots.h"
#include "platform/system/PlatformHelpers.h"
#include "platform/system/SessionEnd.h"
#include "app/SetupDlg.h"
#include "strokes/StrokeOrderData.h"
#include "strokes/Undo.h"

#include <QApplication>

int main(int argc, char** argv) {
    OSVersionInit();
    UdoInit();
    plat::InitApplicationAttributes();
    QApplication app(argc, argv);
    // The template faces shipped beside the program (the Windows zip has them), before any
    // font is resolved; a Linux installation has none there and uses the system's.
    plat::ProgramFontsLoad(plat::ShareFolder() + QStringLiteral("/fonts"));
    // Menus, dialogs and messages in the interface's Japanese Gothic, not in whatever face
    // the locale's default happens to be (a Mincho on a Debian with only the template faces).
    app.setFont(plat::InterfaceFont(app.font()));
    // Japanese texts under a Japanese locale, before any window is made.
    LanguageSet(QLocale());
    plat::SetApplicationTitle(TMainFrm::kCaption);
    plat::SetDesktopEntry(QStringLiteral(INKWARDE_APP_ID));
    // The stroke data lies among the shipped files (the strokes layer knows no Qt).
    StrokeOrderShareFolderSet(plat::ShareFolder().toStdString());

    int result = 0;
    {
        QStringList arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty()) arguments.removeFirst(); // the program itself
        TMainFrm mainFrm(arguments);
        mainFrm.AboutDlg = new TAboutDlg(&mainFrm);
        mainFrm.SetupDlg = new TSetupDlg(&mainFrm);
        // Every completed change is kept in the user's state folder until a normal end.
        mainFrm.RecoveryEnable(plat::StateFolder());
        // Logging out, shutting down or `kill` close the window in order, without a question.
        plat::TSessionEndWatch sessionEnd([&mainFrm] { mainFrm.SessionEnd(); });
        mainFrm.ShowCentred();
        result = app.exec();
    }
    // The cursors hold window-system resources: release them while the application exists.
    plat::ClearCursorSlots();
    UdoDone();
    // Everything of the program's own is torn down and written: the process ends now, as
    // soon as the window has closed.
    plat::ProcessEnd(result);
}
