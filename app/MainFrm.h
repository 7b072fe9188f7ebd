#pragma once
// TMainFrm: the main window. It owns the drawing surface and the page document (words,
// template page, stroke lists), and keeps the surface's screen picture in step with the
// window size. The commands, the word pages and the express keys build on it.

#include "app/PageDocument.h"
#include "app/ProgramName.h"
#include "platform/ui/Input.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace plat {
class TImageList;
}

class QLabel;
class QMenu;
class QTimer;
class TAboutDlg;
class TCintiqButton;
class TDemoReplay;
class TModelPlayback;
class TCommands;
class TLessons;
class TPenImage;
class TRecovery;
class TSetupDlg;
class TStrokeCheck;
class TTopStrip;
class TWordPages;
struct TSettingsChange;

class TMainFrm : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = kProgramCaption;

    // arguments: the command-line arguments after the program name.
    explicit TMainFrm(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TMainFrm() override;

    // Shows the window at its design size, centred on the primary monitor's work area.
    void ShowCentred();

    // The pages: words, word on show, whiteboard shown, template page, stroke lists and
    // the columns of the word on show.
    TPageDocument Doc;
    // Fields of the window, in the order the rest of the program knows them (the page's
    // are the document's).
    plat::Bitmap& PICT = Doc.PICT;        // the rendered template page
    int32_t& CrSt = Doc.CrSt;             // index of the current word
    QStringList& WordList = Doc.WordList; // words of the open word file
    TPenImage* PenImage = nullptr;        // the drawing surface (a child widget)
    bool& isWhite = Doc.isWhite;          // the whiteboard page is shown
    bool isLast = false;                  // destruction has run; ignore resizes

    // Components.
    TTopStrip* Panel1 = nullptr;
    // A note about the page on show (a word too long for the page), over the page's top
    // left corner just below the strip, at the strip's scale; hidden while empty. It takes
    // no input: the pen writes through it.
    QLabel* WordNote = nullptr;
    QList<QMenu*> MainMenu1;                // shown only through the strip's menu tool bar
    plat::TImageList* ImageList1 = nullptr; // pictures of the commands (45 slots)
    plat::TImageList* ImageList2 = nullptr; // base pictures the colour pictures start from
    // The commands: actions, menus and tool buttons (app/Commands).
    std::unique_ptr<TCommands> Commands;
    QTimer* Timer1 = nullptr;
    // The express keys of a pen display (and F1-F5).
    TCintiqButton* CintiqButton1 = nullptr;
    // The demonstration replay of the page on show (筆順を再生, express-key code 11, F6).
    TDemoReplay* DemoReplay1 = nullptr;
    // The model playback of the word on show (お手本を再生, express-key code 12, F7).
    TModelPlayback* ModelPlayback1 = nullptr;
    // Starts it with the characters on show at the ReplaySpeed pace; nothing on the
    // whiteboard or without reference strokes.
    void ModelPlaybackStart();
    // The About box; created after the window by the program entry (a child of it). When
    // absent the About command shows a box of its own.
    TAboutDlg* AboutDlg = nullptr;
    // The settings dialog; created after the About box by the program entry (a child of
    // the window), or at its first use.
    TSetupDlg* SetupDlg = nullptr;
    // Runs the settings dialog; true when it was confirmed (its changes are then applied).
    bool SetupRun();
    // Makes the window follow a change of the settings: ends a replay drawn in the old look,
    // draws the page on show again, shows the tool buttons and sizes the tool bar as the
    // change asks. Every change of a setting that the page or the bar shows comes here.
    void SettingsApply(const TSettingsChange& change);

    // The word file named on the command line, when it passes the word-file rule; the word
    // list loading takes it from here.
    QString CommandLineWordFile;
    // The lesson file named on the command line, opened after the word file step.
    QString CommandLineLessonFile;

    // Lesson files, the PDF export and the exit question (app/Lessons).
    std::unique_ptr<TLessons> Lessons;

    // The recovery journal of this instance (app/Recovery); none until RecoveryEnable.
    std::unique_ptr<TRecovery> Recovery;
    // Keeps every completed change in a journal in folder and, at the first show, offers a
    // journal left by an instance that ended without closing. Call it before the first show.
    void RecoveryEnable(const QString& folder);
    // The session ends (logging out, shutting down, SIGTERM or SIGHUP): the window closes
    // without a question and the program ends; unsaved strokes stay in the recovery
    // journal for the next start, which is removed when everything was saved.
    void SessionEnd();

    // The word pages: word list, template, page switches (app/WordPages).
    std::unique_ptr<TWordPages> WordPages;
    // The stroke-order check and the model strokes (app/StrokeCheck).
    std::unique_ptr<TStrokeCheck> StrokeCheck;

    // The surface's pen-down handler: gives a stroke of the stroke-order pen its number
    // within the character under the pen.
    void MSDown(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y);

    // The first-show step; runs once from Timer1.
    void Timer1Timer();

    // The save command: the save dialog, then the picture under the chosen name; a failure
    // is shown in a message box and changes nothing else.
    void PictureSave();
    // Sizes the top strip, its buttons and their menus by ToolBarScaleEffective() (2: the
    // large tool bar for a pen display, twice the size; 1: the normal one) and lays out the
    // surface below it; the whiteboard is shown afresh at the new size. Runs in FormCreate;
    // the settings dialog calls it when the value changed.
    void ToolBarScaleApply();
    // 教室表示 on or off from the 筆順 menu: stored at once, the tool bar sized and the page
    // drawn again in the new look.
    void ClassroomToggle();

    // Shows a message to the user (a modal box; tests replace it).
    std::function<void(const QString&)> MessageShow;
    void MessageReport(const QString& text);

    // The express keys: 1 erases the page, 2 selects the stroke-order pen, 3 steps the
    // presets (in pen mode) and returns to the pen, 4 and 5 step the words or, by
    // DTFButtonSet, toggle the whiteboard and save the picture.
    void CintiqButton1Button1Click(TCintiqButton& sender);
    void CintiqButton1Button2Click(TCintiqButton& sender);
    void CintiqButton1Button3Click(TCintiqButton& sender);
    void CintiqButton1Button4Click(TCintiqButton& sender);
    void CintiqButton1Button5Click(TCintiqButton& sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The close box and the exit command: refused while unsaved strokes make the user
    // cancel the exit question.
    void closeEvent(QCloseEvent* event) override;

private:
    bool sessionEnding_ = false; // SessionEnd: the close asks nothing
    // Draws the page on show again: the whiteboard or the word page.
    void PageRedraw();

    void FormCreate();
    void FormResize();
    void FormDestroy();

    // Creates the image lists and the commands, and connects the commands to the window.
    void CommandsCreate();
    // Creates the express-key component and assigns its five click events.
    void ExpressKeysCreate();
    // Places the strip and the surface: the strip across the top, the surface below it
    // filling the rest of the client area.
    void ChildrenAlign();
    void StartPlacement();
    // Shows text in WordNote (hidden when empty), sized and placed for the strip's scale.
    void WordNoteSet(const QString& text);
};
