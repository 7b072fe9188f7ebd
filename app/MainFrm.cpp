#include "app/MainFrm.h"

#include "app/AboutDlg.h"
#include "app/CintiqButton.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/Cursors.h"
#include "app/HelpPage.h"
#include "app/Lessons.h"
#include "app/ModelPlayback.h"
#include "app/OpenSaveDlg.h"
#include "app/ProgramIcon.h"
#include "app/Recovery.h"
#include "app/StrokeCheck.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "platform/text/FontResolve.h"
#include "platform/ui/Action.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Monitors.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "app/SettingsChange.h"
#include "settings/SettingsStore.h"
#include "app/SetupDlg.h"
#include "app/ToolIcons.h"
#include "app/ToolPictures.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/DemoReplay.h"
#include "surface/PenImage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 240;
// How long the first-show step waits for the window system to carry out a maximise.
constexpr int kMaximizeWaitMs = 1500;

} // namespace

TMainFrm::TMainFrm(const QStringList& arguments, QWidget* parent) : QWidget(parent) {
    CommandLineWordFile = WordFileFromArguments(arguments);
    CommandLineLessonFile = LessonFileFromArguments(arguments);
    FormCreate();
}

TMainFrm::~TMainFrm() {
    FormDestroy();
}

void TMainFrm::FormCreate() {
    setWindowTitle(kCaption);
    setWindowIcon(ProgramIcon());
    setFont(plat::InterfaceFont(QFont(QStringLiteral("メイリオ"), 9)));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // 4. The persistent settings, before any pen, picture or tool button is set up.
    SettingsLoad();

    Panel1 = new TTopStrip(this);

    // 1. The word list starts empty.
    WordList.clear();
    isWhite = false;
    isLast = false;

    // 2. The drawing surface, below the strip, and the parts that work on the pages.
    PenImage = new TPenImage(this);
    PenImage->InkContextSet(InkContextCurrent());
    WordPages = std::make_unique<TWordPages>(Doc, *PenImage, *this);
    Lessons = std::make_unique<TLessons>(Doc, *WordPages, *PenImage, *this);
    Lessons->MessageShow = [this](const QString& text) { MessageReport(text); };
    WordPages->MessageShow = [this](const QString& text) { MessageReport(text); };
    StrokeCheck = std::make_unique<TStrokeCheck>(Doc, *PenImage);
    WordPages->PageShown = [this] {
        Panel1->PageIndicatorSet(PageIndicatorText(isWhite, WordPages->WordOnShow(),
                                                   static_cast<int32_t>(WordList.size())));
        WordNoteSet(TemplateCutNote(WordPages->TemplateShown()));
        StrokeCheck->PageShown();
        if (Recovery) Recovery->Changed();
    };
    WordPages->TemplateDecorate = [this](plat::Bitmap& pict) {
        StrokeCheck->TemplateDecorate(pict);
    };
    StrokeCheck->StatusShow = [this](const QString& text) { Panel1->OrderStatusSet(text); };
    DemoReplay1 = new TDemoReplay(*PenImage);
    DemoReplay1->setParent(this);
    ModelPlayback1 = new TModelPlayback(*PenImage);
    ModelPlayback1->setParent(this);
    PenImage->SetOnPenDown([this](plat::MouseButton button, plat::ShiftState shift, int32_t x,
                                  int32_t y) { MSDown(button, shift, x, y); });
    PenImage->SetOnPenUp([this](plat::MouseButton, plat::ShiftState, int32_t, int32_t) {
        StrokeCheck->PenUp();
        if (Recovery) Recovery->Changed();
    });
    PenImage->OnStrokesMoved = [this] { WordPages->PageStrokesChanged(); };
    PenImage->isFixed = true;
    // A right click on the surface opens no menu (it erases).
    PenImage->setContextMenuPolicy(Qt::PreventContextMenu);
    PenImage->BitmapInit();
    WordNote = new QLabel(this);
    WordNote->setObjectName(QStringLiteral("WordNote"));
    WordNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    WordNote->setAutoFillBackground(true);
    WordNote->setStyleSheet(
        QStringLiteral("QLabel { background: #FFF8D0; color: #000; border: 1px solid #C8B860; }"));
    WordNote->hide();
    ChildrenAlign();
    // The commands: their pictures, the File and Help menus, the tool buttons.
    CommandsCreate();
    ExpressKeysCreate();

    // 3. PICT is a member: 32 bits per pixel, empty until the first page is rendered.
    // 4. The settings were loaded first of all.
    // 5. The colour commands get their captions, tags and pictures.
    Commands->ColorActionsPaint();

    // 6. The cursor set.
    CursorsLoad();

    // 7, 8. Preset 0 becomes the current pen and is handed to the surface.
    CrPenStart();
    PenImage->DPenSet(CrPen);
    // 9. The colour-dependent pictures and the preset pictures.
    Commands->ColorIconsSet(CrPen.PenColor);
    Commands->PresetIconsSet();

    // 10. Stroke lists: the whiteboard's and one per word (one for now).
    Doc.WBPenList = std::make_unique<TPenList>();
    Doc.PenListsSet(1);
    PenImage->PenList = Doc.PenLists[0].get();

    // 11. Design size of the client area.
    resize(kClientWidth, kClientHeight);
    ChildrenAlign(); // a hidden window gets its resize event only when shown

    // 12. The first-show timer.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TMainFrm::Timer1Timer);
    Timer1->start();

    // 13. The optional tool buttons, and the tool bar's size.
    Commands->ToolBarDisp();
    ToolBarScaleApply();
    // 14. The open and save dialogs; the open dialog is for word files.
    OpenDlgCreate(this);
    OpenDefExt = QStringLiteral("txt");
    OpenFilter = QStringLiteral("テキストファイル|*.txt");
    OpenFilterIndex = 1;
    SaveDlgCreate(this);
    // 15. The stroke-order pen when StartOrder is on.
    if (StartOrder) Commands->ActFudeExecute(*Commands->ActFude);
    Commands->UpdateAll();
}

