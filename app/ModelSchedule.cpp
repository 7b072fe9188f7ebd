/*
 * Turns stroke path lengths into a timeline and reads back what is on show at a given moment.
 * ModelScheduleMake places the strokes end to end with pauses between them; ModelFrameAt searches
 * the timeline, which stays sorted because each stroke starts after the one before it ends.
 */
#include "app/ModelSchedule.h"

#include "surface/DemoReplay.h"

#include <algorithm>
#include <cmath>

TModelSchedule ModelScheduleMake(std::span<const TModelPath> paths, int32_t speed) {
    const TReplayPace pace = ReplayPaceFor(speed);
    TModelSchedule schedule;
    schedule.strokes.reserve(paths.size());
    int64_t t = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const TModelPath& path = paths[i];
        if (i > 0) {
            t += pace.strokePauseMs;
            // Example at 200 pixels a second with a 100 ms stroke pause: a 50-pixel stroke takes
            // [0,250]; a 10-pixel stroke in the same column takes 50 ms, raised to 120, so
            // [350,470]; a stroke in the next column then starts at 470+100+300 = 870.
            if (path.column != paths[i - 1].column) t += kModelCharPauseMs;
        }
        const double length = std::isfinite(path.length) ? std::max(path.length, 0.0) : 0.0;
        // Bounded, so that an absurd length cannot overflow the clock.
        const double ms = std::min(length * 1000.0 / pace.pixelsPerSecond, 3'600'000.0);
        const int64_t duration =
            std::max(kModelStrokeMinMs, static_cast<int64_t>(std::llround(ms)));
        schedule.strokes.push_back({path.column, path.stroke, t, t + duration});
        t += duration;
    }
    schedule.end = schedule.strokes.empty() ? 0 : t + kModelEndHoldMs;
    return schedule;
}

TModelFrame ModelFrameAt(const TModelSchedule& schedule, int64_t t) {
    TModelFrame frame;
    if (t >= schedule.end) {
        frame.whole = schedule.strokes.size();
        frame.ended = true;
        return frame;
    }
    // The strokes are in time order: those whole by t come first.
    const auto next = std::partition_point(schedule.strokes.begin(), schedule.strokes.end(),
                                           [t](const TModelStrokeTime& s) { return s.end <= t; });
    frame.whole = static_cast<size_t>(next - schedule.strokes.begin());
    if (next != schedule.strokes.end() && t > next->start)
        frame.part =
            static_cast<double>(t - next->start) / static_cast<double>(next->end - next->start);
    return frame;
}

double ModelPathLength(std::span<const TRefPoint> path, const TCharFit& fit) {
    double length = 0;
    // Fewer than two points give length 0, which the schedule raises to the minimum stroke time.
    for (size_t i = 1; i < path.size(); ++i) {
        const TPointD a = fit.Map(path[i - 1]);
        const TPointD b = fit.Map(path[i]);
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}
