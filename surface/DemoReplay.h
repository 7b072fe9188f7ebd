#pragma once
// The demonstration replay: the page on show drawn again stroke by stroke at a writing
// pace, numbers and colours appearing as they did when written. It draws a growing front
// part of the page's stroke list through the normal replay, and at its end (or when
// stopped) replays the whole list, so the page is as before, pixel for pixel. The stroke
// list and the undo history are never changed.
//
// Pacing comes from an injected clock (milliseconds); a timer calls Step, and tests call
// Step themselves with a fake clock.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TPenImage;
class TPenList;
namespace plat {
class TInputInterrupt;
}

// Replay speeds, as the ReplaySpeed setting stores them.
inline constexpr int32_t kReplaySlow = 0;
inline constexpr int32_t kReplayNormal = 1;
inline constexpr int32_t kReplayFast = 2;

// Pen travel in pixels per second and the pause before each stroke after the first, per
// speed. Normal is a calm hand at the board.
struct TReplayPace {
    double pixelsPerSecond;
    int64_t strokePauseMs;
};
TReplayPace ReplayPaceFor(int32_t speed);

// For each element of the list, the time in milliseconds from the start at which it is
// drawn: the points of a stroke follow at the pen's pace along the stroke; a stroke after
// the first waits for the pause first; other elements come with the point before them.
// Never decreasing.
std::vector<int64_t> DemoSchedule(const TPenList& list, int32_t speed);

class TDemoReplay : public QObject {
public:
    using TClock = std::function<int64_t()>;

    // clock: milliseconds of a steady clock; empty uses the system's tick count.
    explicit TDemoReplay(TPenImage& surface, TClock clock = {});
    ~TDemoReplay() override;

    // Starts with an empty page at the surface's speed setting; false (and nothing
    // changes) when the page has no strokes. A demonstration already running starts over.
    bool Start(int32_t speed);
    // Draws what is due by now; at the end shows the whole page and stops.
    void Step();
    // Ends at once with the whole page shown. Nothing happens when not running.
    void Stop();
    bool Running() const { return running_; }
    // Elements of the list drawn so far.
    int32_t Shown() const { return shown_; }

private:
    void DrawFront(int32_t count);
    void Finish();

    TPenImage& surface_;
    TClock clock_;
    QTimer* timer_ = nullptr;
    std::vector<int64_t> schedule_;
    int64_t start_ = 0;
    int32_t shown_ = 0;
    int32_t savedCounter_ = 0;
    bool running_ = false;
    bool drawing_ = false;     // a step is drawing (the display may let events run)
    bool stopPending_ = false; // a stop came while drawing
    // While running, presses on any window and keys end the demonstration and are taken
    // (they start no stroke, no command).
    plat::TInputInterrupt* interrupt_ = nullptr;
    std::unique_ptr<TPenList> front_;
};
