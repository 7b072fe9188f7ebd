// The express-key component: codes to key events, the click and long-click rule (also across
// the wrap of the tick counter), the error guard, the channel route and the F1 ... F5 keys.

#include "app/CintiqButton.h"
#include "support/ScopedEnv.h"
#include "support/SendAside.h"
#include "support/WaitFor.h"
#include "platform/messages/NamedChannel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <optional>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A main window that records the key presses and releases it is given.
class OwnerWindow : public QWidget {
public:
    // Presses are stored as the positive key code and releases as its negative, so one vector
    // keeps the order of both kinds; the tests expect it to stay empty whenever the component took
    // every key event.
    std::vector<int> keysSeen;

protected:
    // Only key events that get past the component reach these handlers; SendKey compares the
    // vector's size before and after to tell whether an event was kept from the window.
    void keyPressEvent(QKeyEvent* event) override { keysSeen.push_back(event->key()); }
    void keyReleaseEvent(QKeyEvent* event) override { keysSeen.push_back(-event->key()); }
};

// Each test gets a fresh owner window and component whose clock, error sink and owner-active query
// all read fixture fields, so a test moves time by assigning now_ and turns the keyboard route off
// by clearing active_.
class CintiqButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component listens on the channel: give it a private runtime folder.
        ASSERT_TRUE(runtime_.isValid());
        // ScopedEnv sets the variable for the fixture's lifetime and is reset in TearDown; it is
        // set before the component is built so the channel opens under the temporary folder.
        runtimeEnv_.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        owner_ = std::make_unique<OwnerWindow>();
        // The owner window is the component's Qt parent, so button_ does not own it; a test that
        // deletes it itself must also set it to null.
        button_ = new TCintiqButton(owner_.get());
        // The lambda reads now_ on each call, so every code handled uses whatever tick the test
        // assigned last, wrapping as a uint32_t does.
        button_->SetTickSource([this] { return now_; });
        // Errors are collected rather than shown, so the error-guard test can count them and
        // compare their text.
        button_->SetErrorReport([this](const QString& text) { errors_.push_back(text); });
        // Replaces the real owner-active test; passing an empty function, as the hidden-owner
        // tests do, puts the real one back.
        button_->SetOwnerActive([this] { return active_; });
    }
    void TearDown() override {
        owner_.reset(); // frees the component with it
        // runtime_ is declared first and so destroyed last: the owner and its component go first,
        // then the variable is restored, then the folder is removed.
        runtimeEnv_.reset();
    }

    // Records every event of every key as "<key> <event>"; the long-click events only when
    // withLongClick.
    void Record(TCintiqButton& b, bool withLongClick) {
        // entry builds one handler for a key and an event kind; it captures b by reference and
        // checks that each callback names that same component, so b must outlive the handlers.
        auto entry = [this, &b](int key, const char* what) {
            return [this, &b, key, what](TCintiqButton& sender) {
                EXPECT_EQ(&sender, &b);
                log_.push_back(std::to_string(key) + " " + what);
            };
        };
        b.SetOnButton1Down(entry(1, "down"));
        b.SetOnButton1Up(entry(1, "up"));
        b.SetOnButton1Click(entry(1, "click"));
        b.SetOnButton2Down(entry(2, "down"));
        b.SetOnButton2Up(entry(2, "up"));
        b.SetOnButton2Click(entry(2, "click"));
        b.SetOnButton3Down(entry(3, "down"));
        b.SetOnButton3Up(entry(3, "up"));
        b.SetOnButton3Click(entry(3, "click"));
        b.SetOnButton4Down(entry(4, "down"));
        b.SetOnButton4Up(entry(4, "up"));
        b.SetOnButton4Click(entry(4, "click"));
        b.SetOnButton5Down(entry(5, "down"));
        b.SetOnButton5Up(entry(5, "up"));
        b.SetOnButton5Click(entry(5, "click"));
        // Without long-click handlers a long hold is still reported as a click, as the "3 s, no
        // long-click handler" case shows.
        if (!withLongClick) return;
        b.SetOnButton1LngClick(entry(1, "long"));
        b.SetOnButton2LngClick(entry(2, "long"));
        b.SetOnButton3LngClick(entry(3, "long"));
        b.SetOnButton4LngClick(entry(4, "long"));
        b.SetOnButton5LngClick(entry(5, "long"));
    }

    // Index i holds the held state of key i + 1.
    std::vector<bool> Held() const {
        return {button_->Button1Down(), button_->Button2Down(), button_->Button3Down(),
                button_->Button4Down(), button_->Button5Down()};
    }

    // Sends a key event to the owner window; returns whether it was kept from the window.
    bool SendKey(QEvent::Type type, int key, bool autoRepeat = false,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        const std::size_t seen = owner_->keysSeen.size();
        // sendEvent delivers synchronously, so the size comparison right after it sees the event's
        // full effect.
        QCoreApplication::sendEvent(owner_.get(), &event);
        return owner_->keysSeen.size() == seen;
    }

    QTemporaryDir runtime_;
    std::optional<ScopedEnv> runtimeEnv_;
    std::unique_ptr<OwnerWindow> owner_;
    TCintiqButton* button_ = nullptr;
    // Any start tick serves; tests that time a hold set now_ themselves before the press.
    uint32_t now_ = 100000;
    // Starts true, so F1 to F5 are taken by the component unless a test clears it.
    bool active_ = true;
    Log log_;
    std::vector<QString> errors_;
};

