/*
 * Watches every event of the application through an event filter that is installed only while
 * needed: from Arm until Disarm, and after Disarm until an owed release arrives. While armed,
 * presses and keys call the callback and are swallowed. A swallowed press sets releaseOwed_, which
 * swallows the following moves and its release. Install compares against installed_, so repeated
 * arming or disarming adds or removes the filter only once.
 */
#include "platform/ui/InputInterrupt.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace plat {

TInputInterrupt::TInputInterrupt(std::function<void()> onInterrupt, QObject* parent)
    : QObject(parent), onInterrupt_(std::move(onInterrupt)) {}

TInputInterrupt::~TInputInterrupt() {
    Install(false);
}

void TInputInterrupt::Arm() {
    armed_ = true;
    Install(true);
}

void TInputInterrupt::Disarm() {
    armed_ = false;
    // The filter stays while a release is owed, so that release is still swallowed after
    // disarming.
    if (!releaseOwed_) Install(false);
}

void TInputInterrupt::Install(bool on) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application instance nothing is installed and installed_ keeps its value.
    if (on == installed_ || !app) return;
    if (on)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
    installed_ = on;
}

void TInputInterrupt::Interrupt() {
    if (onInterrupt_) onInterrupt_();
}

bool TInputInterrupt::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
        if (!releaseOwed_) break;
        releaseOwed_ = false;
        // Once the owed release has arrived after a Disarm, the filter is removed.
        if (!armed_) Install(false);
        return true;
    case QEvent::MouseMove:
    case QEvent::TabletMove:
        if (releaseOwed_) return true; // the press was taken: no drag without it
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
        if (!armed_) break;
        releaseOwed_ = true;
        Interrupt();
        return true;
    case QEvent::KeyPress:
        if (!armed_) break;
        Interrupt();
        return true;
    case QEvent::ShortcutOverride:
        if (!armed_) break;
        // Accepted, so that no shortcut fires; the key press that follows is taken above.
        Interrupt();
        event->accept();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace plat
