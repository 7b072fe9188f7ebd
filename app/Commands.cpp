/*
 * Builds the main window's actions from CommandTable and holds their execute and update handlers.
 * The constructor creates the actions and then the menus; ActionsCreate makes one action per table
 * row, binds its handlers to this object, and looks up the named actions into the public fields.
 * Execute handlers change the tool state (CrPen, EraseDefault) and the drawing surface, or call a
 * TCommandHost hook, doing nothing when the hook is empty. Update handlers derive checked, down,
 * enabled, picture and hint from that same state, and UpdateAll runs them all at once.
 */
#include "app/Commands.h"

#include "app/CommandTable.h"
#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "app/ToolIcons.h"
#include "strokes/PenList.h"
#include "strokes/StrokeOrderData.h"
#include "strokes/Undo.h"
#include "surface/PenImage.h"
#include "surface/PointerRules.h"

#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace {

// Surface modes the commands set.

constexpr int32_t kImageWordPage = kImageWhiteBoard + 1;

// Items of ButtonArray that show the optional tool buttons.
const QString kButtonUndo = QStringLiteral("元戻");
const QString kButtonLasso = QStringLiteral("選択");

} // namespace

TCommands::TCommands(QWidget& owner, TPenImage& surface, plat::TImageList& images1,
                     plat::TImageList& images2, TCommandHost host)
    : owner_(owner), surface_(&surface), images1_(images1), images2_(images2),
      host_(std::move(host)) {
    // ActionsCreate fills every action field before MenusCreate runs.
    ActionsCreate();
    MenusCreate();
}

TCommands::~TCommands() = default;

