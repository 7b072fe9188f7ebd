/*
 * Replays the page on show stroke by stroke at a writing pace. DemoSchedule turns the pen list
 * into a time per element, and Step, called every 20 ms by the timer or directly by a test, counts
 * the elements due by now and redraws that front of the list through the surface's normal replay.
 * DrawFront swaps a temporary list into the surface only for the duration of that replay. Finish
 * stops the timer and the input interrupt, replays the whole list and puts back the counter saved
 * at Start. drawing_ keeps Step and Stop from interrupting a replay, and a Stop that arrives
 * meanwhile waits in stopPending_.
 */
#include "surface/DemoReplay.h"

#include "platform/ui/Application.h"
#include "platform/ui/InputInterrupt.h"
#include "pens/PenModel.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickMs = 20; // 50 pictures a second

} // namespace

TReplayPace ReplayPaceFor(int32_t speed) {
    switch (speed) {
    case kReplaySlow:
        return {250.0, 600};
    case kReplayFast:
        return {1200.0, 120};
    default:
        return {500.0, 300};
    }
}

// Worked example at normal pace (500 px/s, 300 ms pause): down, point (0,0), point (30,40), down,
// point gives times 0, 0, 100, 400, 400; the 50 px segment takes 100 ms, and a stroke's first
// point comes with its down.
std::vector<int64_t> DemoSchedule(const TPenList& list, int32_t speed) {
    const TReplayPace pace = ReplayPaceFor(speed);
    std::vector<int64_t> times(static_cast<size_t>(std::max(list.Count(), 0)));
    double t = 0;
    bool anyStroke = false;
    bool strokeHasPoint = false;
    TPenE last{};
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TPenE e = list.PenE(i);
        if (e.x == PE_DN) {
            if (anyStroke) t += static_cast<double>(pace.strokePauseMs);
            anyStroke = true;
            strokeHasPoint = false;
        } else if (PenEIsPoint(e.x)) {
            if (strokeHasPoint)
                t += std::hypot(static_cast<double>(e.x) - last.x,
                                static_cast<double>(e.y) - last.y) *
                     1000.0 / pace.pixelsPerSecond;
            strokeHasPoint = true;
            last = e;
        }
        times[static_cast<size_t>(i)] = static_cast<int64_t>(std::llround(t));
    }
    return times;
}

TDemoReplay::TDemoReplay(TPenImage& surface, TClock clock)
    : surface_(surface), clock_(std::move(clock)) {
    // An empty clock falls back to the system tick count.
    if (!clock_) clock_ = [] { return static_cast<int64_t>(plat::TickCount()); };
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, [this] { Step(); });
    interrupt_ = new plat::TInputInterrupt([this] { Stop(); }, this);
}

TDemoReplay::~TDemoReplay() = default;

bool TDemoReplay::Start(int32_t speed) {
    if (drawing_) return false;
    if (running_) Stop();
    TPenList* list = surface_.PenList;
    // Nothing starts over a pen that is down or a gesture in progress.
    if (!list || list->Count() == 0 || surface_.IsPenDown() || surface_.MouseF != 0) return false;
    schedule_ = DemoSchedule(*list, speed);
    savedCounter_ = surface_.Counter();
    start_ = clock_();
    shown_ = -1;
    running_ = true;
    stopPending_ = false;
    interrupt_->Arm();
    timer_->start();
    // Drawing at once shows the elements due at time 0 without waiting for the first tick.
    Step();
    return true;
}

void TDemoReplay::Step() {
    if (!running_ || drawing_) return;
    const int64_t elapsed = clock_() - start_;
    // upper_bound counts the elements whose time is at most elapsed, so equal times appear
    // together.
    const auto due = std::upper_bound(schedule_.begin(), schedule_.end(), elapsed);
    const int32_t count = static_cast<int32_t>(due - schedule_.begin());
    // Once every element is due, Finish draws the whole list instead of one more front.
    if (count >= static_cast<int32_t>(schedule_.size())) {
        Finish();
        return;
    }
    if (count != shown_) DrawFront(count);
    if (stopPending_) Finish();
}

void TDemoReplay::Stop() {
    if (!running_) return;
    if (drawing_) {
        stopPending_ = true; // the step in progress finishes first
        return;
    }
    Finish();
}

void TDemoReplay::DrawFront(int32_t count) {
    drawing_ = true;
    TPenList* page = surface_.PenList;
    front_ = std::make_unique<TPenList>();
    for (int32_t i = 0; i < count; ++i) front_->Add(page->PenE(i));
    // The page's list is restored right after the replay, so the list itself is never changed.
    surface_.PenList = front_.get();
    surface_.ClearLayers();
    surface_.PenListPlay(false);
    surface_.PenList = page;
    shown_ = count;
    drawing_ = false;
}

void TDemoReplay::Finish() {
    timer_->stop();
    interrupt_->Disarm();
    running_ = false;
    stopPending_ = false;
    drawing_ = true;
    surface_.ClearLayers();
    surface_.PenListPlay(false);
    drawing_ = false;
    // The replay leaves the counter where the list ends, so the value from Start is put back.
    surface_.Counter() = savedCounter_;
    front_.reset();
    shown_ = surface_.PenList ? surface_.PenList->Count() : 0;
}
