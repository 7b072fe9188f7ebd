#pragma once
// The model (お手本) as a textbook draws it: each reference stroke of a character a line
// along its path on the template, an arrowhead at its end and its number at its start,
// placed by app/ModelNumbers (by its own start, off the strokes, shrunk in dense
// characters, with a leader where it cannot stand close). Every drawing of the model (the
// template, the next stroke's highlight, the playback, the pictures) goes through here, so
// a number stands in the same spot in all of them. Sizes are parts of the character's size
// on the page, so the model reads the same at every window size.

#include "app/ModelNumbers.h"
#include "strokes/StrokeFit.h"

#include <cstddef>
#include <vector>

class TRefChar;
struct TCharTable;
namespace plat {
class Bitmap;
class Canvas;
} // namespace plat

// Draws stroke k (0-based) of character ref placed by fit as the model draws it: a thin
// line along the path, an arrowhead at its end, its number at its start. part (0..1) draws
// only the first part of the path's length (the playback; no arrowhead until part is 1).
// highlighted: the next stroke's look (orange, stronger).
void ModelStrokeDraw(plat::Canvas& canvas, const TRefChar& ref, const TCharFit& fit, size_t k,
                     double part, bool highlighted);

// Where the numbers of ref's strokes stand as ModelStrokeDraw draws them, in stroke order.
std::vector<TNumberSpot> ModelNumberSpots(const TRefChar& ref, const TCharFit& fit);
// The boxes (picture coordinates) the numbers of ref's strokes cover as ModelStrokeDraw
// places them, in stroke order.
std::vector<TBoxD> ModelNumberBoxes(const TRefChar& ref, const TCharFit& fit);

// The model of every character of the template row whose columns are chars
// (app/CharColumns), fitted by app/TemplateFit, drawn into pict: every path first, then the
// numbers above them.
void ModelTemplateDraw(plat::Bitmap& pict, const TCharTable& chars);
