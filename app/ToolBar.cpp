// The menus and the tool bar of the command set.

#include "app/Commands.h"
#include "platform/ui/Action.h"

#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <initializer_list>

namespace {

// Items in order; nullptr is a separator.
QMenu* MenuCreate(QWidget& owner, plat::TActionList& list, const QString& title,
                  std::initializer_list<plat::TAction*> items) {
    // The owner widget is the menu's Qt parent and deletes it.
    auto* menu = new QMenu(title, &owner);
    for (plat::TAction* item : items) {
        if (item == nullptr)
            menu->addSeparator();
        else
            plat::AddMenuItem(menu, *item);
    }
    // Called only after every item and separator is in place.
    list.UpdateOnPopup(menu);
    return menu;
}

} // namespace

// The six pop-up menus without titles built here are the menus ToolBarCreate attaches to its
// buttons, so this must run first; a pop-up member still null at that point gives a button with no
// menu.
void TCommands::MenusCreate() {
    // ActionList1 must already exist; it is dereferenced without a check.
    plat::TActionList& list = *ActionList1;
    MIFile = MenuCreate(owner_, list, QStringLiteral("ファイル(&F)"),
                        {ActFileOpen, ActFileSave, ActFileClose, nullptr, ActLessonOpen,
                         ActLessonSave, ActPdfExport, nullptr, ActFileSetup, nullptr, ActFileExit});
    // Each menu's object name is the same as its member name.
    MIFile->setObjectName(QStringLiteral("MIFile"));
    // Stroke-order commands are rows of this list.
    MIOrder =
        MenuCreate(owner_, list, QStringLiteral("筆順(&J)"),
                   {ActOrderCheck, ActOrderModel, ActReplay, ActModelPlay, nullptr, ActClassroom});
    MIOrder->setObjectName(QStringLiteral("MIOrder"));
    MIHelp = MenuCreate(owner_, list, QStringLiteral("ヘルプ(&H)"), {ActHelpAbout, ActiHelp});
    MIHelp->setObjectName(QStringLiteral("MIHelp"));

    // ActFileSetup also appears in the File menu; the same action serves both menus.
    PMPen =
        MenuCreate(owner_, list, QString(),
                   {ActPenXX[0], ActPenXX[1], ActPenXX[2], ActPenXX[3], ActPenXX[4], ActPenXX[5],
                    ActPenXX[6], ActPenXX[7], ActPenXX[8], ActPenXX[9], nullptr, ActFileSetup});
    PMPen->setObjectName(QStringLiteral("PMPen"));
    PMPenColor = MenuCreate(owner_, list, QString(),
                            {ActPenColorX[0], ActPenColorX[1], ActPenColorX[2], ActPenColorX[3],
                             ActPenColorX[4], ActPenColorX[5], ActPenColorX[6], ActPenColorX[7],
                             ActPenColorX[8]});
    PMPenColor->setObjectName(QStringLiteral("PMPenColor"));
    PMPenWidth = MenuCreate(
        owner_, list, QString(),
        {ActPenWidthXX[0], ActPenWidthXX[1], ActPenWidthXX[2], ActPenWidthXX[3], ActPenWidthXX[4]});
    PMPenWidth->setObjectName(QStringLiteral("PMPenWidth"));
    PMPenAlpha = MenuCreate(owner_, list, QString(), {ActPenAlpha1, ActPenAlpha0});
    PMPenAlpha->setObjectName(QStringLiteral("PMPenAlpha"));
    PMErase = MenuCreate(owner_, list, QString(),
                         {ActErase1, ActErase2, ActErase3, nullptr, ActEraseAll});
    PMErase->setObjectName(QStringLiteral("PMErase"));
    PMShape = MenuCreate(owner_, list, QString(),
                         {ActShapeX[0], ActShapeX[1], ActShapeX[2], ActShapeX[3], ActShapeX[4]});
    PMShape->setObjectName(QStringLiteral("PMShape"));

    // Only the colour, width and alpha pop-ups get this; the shape, pen and erase menus do not.
    for (QMenu* menu : {PMPenColor, PMPenWidth, PMPenAlpha}) plat::MenuLeftButtonOnly(menu);
}

void TCommands::ToolBarCreate(QToolBar* bar) {
    // Each button is placed on the bar as it is made, so the order of the calls below is the order
    // on the bar.
    const auto add = [bar](const char* name, plat::TAction* action, QMenu* menu,
                           QToolButton::ToolButtonPopupMode mode) {
        auto* button = new plat::TToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->SetAction(action);
        // With no menu the popup mode is never applied, so passing plain for these buttons has no
        // effect.
        if (menu != nullptr) {
            button->setMenu(menu);
            button->setPopupMode(mode);
            // A drop-down button is wider by its arrow (the top strip sizes the buttons).
            // Otherwise the menu opens on a click; no arrow.
            if (mode != QToolButton::MenuButtonPopup) {
                button->setStyleSheet(
                    QStringLiteral("QToolButton::menu-indicator { image: none; }"));
            }
        }
        button->PlaceOn(bar);
        return button;
    };
    // DelayedPopup: the button acts on a click and shows its menu only when held.
    constexpr auto plain = QToolButton::DelayedPopup;
    constexpr auto dropDown = QToolButton::MenuButtonPopup;
    // InstantPopup: a click opens the menu at once instead of running the action.
    constexpr auto onClick = QToolButton::InstantPopup;
    // The shape button comes first, so that the buttons to its right keep their places.
    TBShape = add("TBShape", ActShape, PMShape, onClick);
    TBOrderZero = add("TBOrderZero", ActFude, nullptr, plain);
    // The pen and erase buttons keep their drop-down arrow; their other clicks run the action.
    TBPen = add("TBPen", ActPen, PMPen, dropDown);
    TBPenColor = add("TBPenColor", ActPenColor, PMPenColor, onClick);
    TBPenWidth = add("TBPenWidth", ActPenWidth, PMPenWidth, onClick);
    TBPenAlpha = add("TBPenAlpha", ActPenAlpha, PMPenAlpha, onClick);
    TBErase = add("TBErase", ActErase, PMErase, dropDown);
    TBUndo = add("TBUndo", ActUndo, nullptr, plain);
    TBRedo = add("TBRedo", ActRedo, nullptr, plain);
    TBLasso = add("TBLasso", ActLasso, nullptr, plain);
    // ActImgB and ActImgF go to buttons named ToolButton1 and ToolButton2.
    ToolButton1 = add("ToolButton1", ActImgB, nullptr, plain);
    ToolButton2 = add("ToolButton2", ActImgF, nullptr, plain);
    TBWBrd = add("TBWBrd", ActWBrd, nullptr, plain);
}
