#pragma once
// Judging a written stroke against the reference strokes of its character, each a polyline
// placed on the page by the character's fit.
//
// The written points and every reference stroke are resampled to the same number of points
// evenly spaced along their length, and compared point by point (the i-th written point
// with the i-th reference point, or with the reference run backwards): this weighs where
// the stroke runs, its shape and its direction at once. From the pairs come
//   mean   the mean distance of the pairs,
//   worst  the largest distance of a pair (a bend cut short, a hook drawn the other way),
//   turn   the mean cosine between the directions of the pieces of both (1: the same way
//          all along, -1: backwards),
// distances in parts of the character's size on the page (TCharFit::Size), so that the
// tolerances hold for any size. A stroke fits reference stroke k when mean and worst are
// within their tolerances and turn is at least the direction needed for k: the pieces of a
// long stroke must run its way; a dot or a short tick, whose angle varies from hand to hand,
// only must not run backwards; the shorter of the written and the reference stroke counts,
// so a stroke written as a dot is judged as one. A stroke that runs clearly the reference's
// way all along may lie a little further off at its worst pair (a face drawing a sweep
// longer or a corner elsewhere); one written backwards or a bend cut short does not. Among the
// strokes it fits and not yet written right, the one with the lowest cost (mean, plus a little for
// direction) is the stroke written. The stroke with its number wins when it fits and is at most a
// small margin costlier than the best: written in dense characters, neighbouring parallel strokes
// are never far apart. The margin does not cover a better stroke that also runs clearly more the
// written way: a stroke of another direction, not a neighbour a little off. Nor does a rival win by
// its place alone (the written stroke's shape, moved onto each, fits the numbered stroke as well)
// while the written stroke lies within a shift a writer may have of its own place and not on the
// rival's. A stroke already written right competes where the writer put it (its ink), not at its
// reference place: a stroke written again over its own ink is that stroke again, not the stroke
// with the number beside it.

#include "strokes/StrokeFit.h"
#include "strokes/StrokeOrderData.h"

#include <array>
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

// Points both polylines are resampled to.
inline constexpr int kJudgeSamples = 24;
// Tolerances in parts of the character's size: the mean and the largest distance of the
// pairs. A stroke traced over a template of another face runs up to a tenth of the size
// from the reference; a bend written as a straight line (the second stroke of 山) is off
// by more than a quarter at its corner.
inline constexpr double kJudgeMeanTolerance = 0.2;
inline constexpr double kJudgeWorstTolerance = 0.24;
// The largest distance allowed to a stroke whose turn is at least kJudgeRunningTurn: a sweep
// that one face draws longer than another. 水's second stroke (across, then down to the
// left) written backwards has a turn below 0.4.
inline constexpr double kJudgeWorstToleranceRunning = 0.28;
inline constexpr double kJudgeRunningTurn = 0.6;
// Direction needed (turn) of a long stroke and of a short one, and the lengths (parts of the
// size; the shorter of the written and the reference stroke) up to which a stroke counts
// as short and from which as long; in
// between the need grows with the length. Lenient: a quick hand moves the ends of a short
// stroke by a good part of its length; a stroke written backwards has a turn near -1.
inline constexpr double kJudgeTurnLong = 0.1;
inline constexpr double kJudgeTurnShort = -0.4;
inline constexpr double kJudgeShortLength = 0.06;
inline constexpr double kJudgeLongLength = 0.2;
// Cost of a fit: mean + this * (1 - turn).
inline constexpr double kJudgeTurnWeight = 0.1;
// How much costlier than the best-fitting stroke the stroke with the number may be.
inline constexpr double kJudgeTieMargin = 0.025;
// A better-fitting stroke whose turn is higher than that of the stroke with the number by
// this much wins without the margin: it runs the written way, the numbered one does not
// (the vertical of 糸 written where its left dot is due).
inline constexpr double kJudgeTurnLead = 0.15;
// A rival that fits better by its place alone (the written stroke moved onto each, the
// stroke with the number fits as well) does not win while the written stroke lies within
// kJudgeShiftSlack / (1 + strokes written right / kJudgeShiftStrokes) of the numbered
// stroke's place, and not within kJudgeOnRival of the rival's: a hand shifted, or a font
// spacing parallel strokes otherwise, puts a stroke between its place and its neighbour's.
// Parts of the size.
inline constexpr double kJudgeShiftSlack = 0.15;
inline constexpr double kJudgeShiftStrokes = 5;
inline constexpr double kJudgeOnRival = 0.05;
// A stroke written right competes at its ink only when the written stroke lies on it: the
// mean distance at most this (parts of the size). Dense characters put their next stroke
// about a tenth of the size from the one before.
inline constexpr double kJudgeRetraceMean = 0.1;