// ---- construction ----

TEST_F(CintiqButtonTest, StartsReleasedWithTheDefaultClickTimeAndListening) {
    // The held time of a key is compared with this many ticks to choose a click or a long click.
    EXPECT_EQ(button_->ClickTime(), 2000);
    EXPECT_EQ(Held(), std::vector<bool>(5, false));
    EXPECT_EQ(button_->UserMessage, TCintiqButton::kButtonMessage);
    // An empty ChannelError means the channel opened; its text is printed when the check fails.
    EXPECT_TRUE(button_->ChannelError().isEmpty()) << button_->ChannelError().toStdString();
    EXPECT_EQ(button_->ChannelAddress(),
              plat::NamedChannelAddress(QString::fromLatin1(plat::kExpressKeyMessageName)));
    EXPECT_EQ(button_->parent(), owner_.get());
    button_->SetClickTime(500);
    EXPECT_EQ(button_->ClickTime(), 500);
}

// ---- codes ----

TEST_F(CintiqButtonTest, EachCodeIsThePressOrReleaseOfItsKey) {
    Record(*button_, false);
    for (int key = 1; key <= 5; ++key) {
        SCOPED_TRACE(key);
        log_.clear();
        // Code 2k − 1 presses key k and code 2k releases it: key 4 is pressed by 7 and released by
        // 8.
        button_->WndProc(static_cast<uint32_t>(2 * key - 1));
        EXPECT_EQ(log_, (Log{std::to_string(key) + " down"}));
        std::vector<bool> held(5, false);
        held[static_cast<std::size_t>(key - 1)] = true;
        EXPECT_EQ(Held(), held);

        log_.clear();
        button_->WndProc(static_cast<uint32_t>(2 * key));
        // On release the click is raised before the up event.
        EXPECT_EQ(log_, (Log{std::to_string(key) + " click", std::to_string(key) + " up"}));
        EXPECT_EQ(Held(), std::vector<bool>(5, false));
    }
}