void TMainFrm::CommandsCreate() {
    ImageList1 = new plat::TImageList(kImageSize, kImageSize, kImageListCount, this);
    ImageList2 = new plat::TImageList(kImageSize, kImageSize, kImageBaseCount, this);
    {
        // The settings dialog keeps its own swatch list; this one only takes the call.
        plat::TImageList swatches(kSwatchWidth, kIconSize, kDialogListCount);
        ToolPicturesLoad(*ImageList1, *ImageList2, swatches);
    }

    TCommandHost host;
    host.IsWhite = [this] { return isWhite; };
    host.WordCount = [this] { return static_cast<int32_t>(WordList.size()); };
    host.CharsOnShow = [this] { return !Doc.CharTable.Row.chars.empty(); };
    host.NextWord = [this] { WordPages->ActImgFExecute(); };
    host.PreviousWord = [this] { WordPages->ActImgBExecute(); };
    host.WhiteBoardToggle = [this] { WordPages->ActWBrdExecute(); };
    host.WordFileOpen = [this] {
        if (Lessons->OpenAllowed()) WordPages->ActFileOpenExecute();
    };
    host.WordFileClose = [this] { WordPages->ActFileCloseExecute(); };
    host.PageErase = [this] { WordPages->PageErase(); };
    host.SetupRun = [this] { return SetupRun(); };
    host.PictureSave = [this] { PictureSave(); };
    host.LessonOpen = [this] { Lessons->LessonOpenExecute(); };
    host.LessonSave = [this] { Lessons->LessonSaveExecute(); };
    host.PdfExport = [this] { Lessons->PdfExportExecute(); };
    host.AboutShow = [this] {
        if (AboutDlg != nullptr) {
            AboutDlg->exec();
            return;
        }
        TAboutDlg box(this);
        box.exec();
    };
    host.WebHelpOpen = [this] {
        const QString report = HelpPageOpenReport();
        if (!report.isEmpty()) MessageReport(report);
    };
    host.Exit = [this] { close(); };
    host.OrderCheckToggle = [this] {
        TSettingsChange change;
        change.orderCheck = StrokeCheck->CheckToggle();
        if (change.orderCheck) SettingsApply(change);
    };
    host.OrderModelToggle = [this] {
        TSettingsChange change;
        change.orderModel = StrokeCheck->ModelToggle();
        if (change.orderModel) SettingsApply(change);
    };
    host.ClassroomToggle = [this] { ClassroomToggle(); };
    host.DemoReplay = [this] {
        if (DemoReplay1) DemoReplay1->Start(ReplaySpeed);
    };
    host.ModelPlay = [this] { ModelPlaybackStart(); };
    // The character counts, the next stroke and the status follow the page the history
    // step left.
    host.HistoryStepped = [this] { WordPages->PageStrokesChanged(); };
    Commands =
        std::make_unique<TCommands>(*this, *PenImage, *ImageList1, *ImageList2, std::move(host));

    MainMenu1 = Commands->MainMenu1();
    Panel1->MenuBar1->SetMenus(MainMenu1);
    Commands->ToolBarCreate(Panel1->ToolBar1);

    // Leaving the stroke-order pen for the whiteboard selects the current pen.
    WordPages->StrokeOrderPenLeave = [this] {
        Commands->ActPenExecute(*Commands->ActPen);
        Commands->ColorIconsSet(CrPen.PenColor);
    };
    WordPages->WordFileChoose = [this]() -> std::optional<QString> {
        if (!OpenDlgExecute(this)) return std::nullopt;
        return OpenFileName;
    };
}