// A stroke of the character already written right: its number (0-based) and its points as
// written (picture coordinates).
struct TWrittenStroke {
    size_t stroke = 0;
    std::span<const TPointD> points;
};

// How written points compare with one reference stroke (see above).
struct TStrokeFitness {
    double mean = 0, worst = 0, turn = 0;
};

// Points resampled along a polyline.
using TJudgeSamples = std::array<TPointD, kJudgeSamples>;

// Resamples points evenly along their length (all at the first point when they have no
// length); false for no points.
bool JudgeResample(std::span<const TPointD> points, TJudgeSamples& out);
// The fitness of written samples w against reference samples r (both in the same units),
// with r run backwards when reversed.
TStrokeFitness JudgeFitness(const TJudgeSamples& w, const TJudgeSamples& r, bool reversed);

// The verdict for the stroke numbered number (1-based) of character ref, written through
// points (picture coordinates), with the character's strokes placed on the page by fit.
// done: the strokes of the character (0-based) already written and judged right; they are
// no rivals of this one. strokeFits: where each stroke lies when a face draws it a little
// apart from the character's fit (as the model shows it); empty, or a stroke past its end,
// takes fit. written: the ink of strokes written right, each a rival where it lies (a stroke
// written again: WrongOrder naming it). Distances stay parts of fit's size. NotRecognised
// for no usable points or no valid fit; TooMany for a number past the character's strokes.
TStrokeJudgement StrokeJudge(const TRefChar& ref, const TCharFit& fit, int32_t number,
                             std::span<const TPointD> points, std::span<const size_t> done = {},
                             std::span<const TCharFit> strokeFits = {},
                             std::span<const TWrittenStroke> written = {});

// Where a writer puts a character, learnt from the strokes judged right: each axis scaled
// about the character's centre and moved, by a least-squares fit of the written points to
// the reference points, held toward no change while there is little to go on and within
// limits always. A child who writes a whole character a little high or small keeps
// getting the strokes of that character right, while the neighbours of dense characters
// stay told apart.
class TWriterFit {
public:
    // The most an axis is scaled (either way) and moved (parts of the size).
    static constexpr double kScaleLimit = 0.1;
    static constexpr double kShiftLimit = 0.08;
    // Pairs of points that weigh as much as the assumption of no change.
    static constexpr double kPrior = 20;

    void Clear() { *this = TWriterFit(); }
    // Stroke k (0-based) of ref, placed by fit, written through points; strokeFit, when
    // valid, is where the stroke itself lies (see StrokeJudge).
    void Add(const TRefChar& ref, const TCharFit& fit, size_t k, std::span<const TPointD> points,
             const TCharFit& strokeFit = {});
    // fit as the writer's strokes so far place the character.
    TCharFit Adjusted(const TCharFit& fit) const;
    bool Empty() const { return n_ == 0; }

private:
    // Per axis, in parts of the size from the centre: sums of reference r, written w, r r,
    // r w over n pairs.
    double n_ = 0;
    std::array<double, 2> r_{}, w_{}, rr_{}, rw_{};
};