void TCommands::ActionsCreate() {
    ActionList1 = new plat::TActionList(&owner_);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActionList1->SetImages(&images1_);
    // Rows become actions in table order; a row's name is what the lookups below and
    // ActOrderUpdate match against.
    for (const TCommandRow& row : CommandTable()) {
        auto* action = new plat::TAction(*ActionList1, QString::fromUtf8(row.name));
        action->SetCaption(QString::fromUtf8(row.caption));
        action->SetHint(QString::fromUtf8(row.hint));
        action->SetTag(row.tag);
        action->SetImageIndex(row.image);
        // The key text is read as Latin-1 and parsed by QKeySequence, so "Ctrl+S" becomes Ctrl+S.
        action->SetShortCut(QKeySequence(QString::fromLatin1(row.shortCut)));
        // QKeySequence::listFromString splits on "; ", so "Ctrl+Y; Ctrl+Shift+Z" gives two further
        // keys.
        action->SetSecondaryShortCuts(
            QKeySequence::listFromString(QString::fromLatin1(row.secondaryShortCuts)));
        // The member pointer is copied into the lambda and called unchecked, so every row must
        // name an execute handler.
        const TCommandHandler execute = row.execute;
        action->OnExecute = [this, execute](plat::TAction& sender) { (this->*execute)(sender); };
        // Only rows with an update handler get OnUpdate; the others keep whatever state they were
        // given here.
        if (const TCommandHandler update = row.update)
            action->OnUpdate = [this, update](plat::TAction& sender) { (this->*update)(sender); };
    }

    // Q_ASSERT only checks in debug builds; elsewhere a name missing from the table leaves its
    // field nullptr.
    const auto find = [this](const QString& name) {
        plat::TAction* action = Action(name);
        Q_ASSERT(action != nullptr);
        return action;
    };
    ActFude = find(QStringLiteral("ActFude"));
    ActPen = find(QStringLiteral("ActPen"));
    for (size_t i = 0; i < ActPenXX.size(); ++i)
        ActPenXX[i] = find(QStringLiteral("ActPen%1").arg(i, 2, 10, QLatin1Char('0')));
    ActPenColor = find(QStringLiteral("ActPenColor"));
    for (size_t i = 0; i < ActPenColorX.size(); ++i)
        ActPenColorX[i] = find(QStringLiteral("ActPenColor%1").arg(i));
    ActPenWidth = find(QStringLiteral("ActPenWidth"));
    // The width names are not consecutive numbers, so they are spelled out; the five entries match
    // the size of ActPenWidthXX.
    const std::array<const char*, 5> widthNames = {
        "ActPenWidth01", "ActPenWidth02", "ActPenWidth04", "ActPenWidth08", "ActPenWidth16"};
    for (size_t i = 0; i < ActPenWidthXX.size(); ++i)
        ActPenWidthXX[i] = find(QString::fromLatin1(widthNames[i]));
    ActPenAlpha = find(QStringLiteral("ActPenAlpha"));
    ActPenAlpha0 = find(QStringLiteral("ActPenAlpha0"));
    ActPenAlpha1 = find(QStringLiteral("ActPenAlpha1"));
    ActErase = find(QStringLiteral("ActErase"));
    ActEraseAll = find(QStringLiteral("ActEraseAll"));
    ActErase1 = find(QStringLiteral("ActErase1"));
    ActErase2 = find(QStringLiteral("ActErase2"));
    ActErase3 = find(QStringLiteral("ActErase3"));
    ActShape = find(QStringLiteral("ActShape"));
    for (size_t i = 0; i < ActShapeX.size(); ++i)
        ActShapeX[i] = find(QStringLiteral("ActShape%1").arg(i));
    ActUndo = find(QStringLiteral("ActUndo"));
    ActRedo = find(QStringLiteral("ActRedo"));
    ActLasso = find(QStringLiteral("ActLasso"));
    ActImgB = find(QStringLiteral("ActImgB"));
    ActImgF = find(QStringLiteral("ActImgF"));
    ActWBrd = find(QStringLiteral("ActWBrd"));
    ActFileOpen = find(QStringLiteral("ActFileOpen"));
    ActFileSave = find(QStringLiteral("ActFileSave"));
    ActFileClose = find(QStringLiteral("ActFileClose"));
    ActLessonOpen = find(QStringLiteral("ActLessonOpen"));
    ActLessonSave = find(QStringLiteral("ActLessonSave"));
    ActPdfExport = find(QStringLiteral("ActPdfExport"));
    ActFileSetup = find(QStringLiteral("ActFileSetup"));
    ActFileExit = find(QStringLiteral("ActFileExit"));
    ActHelpAbout = find(QStringLiteral("ActHelpAbout"));
    ActiHelp = find(QStringLiteral("ActiHelp"));
    ActOrderCheck = find(QStringLiteral("ActOrderCheck"));
    ActOrderModel = find(QStringLiteral("ActOrderModel"));
    ActClassroom = find(QStringLiteral("ActClassroom"));
    ActReplay = find(QStringLiteral("ActReplay"));
    ActModelPlay = find(QStringLiteral("ActModelPlay"));

    // Dialogs that do not exist yet are offered disabled; no update handler enables them.
    ActFileSetup->SetEnabled(static_cast<bool>(host_.SetupRun));
    ActHelpAbout->SetEnabled(static_cast<bool>(host_.AboutShow));
    ActiHelp->SetEnabled(static_cast<bool>(host_.WebHelpOpen));
}

plat::TAction* TCommands::Action(const QString& name) const {
    // Returns nullptr when no action has that name.
    return ActionList1->Find(name);
}

void TCommands::UpdateAll() {
    // Runs each action's update step, which calls the OnUpdate set in ActionsCreate where a row
    // had one.
    for (plat::TAction* action : ActionList1->Actions()) action->Update();
}

bool TCommands::IsWhite() const {
    // An empty hook counts as not showing the whiteboard.
    return host_.IsWhite && host_.IsWhite();
}

// --- pictures ---

void TCommands::ColorActionsPaint() {
    // Slot i is painted from the colour data; the tag it returns is the colour that
    // ActPenColorXExecute sets and that ActPenColorXUpdate compares with CrPen.PenColor.
    for (size_t i = 0; i < ActPenColorX.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        plat::TAction& action = *ActPenColorX[i];
        const TActionText text = ::ColorActionPaint(index, action.ImageIndex(), images1_, images2_);
        action.SetCaption(text.Caption);
        action.SetTag(text.Tag);
    }
}

