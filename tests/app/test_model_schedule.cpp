// The timing of the model playback: pace per speed, order, pauses and the part of a stroke
// on show at a time.

#include "app/ModelSchedule.h"
#include "surface/DemoReplay.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

int64_t Ms(double pixels, int32_t speed) {
    return std::llround(pixels * 1000 / ReplayPaceFor(speed).pixelsPerSecond);
}

// Each stroke starts where the one before ended plus the speed's strokePauseMs; a stroke that
// begins a new column (character) also waits kModelCharPauseMs more. The whole check is repeated
// for the three named speeds.
TEST(ModelSchedule, StrokesFollowThePaceWithPausesBetweenStrokesAndCharacters) {
    // Two strokes of the first character, one of the second.
    const TModelPath paths[] = {{0, 0, 300}, {0, 1, 200}, {1, 0, 250}};
    for (const int32_t speed : {kReplaySlow, kReplayNormal, kReplayFast}) {
        // The stroke pause depends on the speed, so it is read from the same pace table the
        // schedule uses and not fixed here.
        const int64_t pause = ReplayPaceFor(speed).strokePauseMs;
        const TModelSchedule s = ModelScheduleMake(paths, speed);
        ASSERT_EQ(s.strokes.size(), 3u);
        const int64_t end0 = Ms(300, speed);
        const int64_t start1 = end0 + pause;
        const int64_t end1 = start1 + Ms(200, speed);
        // The third path has column 1 where the second has column 0, so both the stroke pause and
        // the character pause come before it.
        const int64_t start2 = end1 + pause + kModelCharPauseMs;
        const int64_t end2 = start2 + Ms(250, speed);
        EXPECT_EQ(s.strokes[0].start, 0) << speed;
        EXPECT_EQ(s.strokes[0].end, end0) << speed;
        EXPECT_EQ(s.strokes[1].start, start1) << speed;
        EXPECT_EQ(s.strokes[1].end, end1) << speed;
        EXPECT_EQ(s.strokes[2].start, start2) << speed;
        EXPECT_EQ(s.strokes[2].end, end2) << speed;
        // The schedule runs kModelEndHoldMs past the last stroke's end, so the finished drawing
        // stays on show for a while.
        EXPECT_EQ(s.end, end2 + kModelEndHoldMs) << speed;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(s.strokes[i].column, paths[i].column);
            EXPECT_EQ(s.strokes[i].stroke, paths[i].stroke);
        }
    }
    const auto end = [&](int32_t speed) { return ModelScheduleMake(paths, speed).end; };
    EXPECT_GT(end(kReplaySlow), end(kReplayNormal));
    EXPECT_GT(end(kReplayNormal), end(kReplayFast));
    // Speed 9 is none of the named speeds, and its schedule must come out exactly as long as the
    // normal one.
    EXPECT_EQ(end(9), end(kReplayNormal)); // an unknown speed is normal
}

// Lengths under one pixel, negative or NaN each take exactly kModelStrokeMinMs. Infinite and huge
// lengths still take a positive, bounded time rather than an overflowing or zero one.
TEST(ModelSchedule, ShortAndAbsurdLengthsTakeASoundTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TModelPath paths[] = {{0, 0, 0.5}, {0, 1, -40}, {0, 2, nan}, {0, 3, inf}, {0, 4, 1e300}};
    const TModelSchedule s = ModelScheduleMake(paths, kReplayFast);
    ASSERT_EQ(s.strokes.size(), 5u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.strokes[i].end - s.strokes[i].start, kModelStrokeMinMs) << i;
    // For inf and 1e300 no exact duration is pinned down, only that it is positive and at most
    // 3,600,000 ms (one hour).
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_GT(s.strokes[i].end, s.strokes[i].start) << i;
        EXPECT_LE(s.strokes[i].end - s.strokes[i].start, 3'600'000) << i; // bounded
    }
    // An empty path list gives a schedule with no strokes, and its frame at time 0 already counts
    // as ended.
    const TModelSchedule none = ModelScheduleMake({}, kReplayNormal);
    EXPECT_TRUE(none.strokes.empty());
    EXPECT_TRUE(ModelFrameAt(none, 0).ended);
}

TEST(ModelSchedule, TheFrameAtATimeGrowsStrokeByStroke) {
    const TModelPath paths[] = {{0, 0, 100}, {0, 1, 100}};
    const TModelSchedule s = ModelScheduleMake(paths, kReplayNormal);
    const int64_t stroke = Ms(100, kReplayNormal);
    const int64_t pause = ReplayPaceFor(kReplayNormal).strokePauseMs;
    // whole is how many strokes are fully drawn. part is the fraction of the next stroke on show,
    // from 0 to 1.
    struct Case {
        int64_t t;
        size_t whole;
        double part;
        bool ended;
    } cases[] = {
        {0, 0, 0.0, false},
        {stroke / 4, 0, 0.25, false},
        {stroke, 1, 0.0, false},             // the first whole; the pause
        {stroke + pause / 2, 1, 0.0, false}, // still the pause
        {stroke + pause + stroke / 2, 1, 0.5, false},
        {2 * stroke + pause, 2, 0.0, false}, // all whole: on show for a moment
        {s.end - 1, 2, 0.0, false},
        {s.end, 2, 0.0, true},
        {s.end + 100000, 2, 0.0, true},
    };
    // part is compared within 0.02 because stroke times are rounded to whole milliseconds.
    for (const Case& c : cases) {
        const TModelFrame f = ModelFrameAt(s, c.t);
        EXPECT_EQ(f.whole, c.whole) << c.t;
        EXPECT_NEAR(f.part, c.part, 0.02) << c.t;
        EXPECT_EQ(f.ended, c.ended) << c.t;
    }
}

// The last two box fields scale x and y; the first two do not change the length. For example,
// (10,10) to (40,50) is 50 and (40,50) to (40,60) is 10, so scaling both by 2 gives 120. With x
// scaled by 3 and y by 1, the sum is hypot(90,40) + 10.
TEST(ModelSchedule, PathLengthOnThePage) {
    const TRefPoint path[] = {{10, 10}, {40, 50}, {40, 60}}; // 50 + 10 box units
    EXPECT_DOUBLE_EQ(ModelPathLength(path, {5, 7, 2, 2}), 120);
    EXPECT_DOUBLE_EQ(ModelPathLength(path, {0, 0, 3, 1}), std::hypot(90, 40) + 10);
    // A path of a single point has no segment, so its length is 0.
    EXPECT_EQ(ModelPathLength(std::span<const TRefPoint>(path, 1), {0, 0, 2, 2}), 0);
}

} // namespace
