/*
 * Implements actions, the list that owns them, and tool buttons bound to them. Each TAction joins
 * its list when constructed and leaves it when destroyed. Setters emit Changed or ImageChanged
 * only on a real change, and the shared menu QAction and the bound buttons resync from those
 * signals. The keys of an action live on the owner window in the menu item once it exists, and in
 * a separate key QAction for the rest. The list runs update handlers when the event loop is about
 * to block, and only for actions with a shown client.
 */
#include "platform/ui/Action.h"

#include "platform/ui/ImageList.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace plat {

namespace {

// A missing list, an index of -1 or one past the end gives an empty icon, which clears the
// client's picture.
QIcon SlotIcon(const TImageList* images, int32_t index) {
    if (images == nullptr || index < 0 || index >= images->Count()) return {};
    return images->Icon(index);
}

// Swallows the releases of every mouse button but the left one, so that they choose
// nothing; the menu stays open.
class TLeftButtonOnly : public QObject {
public:
    using QObject::QObject;

protected:
    // Presses and double clicks of other buttons are stopped as well as releases; returning true
    // keeps the event from reaching the menu.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// --- TAction ---

TAction::TAction(TActionList& list, QString name)
    : QObject(&list), list_(list), name_(std::move(name)) {
    setObjectName(name_);
    // The list's destructor deletes the action explicitly, and ActionRemove then keeps the list's
    // vector consistent.
    list_.ActionAdd(this);
}

// The menu and key QActions are QObject children and go with the action. Bound buttons see their
// guarded pointer become null.
TAction::~TAction() {
    // Bound buttons hold the action through a guarded pointer.
    list_.ActionRemove(this);
}

// Each setter returns early on an unchanged value, so bound clients resync only when something
// changed.
void TAction::SetCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    emit Changed();
}

void TAction::SetHint(const QString& hint) {
    if (hint_ == hint) return;
    hint_ = hint;
    emit Changed();
}

// A separate signal lets clients refresh only the icon.
void TAction::SetImageIndex(int32_t index) {
    if (imageIndex_ == index) return;
    imageIndex_ = index;
    emit ImageChanged();
}

void TAction::SetShortCut(const QKeySequence& shortCut) {
    if (shortCut_ == shortCut) return;
    shortCut_ = shortCut;
    // KeysSync runs first to decide which QAction carries the key, then Changed lets
    // MenuActionSync put the shortcut on the menu item.
    KeysSync();
    emit Changed();
}

void TAction::SetSecondaryShortCuts(const QList<QKeySequence>& keys) {
    if (secondaryShortCuts_ == keys) return;
    // Secondary keys are never shown in a menu, so no Changed is emitted.
    secondaryShortCuts_ = keys;
    KeysSync();
}

// For a shortcut Ctrl+Y and secondary keys {Ctrl+Shift+Z, empty}, an action with no menu item gets
// {Ctrl+Y, Ctrl+Shift+Z}, and one with a menu item gets only {Ctrl+Shift+Z}. Empty and repeated
// secondary keys are dropped.
void TAction::KeysSync() {
    QList<QKeySequence> keys;
    // Once a menu item exists it carries the shortcut (and shows it).
    if (menuAction_ == nullptr && !shortCut_.isEmpty()) keys.append(shortCut_);
    for (const QKeySequence& key : secondaryShortCuts_)
        if (!key.isEmpty() && !keys.contains(key)) keys.append(key);
    if (keys.isEmpty()) {
        // Deleting the QAction also takes it off the owner window, so no stale key remains.
        delete keyAction_;
        keyAction_ = nullptr;
        return;
    }
    if (keyAction_ == nullptr) {
        keyAction_ = new QAction(this);
        keyAction_->setShortcutContext(Qt::WindowShortcut);
        // Through Execute a key runs the update handler first and then honours the enabled state.
        connect(keyAction_, &QAction::triggered, this, [this] { Execute(); });
        // Without an owner, as in tests, the key action is attached to no widget and its keys
        // never fire.
        if (list_.Owner() != nullptr) list_.Owner()->addAction(keyAction_);
    }
    keyAction_->setShortcuts(keys);
}

void TAction::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit Changed();
}

void TAction::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    emit Changed();
}

void TAction::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    emit Changed();
}

void TAction::SetDown(bool down) {
    if (down_ == down) return;
    down_ = down;
    emit Changed();
}