void TCommands::ColorIconsSet(int32_t color) {
    ::ColorIconsSet(color, images1_, images2_, [this](int32_t i, const TActionText& text) {
        // The callback's index picks a width action; indices outside 0..4 are ignored rather than
        // read past the array.
        if (i < 0 || i >= static_cast<int32_t>(ActPenWidthXX.size())) return;
        plat::TAction& action = *ActPenWidthXX[static_cast<size_t>(i)];
        action.SetCaption(text.Caption);
        action.SetTag(text.Tag);
    });
}

void TCommands::PresetIconsSet() {
    ::PresetIconsSet(images1_, images2_);
}

void TCommands::ToolBarDisp() {
    // ButtonArray is split at commas and each piece must match an item exactly; an empty string
    // shows neither button.
    const QStringList items = ButtonArray.split(QLatin1Char(','));
    if (TBUndo != nullptr) TBUndo->SetShown(items.contains(kButtonUndo));
    // Redo has no item of its own: it is shown exactly when the undo button is.
    if (TBRedo != nullptr) TBRedo->SetShown(TBUndo != nullptr && TBUndo->Shown());
    if (TBLasso != nullptr) TBLasso->SetShown(items.contains(kButtonLasso));
}

// --- execute handlers ---

void TCommands::ActPenExecute(plat::TAction&) {
    // The QPointer yields nullptr once the surface is gone, so the handler then does nothing.
    TPenImage* const surface = surface_.data();
    if (surface == nullptr) return;
    surface->DPenSet(CrPen);
    surface->SetMMode(kModePen, true);
}

void TCommands::ActPenXXExecute(plat::TAction& sender) {
    // The tag is the preset index; a preset can change the colour, so the pen is reapplied and the
    // colour pictures repainted after it.
    CrPenPresetSet(sender.Tag());
    ActPenExecute(*ActPen);
    ColorIconsSet(CrPen.PenColor);
}

void TCommands::ActPenColorXExecute(plat::TAction& sender) {
    CrPenColorSet(sender.Tag());
    ActPenExecute(*ActPen);
    ColorIconsSet(CrPen.PenColor);
}

void TCommands::ActPenWidthXXExecute(plat::TAction& sender) {
    CrPenWidthSet(sender.Tag());
    // The width button's picture in slot 44 is repainted with the new width in the current colour.
    WidthIconPaint(CrPen.PenColor, CrPen.PenWidth, kImageWidthButton, images1_);
    ActPenExecute(*ActPen);
}

void TCommands::ActPenAlphaXExecute(plat::TAction& sender) {
    // The kind tag is narrowed to a byte; ActPenAlphaXUpdate compares the same tag with
    // CrPen.PenAlpha.
    CrPenKindSet(static_cast<uint8_t>(sender.Tag()));
    ActPenExecute(*ActPen);
}

void TCommands::ActFudeExecute(plat::TAction&) {
    TPenImage* const surface = surface_.data();
    if (surface != nullptr) surface->StrokeOrderPenChoose();
}

void TCommands::ActEraseExecute(plat::TAction&) {
    TPenImage* const surface = surface_.data();
    if (surface == nullptr) return;
    // Size 0 is the erase-all button: the whole page goes through the host hook and the surface
    // keeps its mode and pen.
    if (EraseDefault == 0) {
        if (host_.PageErase) host_.PageErase();
        return;
    }
    surface->ShapeFinish(); // with its own pen, before the eraser's is set
    surface->PenColor = 0;
    surface->Pentype = 0;
    surface->PenAlpha = 0;
    // The eraser's width comes from its size, so each of sizes 1 to 3 gives the width
    // EraserWidthFor returns.
    surface->PenWidth = EraserWidthFor(EraseDefault);
    surface->SetMMode(kModeEraser, true);
    surface->PL_UP = PE_UP;
}

void TCommands::ActEraseXExecute(plat::TAction& sender) {
    // The size is stored first so ActEraseExecute reads it; the picture follows the tag, e.g. tag
    // 2 gives slot 9 + 2 = 11.
    EraseDefault = sender.Tag();
    ActErase->SetImageIndex(sender.Tag() + kImageEraseAll);
    ActEraseExecute(*ActErase);
}

