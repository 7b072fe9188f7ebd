#pragma once
// Judging a written stroke against the reference strokes of its character: the
// reference box (0-255) is mapped onto the character's cell of the template, and the
// stroke's first and last point are compared with the mapped start and end points.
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

// The square on the page that the reference box 0-255 maps onto.
struct TCellBox {
    double x = 0, y = 0; // top left, picture coordinates
    double size = 0;     // side
};


// The box of a character cell (left..right, top..top + height): a square as large as
// the cell's smaller side, centred in the cell.
TCellBox CellBoxOf(int32_t left, int32_t right, int32_t top, int32_t height);

// A point of the reference box on the page.
TPointD CellPoint(const TCellBox& box, int32_t rx, int32_t ry);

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

// Distance (in box sides) of the stroke from first to last to reference stroke ref,
// forwards or, with reversed, from its end to its start.
double StrokeDistance(const TCellBox& box, const TRefStroke& ref, TPointD first, TPointD last,
                      bool reversed);

// The verdict for a stroke numbered number (1-based) of a character with the reference
// strokes refs, written from first to last in the character's box.
TStrokeJudgement StrokeJudge(std::span<const TRefStroke> refs, const TCellBox& box, int32_t number,
                             TPointD first, TPointD last);
// The same for a stroke given by its points (NotRecognised for none).
TStrokeJudgement StrokeJudge(std::span<const TRefStroke> refs, const TCellBox& box, int32_t number,
                             std::span<const TPointD> points);
