#pragma once
// The session asking the program to end: logging out, shutting down, or `kill` (on POSIX
// systems SIGTERM and SIGHUP; on Windows the session's end: WM_QUERYENDSESSION, which Qt
// reports as the commit-data request, then the quit Qt makes of WM_ENDSESSION). Without a
// watch these end the process as a kill does; with one the program is told on its event
// loop and can close in order.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace plat {

// While it exists, a request of the session to end calls onEnd once, on the thread of the
// event loop the watch belongs to (never from inside a signal handler). A signal the
// program was started with ignored (nohup) stays ignored. One watch at a time; destroying
// it puts back what the signals did before.
class TSessionEndWatch : public QObject {
    Q_OBJECT
public:
    explicit TSessionEndWatch(std::function<void()> onEnd, QObject* parent = nullptr);
    ~TSessionEndWatch() override;

    // Whether the watch is in place (false when another one is, or the system refused).
    bool Active() const { return active_; }

private:
    void Arrived();

    std::function<void()> onEnd_;
    bool active_ = false;
    bool told_ = false;
    [[maybe_unused]] bool sessionAsked_ = false; // Windows: the session asked to commit (its end may follow)
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace plat
