#pragma once
// The timing of the model playback (お手本を再生): the reference strokes of the characters
// on show written one after another at a writing pace, each growing along its path from
// its start. Pure: the path lengths and the speed in, the times out; what is on show at a
// time is read from the schedule.

#include "strokes/StrokeFit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One stroke to write: which character (its column) and which of its strokes (0-based),
// and the length of its path on the page in picture pixels.
struct TModelPath {
    size_t column = 0;
    size_t stroke = 0;
    double length = 0;
};

struct TModelStrokeTime {
    size_t column = 0;
    size_t stroke = 0;
    int64_t start = 0; // milliseconds from the playback's start: the pen sets down
    int64_t end = 0;   // the stroke is whole
};

struct TModelSchedule {
    std::vector<TModelStrokeTime> strokes; // in writing order
    int64_t end = 0; // the playback ends: after the last stroke and a moment to look at it
};

// The shortest time a stroke takes (a dot is seen to be written), the extra pause between
// two characters on top of the pause between strokes, and how long the whole model stays
// on show after its last stroke, in milliseconds.
inline constexpr int64_t kModelStrokeMinMs = 120;
inline constexpr int64_t kModelCharPauseMs = 300;
inline constexpr int64_t kModelEndHoldMs = 1500;

// The strokes of paths, in their order, at the pen travel and stroke pause of the replay
// speed (ReplayPaceFor): the first starts at once; a stroke after another waits for the
// pause, a stroke of another column for the character pause too. Lengths that are not
// finite or below 0 count as 0.
TModelSchedule ModelScheduleMake(std::span<const TModelPath> paths, int32_t speed);

// What is on show at time t (milliseconds from the start): the strokes before `whole`
// complete, stroke `whole` drawn over the fraction part of its path (0: not begun).
struct TModelFrame {
    size_t whole = 0;
    double part = 0;
    bool ended = false; // the playback is over (t at or past the schedule's end)
};
TModelFrame ModelFrameAt(const TModelSchedule& schedule, int64_t t);

// The length on the page of a reference path placed by fit (picture pixels).
double ModelPathLength(std::span<const TRefPoint> path, const TCharFit& fit);
