// Actions and their bound menu items and tool buttons.

#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using plat::TAction;
using plat::TActionList;
using plat::TToolButton;

// OnUpdate runs before each Execute and sets the enabled state, so Execute returns false and skips
// OnExecute until allow is true.
TEST(Action, ExecuteRunsTheUpdateFirstAndOnlyWhenEnabled) {
    TActionList list;
    TAction action(list, QStringLiteral("ActTest"));
    bool allow = false;
    int runs = 0;
    action.OnUpdate = [&](TAction& sender) { sender.SetEnabled(allow); };
    action.OnExecute = [&](TAction&) { ++runs; };
    EXPECT_FALSE(action.Execute());
    allow = true;
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(runs, 1);
    // The list finds actions by the name they were given when constructed.
    EXPECT_EQ(list.Find(QStringLiteral("ActTest")), &action);
}

TEST(Action, IdleUpdatesRunOnlyForActionsWithAShownClient) {
    QWidget owner;
    auto* list = new TActionList(&owner);
    auto* onButton = new TAction(*list, QStringLiteral("ActButton"));
    auto* onMenu = new TAction(*list, QStringLiteral("ActMenu"));
    auto* unbound = new TAction(*list, QStringLiteral("ActNone"));
    int buttonUpdates = 0, menuUpdates = 0, unboundUpdates = 0;
    onButton->OnUpdate = [&](TAction&) { ++buttonUpdates; };
    onMenu->OnUpdate = [&](TAction& sender) {
        ++menuUpdates;
        sender.SetVisible(false); // a hidden item is still updated when its menu opens
    };
    unbound->OnUpdate = [&](TAction&) { ++unboundUpdates; };
    auto* bar = new QToolBar(&owner);
    auto* button = new TToolButton(bar);
    button->SetAction(onButton);
    button->PlaceOn(bar);
    auto* menu = new QMenu(&owner);
    plat::AddMenuItem(menu, *onMenu);
    // The list will run OnUpdate for this menu's actions when the menu is about to show.
    list->UpdateOnPopup(menu);

    // The list runs when the event loop is about to wait.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    // The bound button and the menu item are both updated at idle, and an action with no client
    // never is.
    EXPECT_EQ(buttonUpdates, 1);
    EXPECT_EQ(menuUpdates, 1);
    EXPECT_EQ(unboundUpdates, 0);
    // Once the button is hidden, UpdateActions skips its action; the menu item has hidden itself,
    // so it is skipped too until its menu's aboutToShow runs it again.
    button->SetShown(false);
    list->UpdateActions();
    EXPECT_EQ(buttonUpdates, 1);
    EXPECT_EQ(menuUpdates, 1); // hidden by its own update
    emit menu->aboutToShow();
    EXPECT_EQ(menuUpdates, 2);
}

TEST(Action, BoundClientsShowTheActionAndClicksDoNotToggleIt) {
    QWidget owner;
    auto* list = new TActionList(&owner);
    plat::TImageList images(18, 18, 3);
    list->SetImages(&images);
    auto* action = new TAction(*list, QStringLiteral("ActTest"));
    action->SetCaption(QStringLiteral("開く(&O)"));
    action->SetHint(QStringLiteral("ヒント"));
    action->SetShortCut(QKeySequence(QStringLiteral("Ctrl+S")));
    int runs = 0;
    action->OnExecute = [&](TAction&) { ++runs; };
    auto* bar = new QToolBar(&owner);
    auto* button = new TToolButton(bar);
    button->SetAction(action);
    button->PlaceOn(bar);
    // MenuAction is the QAction that menus show; it sits on the owner window, and FromMenuAction
    // maps it back to the TAction.
    QAction* item = action->MenuAction();

    EXPECT_EQ(item->text(), QStringLiteral("開く(&O)"));
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(owner.actions().contains(item));
    EXPECT_EQ(TAction::FromMenuAction(item), action);
    EXPECT_EQ(button->toolTip(), QStringLiteral("ヒント"));
    EXPECT_TRUE(button->icon().isNull()); // no slot yet
    action->SetImageIndex(1);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(item->icon().isNull());

    action->SetChecked(true);
    EXPECT_TRUE(item->isChecked());
    item->trigger(); // would toggle a plain checkable item
    EXPECT_EQ(runs, 1);
    // Triggering ran OnExecute, but the checked state stays as SetChecked left it.
    EXPECT_TRUE(item->isChecked());
    action->SetChecked(false);
    EXPECT_FALSE(item->isChecked());

    // SetDown drives the button's checked state; clicks run the action without changing that
    // state, so after SetDown(false) a click leaves the button unchecked.
    action->SetDown(true);
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(button->isChecked());
    action->SetDown(false);
    button->click();
    EXPECT_FALSE(button->isChecked());

    action->SetEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    item->trigger();
    EXPECT_EQ(runs, 3); // disabled: nothing ran
    action->SetEnabled(true);
    action->SetVisible(false);
    EXPECT_FALSE(item->isVisible());
    // Hiding the action hides both its menu item and its button.
    EXPECT_FALSE(button->Showing());
}