TEST_F(CintiqButtonTest, KeysAreHeldIndependently) {
    Record(*button_, false);
    // Codes 1, 9 and 5 press keys 1, 5 and 3; code 10 then releases key 5 alone, and the log
    // follows the order of the codes rather than the key numbers.
    button_->WndProc(1);
    button_->WndProc(9);
    button_->WndProc(5);
    EXPECT_EQ(Held(), (std::vector<bool>{true, false, true, false, true}));
    button_->WndProc(10);
    EXPECT_EQ(Held(), (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(log_, (Log{"1 down", "5 down", "3 down", "5 click", "5 up"}));
}

TEST_F(CintiqButtonTest, CodesOutsideTheTableAreIgnored) {
    Record(*button_, true);
    button_->WndProc(3); // key 2 held
    log_.clear();
    // Codes outside 1 to 10, including 11, which by the 2k − 1 rule would be a sixth key, raise
    // nothing, report no error and leave key 2 held.
    for (uint32_t code : {0u, 11u, 12u, 20u, 0x80000001u, 0xFFFFFFFFu}) button_->WndProc(code);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Held(), (std::vector<bool>{false, true, false, false, false}));
}

// Overriding DoButton3Down replaces the whole default press handling: neither the handler runs nor
// is the key marked held, so the default method both records the press and raises the event.
TEST_F(CintiqButtonTest, ThePerKeyOperationsCanBeReplaced) {
    class Counting : public TCintiqButton {
    public:
        using TCintiqButton::TCintiqButton;
        int presses3 = 0;

    protected:
        void DoButton3Down() override { ++presses3; }
    };
    Counting counting(owner_.get());
    bool down = false;
    counting.SetOnButton3Down([&](TCintiqButton&) { down = true; });
    counting.WndProc(5);
    EXPECT_EQ(counting.presses3, 1);
    EXPECT_FALSE(down);
    EXPECT_FALSE(counting.Button3Down());
}

// ---- click and long click ----

struct HoldCase {
    const char* what;
    // Tick values at the press and the release; the held time is their difference.
    uint32_t pressAt, releaseAt;
    int32_t clickTime;
    // Whether long-click handlers are installed for the case.
    bool withLongClick;
    Log expected;
};

TEST_F(CintiqButtonTest, TheHeldTimeChoosesClickOrLongClick) {
    // Held time is release minus press in unsigned 32-bit arithmetic; up to the click time it is a
    // click, beyond it a long click when a handler exists. 102000 − 100000 = 2000 is a click and
    // 2001 long; across the wrap 0x100 − 0xFFFFFF00 = 0x200 = 512 is a click; a click time of −1
    // makes even 0 ticks long.
    const std::vector<HoldCase> cases = {
        {"short", 100000, 100150, 2000, true, {"4 down", "4 click", "4 up"}},
        {"3 s, no long-click handler", 100000, 103000, 2000, false, {"4 down", "4 click", "4 up"}},
        {"3 s", 100000, 103000, 2000, true, {"4 down", "4 long", "4 up"}},
        {"exactly the click time", 100000, 102000, 2000, true, {"4 down", "4 click", "4 up"}},
        {"one more", 100000, 102001, 2000, true, {"4 down", "4 long", "4 up"}},
        {"no time", 100000, 100000, 2000, true, {"4 down", "4 click", "4 up"}},
        {"shorter click time", 100000, 100600, 500, true, {"4 down", "4 long", "4 up"}},
        {"short across the wrap",
         0xFFFFFF00u,
         0x00000100u,
         2000,
         true,
         {"4 down", "4 click", "4 up"}},
        {"long across the wrap",
         0xFFFFFF00u,
         0xFFFFFF00u + 3000u,
         2000,
         true,
         {"4 down", "4 long", "4 up"}},
        {"negative click time", 100000, 100000, -1, true, {"4 down", "4 long", "4 up"}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh component on the stack for each case, so no press time carries over between
        // cases; it is destroyed at the end of the iteration.
        TCintiqButton b(owner_.get());
        b.SetTickSource([this] { return now_; });
        b.SetClickTime(c.clickTime);
        log_.clear();
        Record(b, c.withLongClick);
        now_ = c.pressAt;
        // Code 7 presses key 4 and code 8 releases it.
        b.WndProc(7);
        now_ = c.releaseAt;
        b.WndProc(8);
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(CintiqButtonTest, AReleaseWithoutPressIsMeasuredFromThePreviousPress) {
    Record(*button_, true);
    now_ = 1000;
    button_->WndProc(1);
    now_ = 1100;
    button_->WndProc(2);
    now_ = 3000; // 2000 after the press: still a click
    button_->WndProc(2);
    now_ = 3001;
    // 2001 ticks after the press at 1000: a long click, and an up is raised on every release even
    // though the key was no longer held.
    button_->WndProc(2);
    EXPECT_EQ(log_, (Log{"1 down", "1 click", "1 up", "1 click", "1 up", "1 long", "1 up"}));
    EXPECT_FALSE(button_->Button1Down());
}

TEST_F(CintiqButtonTest, AReleaseOfAKeyNeverPressedCountsFromTickZero) {
    Record(*button_, true);
    now_ = 2000;
    button_->WndProc(6);
    now_ = 2001;
    button_->WndProc(6);
    // With no earlier press the press tick is 0, so a release at 2000 equals the click time and is
    // a click, while 2001 is long.
    EXPECT_EQ(log_, (Log{"3 click", "3 up", "3 long", "3 up"}));
}

// ---- the error guard ----

TEST_F(CintiqButtonTest, AnErrorInAHandlerIsReportedAndTheNextCodeIsHandled) {
    Record(*button_, false);
    // Replaces the down handler that Record installed, so "1 down" never reaches the log.
    button_->SetOnButton1Down(
        [](TCintiqButton&) { throw std::runtime_error("ペンが見つかりません"); });
    button_->WndProc(1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("ペンが見つかりません"));
    EXPECT_TRUE(button_->Button1Down()); // the press was recorded before its event
    // The release still reaches the click and up handlers Record installed, so the component goes
    // on after the reported error.
    button_->WndProc(2);
    EXPECT_EQ(log_, (Log{"1 click", "1 up"}));

    // An error in the click ends that release: its up event is not raised.
    log_.clear();
    // A thrown value that is not a std::exception is still caught and reported, with some
    // non-empty text.
    button_->SetOnButton2Click([](TCintiqButton&) { throw 42; });
    button_->WndProc(3);
    button_->WndProc(4);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_FALSE(errors_[1].isEmpty());
    EXPECT_EQ(log_, (Log{"2 down"}));
    // The key is no longer held although its up event was skipped: the release is recorded before
    // the click is raised.
    EXPECT_FALSE(button_->Button2Down());
    // Code 5 presses key 3, showing the component still handles codes after both errors.
    button_->WndProc(5);
    EXPECT_EQ(log_, (Log{"2 down", "3 down"}));
}

// ---- the channel route ----

TEST_F(CintiqButtonTest, CodesSentOnTheChannelRaiseTheEvents) {
    Record(*button_, true);
    const QString message = QString::fromLatin1(plat::kExpressKeyMessageName);
    now_ = 5000;
    ASSERT_EQ(SendAside(message, 3).result, plat::SendResult::Sent);
    // Channel codes are handled asynchronously, so the test polls until the press shows.
    ASSERT_TRUE(WaitFor([&] { return button_->Button2Down(); }));
    now_ = 9000;
    ASSERT_EQ(SendAside(message, 4).result, plat::SendResult::Sent);
    // 11 is sent between the real codes and ignored, as on the direct route.
    ASSERT_EQ(SendAside(message, 11).result, plat::SendResult::Sent);
    ASSERT_EQ(SendAside(message, 9).result, plat::SendResult::Sent);
    // Waiting for key 5 also shows the earlier codes were handled; the release at 9000 is 4000
    // ticks after the press at 5000, hence the long click.
    ASSERT_TRUE(WaitFor([&] { return button_->Button5Down(); }));
    EXPECT_EQ(log_, (Log{"2 down", "2 long", "2 up", "5 down"}));
    // The channel works whether or not the owner is active.
    active_ = false;
    // Code 10 releases key 5.
    ASSERT_EQ(SendAside(message, 10).result, plat::SendResult::Sent);
    ASSERT_TRUE(WaitFor([&] { return !button_->Button5Down(); }));
}

TEST_F(CintiqButtonTest, TheInstanceWhoseWindowWasActivatedLastGetsTheCodes) {
    // A second instance: its own window and component.
    OwnerWindow secondOwner;
    auto* second = new TCintiqButton(&secondOwner);
    EXPECT_EQ(second->UserMessage, TCintiqButton::kButtonMessage)
        << second->ChannelError().toStdString();
    // A later instance does not take the channel from the one that already holds it.
    EXPECT_FALSE(second->ChannelHeld());
    EXPECT_TRUE(button_->ChannelHeld());
    const QString message = QString::fromLatin1(plat::kExpressKeyMessageName);
    // Each window activated in turn: the codes follow, whether or not it is still active.
    struct Step {
        QWidget* activated;
        TCintiqButton* receiver;
    } steps[] = {{&secondOwner, second}, {owner_.get(), button_}, {&secondOwner, second}};
    for (const Step& step : steps) {
        QEvent activate(QEvent::WindowActivate);
        // Activating a window hands the channel to that window's component; the handover is
        // asynchronous, so the test waits for it.
        QCoreApplication::sendEvent(step.activated, &activate);
        ASSERT_TRUE(WaitFor([&] { return step.receiver->ChannelHeld(); }));
        ASSERT_EQ(SendAside(message, 1).result, plat::SendResult::Sent);
        ASSERT_TRUE(WaitFor([&] { return step.receiver->Button1Down(); }));
        ASSERT_EQ(SendAside(message, 2).result, plat::SendResult::Sent);
        ASSERT_TRUE(WaitFor([&] { return !step.receiver->Button1Down(); }));
        // Only one instance holds the channel at a time.
        EXPECT_FALSE((step.receiver == second ? button_ : second)->ChannelHeld());
    }
#ifdef Q_OS_UNIX
    // The second instance ends: the channel goes back to the first, active before it. (An
    // ending instance writes to the other one directly; on Windows a pipe's writer waits for
    // its reader, which here is this same thread: test_named_channel has each on its own.)
    delete second;
    ASSERT_TRUE(WaitFor([&] { return button_->ChannelHeld(); }));
    ASSERT_EQ(SendAside(message, 3).result, plat::SendResult::Sent);
    ASSERT_TRUE(WaitFor([&] { return button_->Button2Down(); }));
#endif
}

TEST_F(CintiqButtonTest, DestroyingTheComponentFreesTheChannel) {
    const QString message = QString::fromLatin1(plat::kExpressKeyMessageName);
    // Deleting a Qt child removes it from its parent, so owner_.reset in TearDown will not free it
    // again.
    delete button_;
    button_ = nullptr;
    EXPECT_EQ(SendAside(message, 1).result, plat::SendResult::NotListening);
    TCintiqButton next(owner_.get());
    // A component built after the first was destroyed gets the channel again.
    EXPECT_EQ(next.UserMessage, TCintiqButton::kButtonMessage);
}

// ---- the keyboard route ----

TEST_F(CintiqButtonTest, FunctionKeysOneToFiveAreTheKeysWhileTheOwnerIsActive) {
    Record(*button_, false);
    const int keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
    // F1 to F5 are keys 1 to 5; all five are held together before any release.
    for (int key : keys) EXPECT_TRUE(SendKey(QEvent::KeyPress, key));
    EXPECT_EQ(Held(), std::vector<bool>(5, true));
    for (int key : keys) EXPECT_TRUE(SendKey(QEvent::KeyRelease, key));
    EXPECT_EQ(Held(), std::vector<bool>(5, false));
    EXPECT_EQ(log_,
              (Log{"1 down", "2 down", "3 down", "4 down", "5 down", "1 click", "1 up", "2 click",
                   "2 up", "3 click", "3 up", "4 click", "4 up", "5 click", "5 up"}));
    EXPECT_TRUE(owner_->keysSeen.empty());
}

TEST_F(CintiqButtonTest, FunctionKeysWorkWithModifiersHeld) {
    Record(*button_, false);
    // A press and its release are paired by key alone, not by the modifiers held.
    EXPECT_TRUE(SendKey(QEvent::KeyPress, Qt::Key_F3, false, Qt::ShiftModifier));
    EXPECT_TRUE(SendKey(QEvent::KeyRelease, Qt::Key_F3, false, Qt::NoModifier));
    EXPECT_EQ(log_, (Log{"3 down", "3 click", "3 up"}));
}

TEST_F(CintiqButtonTest, AutoRepeatIsIgnored) {
    Record(*button_, true);
    now_ = 0;
    EXPECT_TRUE(SendKey(QEvent::KeyPress, Qt::Key_F2));
    for (int i = 1; i <= 3; ++i) {
        now_ = static_cast<uint32_t>(i * 1000);
        // Auto-repeat sends release and press pairs while a key stays down; these are taken from
        // the window but change neither state nor press time, so the final release at 3500
        // measures from 0.
        SendKey(QEvent::KeyRelease, Qt::Key_F2, true);
        SendKey(QEvent::KeyPress, Qt::Key_F2, true);
        EXPECT_TRUE(button_->Button2Down());
    }
    EXPECT_TRUE(owner_->keysSeen.empty());
    now_ = 3500;
    EXPECT_TRUE(SendKey(QEvent::KeyRelease, Qt::Key_F2));
    // Held from the first press: a long click.
    EXPECT_EQ(log_, (Log{"2 down", "2 long", "2 up"}));
}

TEST_F(CintiqButtonTest, FunctionKeysGoToTheWindowWhileTheOwnerIsInactive) {
    Record(*button_, false);
    active_ = false;
    // While the owner is inactive the component does not take F1, so both events reach the window.
    EXPECT_FALSE(SendKey(QEvent::KeyPress, Qt::Key_F1));
    EXPECT_FALSE(SendKey(QEvent::KeyRelease, Qt::Key_F1));
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(owner_->keysSeen, (std::vector<int>{Qt::Key_F1, -Qt::Key_F1}));
}

TEST_F(CintiqButtonTest, TheReleaseOfATakenPressIsTakenAfterTheOwnerTurnedInactive) {
    Record(*button_, false);
    // The component remembers the presses it took and takes their releases whatever the owner's
    // state.
    EXPECT_TRUE(SendKey(QEvent::KeyPress, Qt::Key_F5));
    active_ = false; // a dialog opened on the press, say
    EXPECT_TRUE(SendKey(QEvent::KeyRelease, Qt::Key_F5));
    EXPECT_EQ(log_, (Log{"5 down", "5 click", "5 up"}));
    // The next release of that key is the window's again.
    EXPECT_FALSE(SendKey(QEvent::KeyRelease, Qt::Key_F5));
}

TEST_F(CintiqButtonTest, OtherKeysAreLeftAlone) {
    Record(*button_, true);
    // Keys other than F1 to F5 always reach the window, even while the owner is active, and raise
    // nothing.
    const int keys[] = {Qt::Key_F6,     Qt::Key_F12,    Qt::Key_A,    Qt::Key_1,
                        Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space};
    std::vector<int> expected;
    for (int key : keys) {
        EXPECT_FALSE(SendKey(QEvent::KeyPress, key));
        EXPECT_FALSE(SendKey(QEvent::KeyRelease, key));
        expected.push_back(key);
        expected.push_back(-key);
    }
    EXPECT_EQ(owner_->keysSeen, expected);
    EXPECT_TRUE(log_.empty());
}

TEST_F(CintiqButtonTest, NoShortcutClaimsAFunctionKeyWhileTheOwnerIsActive) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F4, Qt::NoModifier);
    // A new event starts accepted, so it is ignored first; only the component accepting it again
    // shows it claimed F4 for the window ahead of any shortcut.
    override.ignore();
    EXPECT_TRUE(QCoreApplication::sendEvent(owner_.get(), &override));
    EXPECT_TRUE(override.isAccepted());

    active_ = false;
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_F4, Qt::NoModifier);
    other.ignore();
    QCoreApplication::sendEvent(owner_.get(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(CintiqButtonTest, AHiddenOwnerIsNotActive) {
    // The real owner-active test: a window that is not shown is never the active one.
    button_->SetOwnerActive({});
    Record(*button_, false);
    EXPECT_FALSE(SendKey(QEvent::KeyPress, Qt::Key_F1));
    EXPECT_FALSE(SendKey(QEvent::KeyRelease, Qt::Key_F1));
    EXPECT_TRUE(log_.empty());
}

TEST_F(CintiqButtonTest, AnActivatedOwnerTakesTheFunctionKeys) {
    button_->SetOwnerActive({});
    Record(*button_, false);
    owner_->show();
    owner_->activateWindow();
    // Skips where the window system does not activate the window, such as an offscreen platform.
    if (!WaitFor([&] { return QApplication::activeWindow() == owner_.get(); }, 2000))
        GTEST_SKIP() << "this platform does not activate windows";
    EXPECT_TRUE(SendKey(QEvent::KeyPress, Qt::Key_F1));
    EXPECT_TRUE(SendKey(QEvent::KeyRelease, Qt::Key_F1));
    EXPECT_EQ(log_, (Log{"1 down", "1 click", "1 up"}));
}

} // namespace
