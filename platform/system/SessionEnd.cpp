#include "platform/system/SessionEnd.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <atomic>

#if defined(Q_OS_WIN) && !defined(QT_NO_SESSIONMANAGER)
#include <QSessionManager>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace plat {

namespace {

std::atomic<bool> watching{false};

#ifdef Q_OS_UNIX
constexpr int kSignals[] = {SIGTERM, SIGHUP};
// The self-pipe: the handler writes a byte, the event loop reads it.
int pipeFds[2] = {-1, -1};
struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])];
bool installed[sizeof(kSignals) / sizeof(kSignals[0])] = {};

// Async-signal-safe: one write to a non-blocking pipe, errno kept. A full pipe already
// holds a byte that wakes the loop.
void OnSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

bool PipeMake() {
    if (::pipe(pipeFds) != 0) return false;
    for (int fd : pipeFds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

void PipeClose() {
    for (int& fd : pipeFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}
#endif

} // namespace

TSessionEndWatch::TSessionEndWatch(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
    if (watching.exchange(true)) return;
#ifdef Q_OS_UNIX
    if (!PipeMake()) {
        watching = false;
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
        }
        Arrived();
    });
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        struct sigaction now {};
        if (::sigaction(kSignals[i], nullptr, &now) != 0) continue;
        if (now.sa_handler == SIG_IGN) continue; // started ignored: stays so
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed[i] = ::sigaction(kSignals[i], &action, &previous[i]) == 0;
    }
#endif
    // Windows: the session's end reaches Qt as WM_QUERYENDSESSION, reported as the
    // commit-data request, in which a program must not end yet; WM_ENDSESSION follows, on
    // which Qt quits and the system ends the process right after: that quit is the end.
    // Elsewhere the session manager may ask for a commit at any checkpoint, so only the
    // signals count there.
#if defined(Q_OS_WIN) && !defined(QT_NO_SESSIONMANAGER)
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { sessionAsked_ = true; }, Qt::DirectConnection);
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (sessionAsked_) Arrived();
        }, Qt::DirectConnection);
    }
#endif
    active_ = true;
}

TSessionEndWatch::~TSessionEndWatch() {
    if (!active_) return;
#ifdef Q_OS_UNIX
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        if (installed[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
    delete notifier_;
    notifier_ = nullptr;
    PipeClose();
#endif
    watching = false;
}

void TSessionEndWatch::Arrived() {
    if (told_) return;
    told_ = true;
    if (onEnd_) onEnd_();
}

} // namespace plat