void TCommands::ActShapeXExecute(plat::TAction& sender) {
    TPenImage* const surface = surface_.data();
    if (surface == nullptr) return;
    // The tag is the shape number given to ShapeChoose; ActShapeXUpdate checks it against
    // ShapeChosen.
    surface->ShapeChoose(static_cast<uint8_t>(sender.Tag()));
    // The shape is drawn with the pen in use; from the eraser or the lasso, with the
    // current pen, as the pen command gives it.
    if (surface->MMode != kModePen) ActPenExecute(*ActPen);
}

// Undo and redo replace the stroke list by a snapshot. During a stroke (a key pressed
// while the pen is down) that would cut the stroke in progress off its pen-down header,
// so they wait until the pen is up.
static bool HistoryStepAllowed(const TPenImage* surface) {
    return surface != nullptr && surface->PenList != nullptr && !surface->IsPenDown();
}

void TCommands::ActUndoExecute(plat::TAction&) {
    TPenImage* const surface = surface_.data();
    if (!HistoryStepAllowed(surface)) return;
    // The bitmap is cleared and the page redrawn from the stroke list, since the list has been
    // replaced by a snapshot.
    surface->BitmapErase(true);
    UdoUndo(*surface->PenList);
    surface->PenListPlay(false);
    if (host_.HistoryStepped) host_.HistoryStepped();
}

void TCommands::ActRedoExecute(plat::TAction&) {
    TPenImage* const surface = surface_.data();
    if (!HistoryStepAllowed(surface)) return;
    surface->BitmapErase(true);
    UdoRedo(*surface->PenList);
    surface->PenListPlay(false);
    if (host_.HistoryStepped) host_.HistoryStepped();
}

void TCommands::ActLassoExecute(plat::TAction&) {
    TPenImage* const surface = surface_.data();
    if (surface != nullptr) surface->SetMMode(kModeLasso, true);
}

void TCommands::ActImgBExecute(plat::TAction&) {
    if (host_.PreviousWord) host_.PreviousWord();
}

void TCommands::ActImgFExecute(plat::TAction&) {
    if (host_.NextWord) host_.NextWord();
}

void TCommands::ActWBrdExecute(plat::TAction&) {
    if (host_.WhiteBoardToggle) host_.WhiteBoardToggle();
}

void TCommands::ActFileOpenExecute(plat::TAction&) {
    if (host_.WordFileOpen) host_.WordFileOpen();
}

void TCommands::ActFileCloseExecute(plat::TAction&) {
    if (host_.WordFileClose) host_.WordFileClose();
}

void TCommands::ActFileSaveExecute(plat::TAction&) {
    if (host_.PictureSave) host_.PictureSave();
}

void TCommands::ActLessonOpenExecute(plat::TAction&) {
    if (host_.LessonOpen) host_.LessonOpen();
}

void TCommands::ActLessonSaveExecute(plat::TAction&) {
    if (host_.LessonSave) host_.LessonSave();
}

void TCommands::ActPdfExportExecute(plat::TAction&) {
    if (host_.PdfExport) host_.PdfExport();
}

void TCommands::ActFileSetupExecute(plat::TAction&) {
    TPenImage* const surface = surface_.data();
    // Without a hook, or when the dialog is not confirmed, nothing changes; the && stops before
    // calling an empty hook.
    if (!host_.SetupRun || !host_.SetupRun()) return;
    // Confirmed: the pen may read changed settings; the presets may have changed.
    if (surface != nullptr) surface->DPenSet(CrPen);
    PresetIconsSet();
}

void TCommands::ActFileExitExecute(plat::TAction&) {
    // Without an Exit hook the owner's top-level window is closed.
    if (host_.Exit)
        host_.Exit();
    else
        owner_.window()->close();
}

void TCommands::ActHelpAboutExecute(plat::TAction&) {
    if (host_.AboutShow) host_.AboutShow();
}

void TCommands::ActiHelpExecute(plat::TAction&) {
    if (host_.WebHelpOpen) host_.WebHelpOpen();
}