// Keys reach an action through one QAction on the owner window: the menu item for the
// shortcut it shows, the key carrier for the rest. No key sequence is claimed twice (Qt
// would call that ambiguous and run neither).
TEST(Action, EveryKeyIsCarriedOnceOnTheOwnerWindow) {
    const QKeySequence ctrlY(QStringLiteral("Ctrl+Y"));
    const QKeySequence ctrlShiftZ(QStringLiteral("Ctrl+Shift+Z"));
    struct Case {
        const char* name;
        bool withMenuItem;
        QList<QKeySequence> secondary;
        QList<QKeySequence> carried; // by the key carrier; empty: there is none
    };
    // With no menu item, the key carrier holds the shortcut plus the secondary keys; with a menu
    // item, it holds only the secondary keys, or does not exist. A secondary key equal to the
    // shortcut is carried once.
    const Case cases[] = {
        {"shortcut, no menu item", false, {}, {ctrlY}},
        {"shortcut and secondary keys, no menu item", false, {ctrlShiftZ}, {ctrlY, ctrlShiftZ}},
        {"menu item carries the shortcut", true, {}, {}},
        {"menu item plus secondary keys", true, {ctrlShiftZ}, {ctrlShiftZ}},
        {"secondary key equal to the shortcut", false, {ctrlY}, {ctrlY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        auto* list = new TActionList(&owner);
        auto* action = new TAction(*list, QStringLiteral("ActTest"));
        action->SetShortCut(ctrlY);
        action->SetSecondaryShortCuts(c.secondary);
        auto* menu = new QMenu(&owner);
        if (c.withMenuItem) plat::AddMenuItem(menu, *action);

        QList<QKeySequence> all;
        // Every shortcut on any QAction of the owner is collected, so a duplicate between the menu
        // item and the carrier would be counted twice.
        for (const QAction* item : owner.actions())
            for (const QKeySequence& key : item->shortcuts()) all.append(key);
        for (const QKeySequence& key : all)
            EXPECT_EQ(all.count(key), 1) << key.toString().toStdString();
        EXPECT_TRUE(all.contains(ctrlY));
        for (const QKeySequence& key : c.secondary) EXPECT_TRUE(all.contains(key));

        if (c.carried.isEmpty()) {
            // The menu item carries the only key, so no carrier is made.
            EXPECT_EQ(action->KeyAction(), nullptr);
        } else {
            ASSERT_NE(action->KeyAction(), nullptr);
            EXPECT_EQ(action->KeyAction()->shortcuts(), c.carried);
        }
    }
}

// A key runs the action as a click does: the update handler decides whether it is
// enabled, even for an action no shown button or menu keeps up to date.
TEST(Action, AKeyRunsTheUpdateAndHonoursTheEnabledState) {
    QWidget owner;
    auto* list = new TActionList(&owner);
    auto* action = new TAction(*list, QStringLiteral("ActUndo"));
    action->SetShortCut(QKeySequence(QStringLiteral("Ctrl+Z")));
    bool allow = false;
    int runs = 0;
    action->OnUpdate = [&](TAction& sender) { sender.SetEnabled(allow); };
    action->OnExecute = [&](TAction&) { ++runs; };
    // No menu item carries Ctrl+Z, so a carrier must exist.
    QAction* key = action->KeyAction();
    ASSERT_NE(key, nullptr);
    key->trigger();
    EXPECT_EQ(runs, 0);
    // The trigger ran OnUpdate first, which disabled the action, so nothing was executed.
    EXPECT_FALSE(action->Enabled());
    allow = true;
    EXPECT_TRUE(key->isEnabled()); // the carrier never goes stale
    key->trigger();
    EXPECT_EQ(runs, 1);
    // Clearing the shortcut removes the carrier.
    action->SetShortCut({});
    EXPECT_EQ(action->KeyAction(), nullptr);
}

TEST(Action, HintsAreShownWithoutTheAcceleratorMarker) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A bracketed marker such as "(&E)" is removed whole, a bare "&" before a letter is dropped,
    // "&&" becomes "&", a trailing "&" is removed, and an empty text stays empty.
    const Case cases[] = {
        {"消しゴム(&E)", "消しゴム"},
        {"全部消す(&E)", "全部消す"},
        {"&Open", "Open"},
        {"Save && Quit", "Save & Quit"},
        {"前の単語", "前の単語"},
        {"(&&)", "(&)"}, // an escaped ampersand in brackets is text
        {"trailing &", "trailing "},
        {"", ""},
    };
    QWidget owner;
    auto* list = new TActionList(&owner);
    auto* action = new TAction(*list, QStringLiteral("ActTest"));
    auto* button = new TToolButton(&owner);
    button->SetAction(action);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plat::WithoutAccelerator(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
        action->SetHint(QString::fromUtf8(c.text));
        EXPECT_EQ(action->Hint(), QString::fromUtf8(c.text)); // the hint itself is kept
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.shown));
    }
}

TEST(Action, LeftButtonOnlyMenusIgnoreOtherButtons) {
    QWidget owner;
    auto* list = new TActionList(&owner);
    auto* action = new TAction(*list, QStringLiteral("ActTest"));
    action->SetCaption(QStringLiteral("Item"));
    int runs = 0;
    action->OnExecute = [&](TAction&) { ++runs; };
    auto* menu = new QMenu(&owner);
    QAction* item = plat::AddMenuItem(menu, *action);
    // After this call, only a left-button click on an item runs its action.
    plat::MenuLeftButtonOnly(menu);
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(item);
    const QPointF at = menu->actionGeometry(item).center();
    const auto click = [&](Qt::MouseButton b) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press reports the button as held; the release reports none held.
            QMouseEvent event(type, at, menu->mapToGlobal(at), b,
                              type == QEvent::MouseButtonPress ? b : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &event);
        }
    };
    click(Qt::RightButton);
    EXPECT_EQ(runs, 0);
    // The menu is opened again and the item made active again, so the left click is tested under
    // the same conditions as the right one.
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(item);
    click(Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

} // namespace