void TMainFrm::ShowCentred() {
    const plat::Rect area = plat::MonitorWorkArea(0);
    move(area.left + (area.Width() - width()) / 2, area.top + (area.Height() - height()) / 2);
    show();
}

void TMainFrm::ChildrenAlign() {
    const int strip = Panel1->height();
    Panel1->setGeometry(0, 0, width(), strip);
    if (PenImage != nullptr)
        PenImage->setGeometry(0, strip, width(), std::max(0, height() - strip));
    if (WordNote != nullptr) WordNoteSet(WordNote->text());
}

void TMainFrm::WordNoteSet(const QString& text) {
    const int scale = Panel1->Scale();
    QFont font = plat::InterfaceFont(QFont(QStringLiteral("メイリオ")));
    font.setPixelSize(13 * scale);
    WordNote->setFont(font);
    WordNote->setContentsMargins(6 * scale, 3 * scale, 6 * scale, 3 * scale);
    WordNote->setText(text);
    WordNote->adjustSize();
    WordNote->move(0, Panel1->height());
    WordNote->resize(std::min(WordNote->width(), width()), WordNote->height());
    WordNote->setVisible(!text.isEmpty());
    WordNote->raise();
}

void TMainFrm::ToolBarScaleApply() {
    const int before = Panel1->height();
    Panel1->SetScale(ToolBarScaleEffective());
    // The questions, messages and file dialogs are as large as the tool bar's buttons.
    plat::DialogScaleSet(ToolBarScaleEffective());
    if (Panel1->height() == before) return;
    // The surface below the strip changes its size: the page follows as on a resize.
    ChildrenAlign();
    FormResize();
    // The whiteboard has nothing to keep in place: it is shown afresh as a page switch does,
    // filling the new surface instead of being fitted into it between bars.
    if (isWhite && !isLast) WordPages->ToWhiteBoard();
}

void TMainFrm::ClassroomToggle() {
    ClassroomDisplay = !ClassroomDisplay;
    OrderSwitchesSave();
    TSettingsChange change;
    change.classroom = true;
    SettingsApply(change);
}

void TMainFrm::PageRedraw() {
    if (isWhite)
        WordPages->ToWhiteBoard();
    else
        WordPages->ToPICT();
}

void TMainFrm::SettingsApply(const TSettingsChange& change) {
    // The surface draws with the settings as they are now.
    PenImage->InkContextSet(InkContextCurrent());
    if (change.classroom) {
        // A replay or playback under way was drawn in the other look: it ends first.
        if (DemoReplay1) DemoReplay1->Stop();
        if (ModelPlayback1) ModelPlayback1->Stop();
        ToolBarScaleApply();
        // The page drawn again at the surface's size: its ink, discs and model numbers.
        PageRedraw();
    }
    if (change.orderCheck) {
        // The highlighted arrows come or go with the check.
        if (OrderModel) WordPages->TemplateRefresh();
        StrokeCheck->PageShown();
    }
    if (change.orderModel) WordPages->TemplateRefresh();
    // The settings dialog's changes: the page first, at the surface's size as it is, then
    // the tool bar.
    switch (PageRedrawOf(change, isWhite)) {
    case TPageRedraw::WhiteBoard:
        WordPages->ToWhiteBoard();
        break;
    case TPageRedraw::Page:
        PageRedraw();
        break;
    case TPageRedraw::None:
        break;
    }
    if (change.toolButtons) Commands->ToolBarDisp();
    if (change.toolBarScale) ToolBarScaleApply();
}

void TMainFrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ChildrenAlign();
    FormResize();
}

void TMainFrm::FormResize() {
    if (isLast || PenImage == nullptr) return;
    // The model playback ends first: the page it was drawn over is shown at the new size.
    if (ModelPlayback1) ModelPlayback1->Stop();
    PenImage->SetPictureSize(PenImage->width(), PenImage->height());
    // The page keeps its size and strokes; it is shown whole at one scale, and the pointer
    // mapping follows that scale, so ink lands under the pen at any window size. The next
    // page switch renders the page at the new size.
    PenImage->BitmapFit();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    if (!isLast && !sessionEnding_ && Lessons && !Lessons->CloseAllowed()) {
        event->ignore();
        return;
    }
    // A normal end: nothing is left to recover.
    if (Recovery) Recovery->End();
    QWidget::closeEvent(event);
}

void TMainFrm::SessionEnd() {
    if (sessionEnding_) return;
    sessionEnding_ = true;
    if (Recovery) Recovery->SessionEnd();
    close();
    // Every event loop ends, also one of a dialog or question open now.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TMainFrm::RecoveryEnable(const QString& folder) {
    Recovery = std::make_unique<TRecovery>(Doc, *Lessons, *WordPages, *this, folder);
    Recovery->MessageShow = [this](const QString& text) { MessageReport(text); };
    Recovery->NoticeShow = [this](const QString& text) { Panel1->NoticeSet(text); };
}

void TMainFrm::Timer1Timer() {
    // 1. Once only.
    Timer1->stop();
    // 2. Maximised on the chosen monitor.
    if (StartMaximize) StartPlacement();
    // 3. The blank page, sized to the surface as it is now.
    WordPages->WordDisp(std::nullopt);
    // 4. The pages left by an instance that did not end normally, when the user takes them
    // back: they win over the word file or lesson of the command line, whose name a save
    // then proposes when the pages came with none.
    if (Recovery) PenImage->BitmapDisp(); // the blank page behind the restore question
    if (Recovery && Recovery->Offer()) {
        if (!CommandLineLessonFile.isEmpty() && Lessons->FileName.isEmpty())
            Lessons->FileName = CommandLineLessonFile;
    } else {
        // The word file of the command line.
        if (!CommandLineWordFile.isEmpty()) WordPages->WordListLoad(CommandLineWordFile);
        if (!CommandLineLessonFile.isEmpty()) Lessons->Open(CommandLineLessonFile);
    }
    // 5. Pen mode; the pen itself stays as chosen.
    PenImage->SetMMode(2, true);
    // 6.
    PenImage->BitmapDisp();
}

void TMainFrm::StartPlacement() {
    // The page is sized to the surface right after this, so wait for the window system to
    // carry out the maximise (it does so asynchronously), bounded in case it never does.
    plat::MaximizeOnArea(this, plat::MonitorWorkArea(CrMonitor), kMaximizeWaitMs);
}

void TMainFrm::PictureSave() {
    if (!SaveDlgExecute(this)) return;
    const QString message = PenImage->BitmapSave(SaveFileName);
    if (!message.isEmpty()) MessageReport(message);
}

bool TMainFrm::SetupRun() {
    if (SetupDlg == nullptr) SetupDlg = new TSetupDlg(this);
    SetupDlg->MessageShow = [this](const QString& text) { MessageReport(text); };
    if (!SetupDlg->Execute()) return false;
    SettingsApply(SetupDlg->Changes());
    return true;
}

void TMainFrm::MessageReport(const QString& text) {
    if (MessageShow)
        MessageShow(text);
    else
        plat::MessageShow(this, text);
}

