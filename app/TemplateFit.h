#pragma once
// Where the template on show draws each character, for the model, the check and the
// model's playback: the extent of the glyph's strokes as the template's face draws them,
// and the reference strokes of the character fitted onto it.
//
// Reference strokes are centre lines, while the glyph's ink has a width: the extent the
// strokes are fitted to is the ink's extent inset by half the face's stroke thickness, so
// that the centre lines land on the middle of the ink. Marks of a face that are not
// strokes (the small stroke numbers of KanjiStrokeOrders) are left out: thin ink in small
// separate pieces.

#include "strokes/StrokeFit.h"

#include <QString>
#include <cstdint>
#include <vector>

// A glyph's ink measured from its mask (cell coordinates: the glyph's cell at (0, 0)).
struct TGlyphInk {
    TBoxD ink;           // the extent of the ink kept (the strokes' outer edges)
    TBoxD centre;        // ink inset by half the stroke thickness on each axis
    double across = 0;   // the strokes' thickness measured across rows (vertical strokes)
    double down = 0;     // measured down columns (horizontal strokes)
    int32_t dropped = 0; // pieces left out as marks that are no strokes
};

// The ink of ch drawn alone in family at cellHeight (as Canvas::TextOut draws it). Kept per
// family, cell height and character. Empty boxes when the glyph has no ink.
TGlyphInk GlyphInkOf(const QString& family, int32_t cellHeight, char32_t ch);
// The same measured every time (what the kept answers are checked against).
TGlyphInk GlyphInkMeasure(const QString& family, int32_t cellHeight, char32_t ch);

class TRefChar;
struct TCharTable;

// The fit of ref onto the glyph of ch drawn alone in family at cellHeight (cell
// coordinates): its extent onto the glyph's centre extent, then moved and scaled a little
// so that its centre lines run along the middle of the ink. Kept per face, character and
// data. Invalid when there are no strokes or no ink.
TCharFit GlyphFitOf(const QString& family, int32_t cellHeight, char32_t ch, const TRefChar& ref);

// Where the template draws stroke k of ref placed by fit: when fit is a fit GlyphFitOf
// found (or CharFitOf, which moves it onto the page), that fit moved and scaled a little
// more so that the stroke runs along the middle of its own ink (a face draws some strokes a
// little elsewhere than the reference does); otherwise fit itself. The model draws its
// lines so; the check judges against the character's fit.
TCharFit StrokeFitOf(const TRefChar& ref, const TCharFit& fit, size_t k);

// The template's ink of the character a fit GlyphFitOf found (or CharFitOf moved onto the
// page), in page pixels: pixel (x, y) of ink is centred on (ox + x, oy + y); 1 wherever the
// glyph has any ink, its smooth edges and marks that are no strokes included. Empty for
// any other fit.
struct TTemplateInk {
    int32_t width = 0, height = 0;
    double ox = 0, oy = 0;
    std::vector<uint8_t> ink;
    bool Empty() const { return ink.empty(); }
};
TTemplateInk TemplateInkOf(const TRefChar& ref, const TCharFit& fit);

// Where the template's ink of stroke k goes on beyond the end of the stroke as StrokeFitOf
// places it (a sweep's tail the reference's centre line stops short of), following the way
// the stroke ends in as the tail curves: points a few pixels apart, as moves from the end;
// nothing for a fit GlyphFitOf did not find or an end that lies on no ink.
std::vector<TPointD> StrokeTailOf(const TRefChar& ref, const TCharFit& fit, size_t k);

// The extent (picture coordinates) of the strokes of the glyph of column i of the template
// whose columns are chars: the centre extent of its ink (see above). Empty when there is no
// such column or the glyph has no ink.
TBoxD CharInkExtent(const TCharTable& chars, size_t column);
// Where that template draws the character of column i: the reference strokes of that
// character fitted to CharInkExtent (each axis on its own), refined as GlyphFitOf does.
// Invalid fit when there is no such column, no data for the character or no ink.
TCharFit CharFitOf(const TCharTable& chars, size_t column);