void TCommands::ActReplayExecute(plat::TAction&) {
    if (host_.DemoReplay) host_.DemoReplay();
}

void TCommands::ActModelPlayExecute(plat::TAction&) {
    if (host_.ModelPlay) host_.ModelPlay();
}

// Deliberately empty; the group buttons act only through their menus.
void TCommands::ActGroupExecute(plat::TAction&) {}

void TCommands::ActOrderCheckExecute(plat::TAction&) {
    if (host_.OrderCheckToggle) host_.OrderCheckToggle();
}

void TCommands::ActOrderModelExecute(plat::TAction&) {
    if (host_.OrderModelToggle) host_.OrderModelToggle();
}

void TCommands::ActClassroomExecute(plat::TAction&) {
    if (host_.ClassroomToggle) host_.ClassroomToggle();
}

// --- update handlers ---

void TCommands::ActPenColorUpdate(plat::TAction& sender) {
    // The colour group button is always shown pressed.
    sender.SetDown(true);
}

void TCommands::ActPenWidthUpdate(plat::TAction& sender) {
    sender.SetDown(true);
}

// The kind pictures: 18 highlighter, 19 pen. A stored kind other than 0 or 1 draws as a
// highlighter, so it shows the highlighter picture.
static int32_t KindImage(uint8_t kind) {
    // Only PEN_KIND_PEN gives slot 19; kind 0 and every other value give 18.
    return kImageHighlighter + (kind == PEN_KIND_PEN ? 1 : 0);
}

void TCommands::ActPenAlphaUpdate(plat::TAction& sender) {
    sender.SetImageIndex(KindImage(CrPen.PenAlpha));
    sender.SetDown(true);
}

void TCommands::ActPenUpdate(plat::TAction& sender) {
    sender.SetImageIndex(KindImage(CrPen.PenAlpha));
}

void TCommands::ActPenColorXUpdate(plat::TAction& sender) {
    // Checked when this colour's tag equals the current colour, so two colours with the same tag
    // would both be checked.
    sender.SetChecked(sender.Tag() == CrPen.PenColor);
}

void TCommands::ActPenWidthXXUpdate(plat::TAction& sender) {
    sender.SetChecked(sender.Tag() == CrPen.PenWidth);
}

void TCommands::ActPenAlphaXUpdate(plat::TAction& sender) {
    sender.SetChecked(sender.Tag() == CrPen.PenAlpha);
}

void TCommands::ActPenXXUpdate(plat::TAction& sender) {
    const int32_t index = sender.Tag();
    // Presets at or beyond PenCount are hidden; the range check below keeps a stray tag from
    // indexing past PenPresets.
    sender.SetVisible(index < PenCount);
    if (index < 0 || index >= kPenPresetCount) return;
    const TPenType& preset = PenPresets[static_cast<size_t>(index)];
    // The index becomes the mnemonic: preset 3 is captioned with its name followed by "(&3)".
    sender.SetCaption(PenNameGet(preset) + QStringLiteral("(&%1)").arg(index));
    sender.SetChecked(preset == CrPen);
}

void TCommands::ActEraseUpdate(plat::TAction& sender) {
    // Sizes other than 0..3 erase like the large eraser and show its picture.
    const int32_t size = EraseDefault >= 0 && EraseDefault <= 3 ? EraseDefault : 3;
    sender.SetImageIndex(size + kImageEraseAll);
    sender.SetHint(EraseDefault != 0 ? QStringLiteral("消しゴム(&E)")
                                     : QStringLiteral("全部消す(&E)"));
}

void TCommands::ActEraseXUpdate(plat::TAction& sender) {
    sender.SetChecked(sender.Tag() == EraseDefault);
}

void TCommands::ActShapeUpdate(plat::TAction& sender) {
    // The chosen shape's picture; held pressed while a shape (not freehand) is chosen.
    const TPenImage* surface = surface_.data();
    // With no surface the shape counts as freehand, so the button is shown released.
    const uint8_t chosen = surface != nullptr ? surface->ShapeChosen() : surface::kGesturePen;
    for (const plat::TAction* item : ActShapeX)
        if (item->Tag() == chosen) sender.SetImageIndex(item->ImageIndex());
    sender.SetDown(chosen != surface::kGesturePen);
}

