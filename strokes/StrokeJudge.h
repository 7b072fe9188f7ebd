#pragma once
// Judging a written stroke against the reference strokes of its character: the
// reference box (109 x 109) is placed on the page by the character's fit, and the
// stroke's first and last point are compared with the placed start and end points of the
// reference polylines.
//
// Distance of a written stroke to reference stroke k: the mean of the distance between
// the start points and the distance between the end points, divided by the side of the
// box on the page. A hand stroke wobbles in between, but where it starts and ends, and so
// its direction, is what stroke order is about. Reference strokes of one character lie
// a tenth of the box apart (the median over all 6,394 characters of the closest pair), so
// the verdict takes the best-matching stroke, not just any stroke within the tolerance.

#include "strokes/StrokeFit.h"
#include "strokes/StrokeOrderData.h"

#include <cstdint>
#include <span>

// A square on the page.
struct TCellBox {
    double x = 0, y = 0; // top left, picture coordinates
    double size = 0;     // side
};


// The box of a character cell (left..right, top..top + height): a square as large as
// the cell's smaller side, centred in the cell.
TCellBox CellBoxOf(int32_t left, int32_t right, int32_t top, int32_t height);

// The fit that maps the reference box onto the square box.
TCharFit CellFit(const TCellBox& box);

enum class TStrokeVerdict : uint8_t {
    Right,          // the stroke with its number, in its direction
    WrongDirection, // its number's stroke, drawn backwards
    WrongOrder,     // another stroke of the character (Matched says which)
    TooMany,        // the character has fewer strokes than the number
    NotRecognised,  // none of the character's strokes
};

struct TStrokeJudgement {
    TStrokeVerdict verdict = TStrokeVerdict::NotRecognised;
    int32_t expected = 0; // the stroke's number (1-based)
    int32_t matched = 0;  // WrongOrder: the reference stroke it matches (1-based); else 0
};

// A stroke is taken for reference stroke k when its distance to k is at most this part
// of the box: a stroke begun or ended a tenth of the box away still counts.
inline constexpr double kStrokeTolerance = 0.2;
// The stroke with its number wins when it is within the tolerance and at most this much
// further than the best-matching stroke (close neighbours in dense characters).
inline constexpr double kStrokeTieMargin = 0.03;

// Distance (in character sizes, TCharFit::Size) of the stroke from first to last to
// reference stroke ref placed by fit, forwards or, with reversed, from its end to its start.
double StrokeDistance(const TCharFit& fit, std::span<const TRefPoint> ref, TPointD first,
                      TPointD last, bool reversed);

// The verdict for a stroke numbered number (1-based) of character ref placed on the page
// by fit, written from first to last.
TStrokeJudgement StrokeJudge(const TRefChar& ref, const TCharFit& fit, int32_t number,
                             TPointD first, TPointD last);
// The same for a stroke given by its points (NotRecognised for none).
TStrokeJudgement StrokeJudge(const TRefChar& ref, const TCharFit& fit, int32_t number,
                             std::span<const TPointD> points);