void TMainFrm::ExpressKeysCreate() {
    CintiqButton1 = new TCintiqButton(this);
    CintiqButton1->SetOnButton1Click([this](TCintiqButton& s) { CintiqButton1Button1Click(s); });
    CintiqButton1->SetOnButton2Click([this](TCintiqButton& s) { CintiqButton1Button2Click(s); });
    CintiqButton1->SetOnButton3Click([this](TCintiqButton& s) { CintiqButton1Button3Click(s); });
    CintiqButton1->SetOnButton4Click([this](TCintiqButton& s) { CintiqButton1Button4Click(s); });
    CintiqButton1->SetOnButton5Click([this](TCintiqButton& s) { CintiqButton1Button5Click(s); });
    // Code 11 starts the demonstration replay, code 12 the model playback; any code while
    // one runs only stops it, and a key pressed to stop it has its release taken too, so it
    // does not click.
    CintiqButton1->SetOnCode([this, release = uint32_t{0}](uint32_t code) mutable {
        if (!DemoReplay1 || !ModelPlayback1) return false;
        if (code == release) {
            release = 0;
            return true;
        }
        if (DemoReplay1->Running() || ModelPlayback1->Running()) {
            DemoReplay1->Stop();
            ModelPlayback1->Stop();
            if (code >= 1 && code <= 10 && code % 2 == 1) release = code + 1;
            return true;
        }
        if (code == kExpressKeyReplay) {
            DemoReplay1->Start(ReplaySpeed);
            return true;
        }
        if (code == kExpressKeyModel) {
            ModelPlaybackStart();
            return true;
        }
        return false;
    });
}

void TMainFrm::ModelPlaybackStart() {
    if (!ModelPlayback1 || isWhite) return;
    if (DemoReplay1) DemoReplay1->Stop();
    ModelPlayback1->Start(ModelCharsOnShow(Doc.CharTable), ReplaySpeed);
}

void TMainFrm::CintiqButton1Button1Click(TCintiqButton&) {
    plat::BringToForeground(this);
    // Erase all, whatever the eraser size.
    if (Commands->ActErase->Enabled()) WordPages->PageErase();
}

void TMainFrm::CintiqButton1Button2Click(TCintiqButton&) {
    plat::BringToForeground(this);
    // Also on the whiteboard, where the tool button is disabled.
    Commands->ActFudeExecute(*Commands->ActFude);
}

void TMainFrm::CintiqButton1Button3Click(TCintiqButton&) {
    plat::BringToForeground(this);
    if (!Commands->ActPen->Enabled()) return;
    if (PenImage->MMode == kModePen) {
        PenNext(CrPen);
        Commands->ColorIconsSet(CrPen.PenColor);
    }
    Commands->ActPenExecute(*Commands->ActPen);
}

void TMainFrm::CintiqButton1Button4Click(TCintiqButton&) {
    plat::BringToForeground(this);
    if (DTFButtonSet == 0) {
        if (Commands->ActImgB->Enabled()) WordPages->ActImgBExecute();
    } else if (DTFButtonSet == 1) {
        WordPages->ActWBrdExecute();
    }
}

void TMainFrm::CintiqButton1Button5Click(TCintiqButton&) {
    plat::BringToForeground(this);
    if (DTFButtonSet == 0) {
        if (Commands->ActImgF->Enabled()) WordPages->ActImgFExecute();
    } else if (DTFButtonSet == 1) {
        PictureSave();
    }
}

void TMainFrm::MSDown(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y) {
    WordPages->MSDown(button, shift, x, y);
    StrokeCheck->PenDown();
}

void TMainFrm::FormDestroy() {
    // The journal's writer finishes before the lists it was given go.
    Recovery.reset();
    // 1. PICT.
    PICT.SetSize(0, 0);
    // 2. The surface, after the demonstration replay and the model playback that draw on it.
    delete DemoReplay1;
    DemoReplay1 = nullptr;
    delete ModelPlayback1;
    ModelPlayback1 = nullptr;
    delete PenImage;
    PenImage = nullptr;
    // 3. The word list.
    WordList.clear();
    // 4. Every stroke list.
    Doc.PenListsFree();
    // 5. The eraser setting (failures swallowed).
    EraseDefaultSave();
    // 6. The open and save dialogs.
    OpenDlgFree();
    SaveDlgFree();
    // 7.
    isLast = true;
}