bool TAction::Execute() {
    // The update runs first so that the enabled state is current even when no shown client has
    // refreshed it at idle time.
    Update();
    if (!enabled_ || !OnExecute) return false;
    OnExecute(*this);
    return true;
}

bool TAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(*this);
    return true;
}

QAction* TAction::MenuAction() {
    // Created once and shared by every menu, so the connections below are made only once.
    if (menuAction_ != nullptr) return menuAction_;
    menuAction_ = new QAction(this);
    menuAction_->setShortcutContext(Qt::WindowShortcut);
    connect(menuAction_, &QAction::triggered, this, [this] {
        Execute();
        // A checkable item toggles itself when chosen; the check mark belongs to the
        // action.
        MenuActionSync();
    });
    connect(this, &TAction::Changed, this, &TAction::MenuActionSync);
    connect(this, &TAction::ImageChanged, this,
            [this] { menuAction_->setIcon(SlotIcon(list_.Images(), imageIndex_)); });
    menuAction_->setIcon(SlotIcon(list_.Images(), imageIndex_));
    MenuActionSync();
    // The shortcut works on the owner window while no menu is open.
    if (list_.Owner() != nullptr) list_.Owner()->addAction(menuAction_);
    // The shortcut now moves off the key action, so two QActions on one window never carry the
    // same shortcut.
    KeysSync(); // the menu item now carries the shortcut
    return menuAction_;
}

void TAction::MenuActionSync() {
    if (menuAction_ == nullptr) return;
    menuAction_->setText(caption_);
    menuAction_->setToolTip(hint_);
    menuAction_->setShortcut(shortCut_);
    menuAction_->setEnabled(enabled_);
    menuAction_->setVisible(visible_);
    // Only checked items reserve room for a check mark, as in a plain menu.
    if (checked_) {
        menuAction_->setCheckable(true);
        menuAction_->setChecked(true);
    } else {
        menuAction_->setChecked(false);
        menuAction_->setCheckable(false);
    }
}

// Buttons are counted by Shown, not Showing: a button hidden only because the action is invisible
// still counts, so the update handler can make the action visible again. A visible menu item
// counts once it is in some menu, open or not.
bool TAction::HasShownClient() const {
    for (const TToolButton* button : buttons_)
        if (button->Shown()) return true;
    if (menuAction_ != nullptr && visible_) {
        for (const QObject* object : menuAction_->associatedObjects())
            if (qobject_cast<const QMenu*>(object) != nullptr) return true;
    }
    return false;
}

TAction* TAction::FromMenuAction(const QAction* item) {
    if (item == nullptr) return nullptr;
    // Both the parent and the identity are checked, because the key QAction also has a TAction as
    // its parent.
    auto* action = qobject_cast<TAction*>(item->parent());
    return action != nullptr && action->menuAction_ == item ? action : nullptr;
}

void TAction::ButtonAttach(TToolButton* button) {
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end())
        buttons_.push_back(button);
}

void TAction::ButtonDetach(TToolButton* button) {
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

// --- TActionList ---

TActionList::TActionList(QWidget* owner) : QObject(owner), owner_(owner) {
    SetIdleUpdates(true);
}

TActionList::~TActionList() {
    // The actions unregister themselves; free them while the list is still whole.
    const std::vector<TAction*> actions = actions_;
    for (TAction* action : actions) delete action;
}

TAction* TActionList::Find(const QString& name) const {
    for (TAction* action : actions_)
        if (action->Name() == name) return action;
    return nullptr;
}

// The old image list's connection is dropped. A change to one slot signals only the actions that
// use it, and every action is signalled once here because the whole list changed.
void TActionList::SetImages(TImageList* images) {
    disconnect(imagesConnection_);
    images_ = images;
    if (images != nullptr) {
        imagesConnection_ = connect(images, &TImageList::Changed, this, [this](int32_t index) {
            for (TAction* action : actions_)
                if (action->ImageIndex() == index) emit action->ImageChanged();
        });
    }
    for (TAction* action : actions_) emit action->ImageChanged();
}

TImageList* TActionList::Images() const {
    return images_.data();
}

void TActionList::UpdateActions() {
    // A handler never adds or removes actions, but stay safe if one does.
    const std::vector<TAction*> actions = actions_;
    for (TAction* action : actions)
        if (action->HasShownClient()) action->Update();
}

void TActionList::UpdateOnPopup(QMenu* menu) {
    // Each call adds one more connection. Items are updated whether they are visible or not, so a
    // handler can bring a hidden item back.
    connect(menu, &QMenu::aboutToShow, this, [menu] {
        for (QAction* item : menu->actions())
            if (TAction* action = TAction::FromMenuAction(item)) action->Update();
    });
}

void TActionList::SetIdleUpdates(bool on) {
    disconnect(idleConnection_);
    idleConnection_ = {};
    if (!on) return;
    // Uses the dispatcher of the list's thread. Before the application object exists there may be
    // none, and then no idle updates run.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        idleConnection_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                  &TActionList::UpdateActions);
}

void TActionList::ActionAdd(TAction* action) {
    actions_.push_back(action);
}

void TActionList::ActionRemove(TAction* action) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

// --- TToolButton ---

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent) {
    // Checkable only so that the button can show the action's pressed state; nextCheckState keeps
    // clicks from toggling it.
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        if (TAction* action = action_.data()) action->Execute();
        // The handler may leave down_ unchanged while Qt redrew the click, so the state is read
        // back from the action.
        Sync();
    });
}