void TCommands::ActShapeXUpdate(plat::TAction& sender) {
    const TPenImage* surface = surface_.data();
    sender.SetChecked(surface != nullptr && sender.Tag() == surface->ShapeChosen());
}

void TCommands::ActFudeUpdate(plat::TAction& sender) {
    TPenImage* const surface = surface_.data();
    // The stroke-order pen is disabled on the whiteboard, and shown pressed only while the
    // surface's pen colour is FUDE_COLOR.
    const bool white = IsWhite();
    sender.SetEnabled(!white);
    sender.SetDown(!white && surface != nullptr && surface->PenColor == FUDE_COLOR);
}

void TCommands::ActUndoUpdate(plat::TAction& sender) {
    sender.SetEnabled(UdoEnabled);
}

void TCommands::ActRedoUpdate(plat::TAction& sender) {
    sender.SetEnabled(RedoEnabled);
}

void TCommands::ActLassoUpdate(plat::TAction& sender) {
    // The lasso is disabled while PenPressure is set.
    sender.SetEnabled(!PenPressure);
}

void TCommands::ActImgUpdate(plat::TAction& sender) {
    // An empty WordCount hook, or no words, disables both word-page buttons.
    sender.SetEnabled(host_.WordCount && host_.WordCount() > 0);
}

void TCommands::ActWBrdUpdate(plat::TAction& sender) {
    if (IsWhite()) {
        // On the whiteboard the button shows slot 39, the way back to the word page; otherwise
        // slot 38.
        sender.SetImageIndex(kImageWordPage);
        sender.SetHint(QStringLiteral("筆順"));
    } else {
        sender.SetImageIndex(kImageWhiteBoard);
        sender.SetHint(QStringLiteral("ホワイトボード"));
    }
}

void TCommands::ActReplayUpdate(plat::TAction& sender) {
    // Something to show: a page with strokes.
    const TPenImage* surface = surface_.data();
    const TPenList* list = surface ? surface->PenList : nullptr;
    // Disabled without a surface, without a stroke list, or with an empty list.
    sender.SetEnabled(list != nullptr && list->Count() > 0);
}

// Enabled only with a ModelPlay hook, a word page, characters on show and stroke-order data not
// known to be missing.
void TCommands::ActModelPlayUpdate(plat::TAction& sender) {
    // Something to write: a word on show (not the whiteboard) and reference data, as far
    // as it is known (the update does not load it).
    sender.SetEnabled(static_cast<bool>(host_.ModelPlay) && !IsWhite() && host_.CharsOnShow &&
                      host_.CharsOnShow() && !StrokeOrderRefMissing());
}

void TCommands::ActFileUpdate(plat::TAction& sender) {
    sender.SetEnabled(!IsWhite());
}

void TCommands::ActClassroomUpdate(plat::TAction& sender) {
    sender.SetChecked(ClassroomDisplay);
    sender.SetEnabled(static_cast<bool>(host_.ClassroomToggle));
}

void TCommands::ActOrderUpdate(plat::TAction& sender) {
    // Known only once the data has been looked for: the update itself does not load it.
    const bool missing = StrokeOrderRefMissing();
    // One handler serves both commands: tag 0 is the stroke-order check, any other tag the model
    // strokes.
    const bool on = sender.Tag() == 0 ? OrderCheck : OrderModel;
    const bool hooked =
        static_cast<bool>(sender.Tag() == 0 ? host_.OrderCheckToggle : host_.OrderModelToggle);
    // Missing data both unchecks and disables the command, whatever its stored switch says.
    sender.SetChecked(on && !missing);
    sender.SetEnabled(hooked && !missing);
    // The hint goes back to the table row of the same name when the data is there; every row is
    // scanned, not just the first match.
    for (const TCommandRow& row : CommandTable()) {
        if (sender.Name() != QString::fromUtf8(row.name)) continue;
        sender.SetHint(missing ? QStringLiteral("筆順データがありません")
                               : QString::fromUtf8(row.hint));
    }
}