TToolButton::~TToolButton() {
    // Without this the action's buttons_ would keep a pointer to a destroyed button.
    if (TAction* action = action_.data()) action->ButtonDetach(this);
}

// With a null action the icon is cleared, but the tool tip and the enabled and checked states keep
// their last values.
void TToolButton::SetAction(TAction* action) {
    if (action_.data() == action) return;
    if (TAction* old = action_.data()) old->ButtonDetach(this);
    disconnect(changed_);
    disconnect(imageChanged_);
    action_ = action;
    if (action != nullptr) {
        action->ButtonAttach(this);
        changed_ = connect(action, &TAction::Changed, this, &TToolButton::Sync);
        imageChanged_ = connect(action, &TAction::ImageChanged, this, &TToolButton::IconSync);
    }
    Sync();
    IconSync();
}

void TToolButton::SetShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    VisibilitySync();
}

bool TToolButton::Showing() const {
    const TAction* action = action_.data();
    return shown_ && (action == nullptr || action->Visible());
}

void TToolButton::PlaceOn(QToolBar* bar) {
    // A widget on a QToolBar is shown and hidden through the QAction that addWidget returns, not
    // through the widget itself.
    placement_ = bar->addWidget(this);
    VisibilitySync();
}

void TToolButton::nextCheckState() {
    const TAction* action = action_.data();
    // A click sets the pressed state back to the action's Down instead of toggling it.
    setChecked(action != nullptr && action->Down());
}

void TToolButton::Sync() {
    if (const TAction* action = action_.data()) {
        setToolTip(WithoutAccelerator(action->Hint()));
        setEnabled(action->Enabled());
        setChecked(action->Down());
    }
    VisibilitySync();
}

void TToolButton::IconSync() {
    const TAction* action = action_.data();
    setIcon(action != nullptr ? SlotIcon(action->ActionList().Images(), action->ImageIndex())
                              : QIcon());
}

void TToolButton::VisibilitySync() {
    const bool visible = Showing();
    if (placement_ != nullptr)
        placement_->setVisible(visible);
    else if (parentWidget() != nullptr)
        setVisible(visible);
}

// "Open(&O)..." becomes "Open...", since the four characters "(&O)" are skipped. "R&&D" becomes
// "R&D", "Save &As" becomes "Save As", and a trailing "&" is dropped. "(&&)" is not taken as a
// marker because its third character is "&".
QString WithoutAccelerator(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(') && i + 3 < text.size() && text[i + 1] == QLatin1Char('&') &&
            text[i + 2] != QLatin1Char('&') && text[i + 3] == QLatin1Char(')')) {
            i += 3; // "(&E)"
            continue;
        }
        if (c == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

// --- menus ---

QAction* AddMenuItem(QMenu* menu, TAction& action) {
    QAction* item = action.MenuAction();
    // The same QAction may be added to several menus.
    menu->addAction(item);
    return item;
}

void MenuLeftButtonOnly(QMenu* menu) {
    // The filter is a child of the menu and is deleted with it.
    menu->installEventFilter(new TLeftButtonOnly(menu));
}

} // namespace plat
