#pragma once
// The stroke-order check and the model strokes of the word pages. With the check on,
// every stroke of the stroke-order pen is judged against the reference strokes of the
// character it was numbered for; the verdict is shown as a mark beside its start disc (on
// the screen only) and as a status text. With the model on, the reference strokes are
// drawn into the template page as the model (app/ModelDraw) under the ink; with both on,
// each character's next stroke is highlighted in the background layer, under the ink.
//
// The reference data (strokes/StrokeOrderData) is loaded on first use; without it both
// switches stay off and the status says so. The judging is strokes/StrokeJudge; where a
// character's strokes lie on the page is app/TemplateFit.

#include "app/TemplateFit.h"
#include "platform/raster/Geometry.h"
#include "strokes/StrokeJudge.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace plat {
class Bitmap;
class Canvas;
} // namespace plat
struct TCharTable;
class TPageDocument;
class TPenImage;

// The box of column i of the template whose columns are chars (app/CharColumns): the
// reference box centred in the cell of the character's column and the template's line
// height. Size 0 when there is no such column.
TCellBox CharCellBox(const TCharTable& chars, size_t column);

// The switches in force: stored on and reference data at hand.
bool OrderCheckOn();
bool OrderModelOn();

// The verdict in words, with ○ or ✕ in front.
QString VerdictText(const TStrokeJudgement& judgement);
// The reason for a cross in short, shown beside it on the page ("2画目の番", "向きが逆",
// "多すぎる", "形が違う"); empty for a right stroke.
QString VerdictReason(const TStrokeJudgement& judgement);

class TStrokeCheck {
public:
    // doc: the pages, their template and columns; surface: where the page on show is drawn.
    TStrokeCheck(TPageDocument& doc, TPenImage& surface) : doc_(doc), surface_(surface) {}

    // The commands: switch on (when there is reference data) or off, stored at once. True
    // when switched: the page on show then follows the new switch (SettingsApply).
    bool CheckToggle();
    bool ModelToggle();
    // The switches in force: stored on and reference data at hand.
    bool CheckOn() const { return OrderCheckOn(); }
    bool ModelOn() const { return OrderModelOn(); }

    // Draws the model strokes into a freshly rendered template page (model on).
    void TemplateDecorate(plat::Bitmap& pict);
    // A page was loaded, shown again or erased: the highlighted next strokes and the
    // status start over.
    void PageShown();
    // Pointer press and release on the surface (after the surface has handled them).
    void PenDown();
    void PenUp();

    // The status text for the tool strip; empty while the check is off.
    QString StatusText() const { return status_; }
    // Called whenever the status text changes.
    std::function<void(const QString&)> StatusShow;

private:
    // Judges the stroke that ends at the end of the list.
    void StrokeJudgeLast();
    // Puts the template's row back from PICT under the ink and highlights every
    // character's next stroke (check and model on), under the ink written so far.
    void HighlightNext();
    // Puts the template back under every inked pixel of band.
    void InkUncover(const plat::Rect& band);
    // The number of the next stroke of column i.
    int32_t NextNumber(size_t column) const;
    void StatusSet(const QString& text);
    // "森 5/12" for column i with strokes written.
    QString CharStatus(size_t column, int32_t strokes) const;

    // The strokes of a column judged right, which teach the writer's fit: where in the list
    // each begins (its pen-down header, to see that it is still there), its first point,
    // the reference stroke it was, and its points.
    struct TWritten {
        int32_t at = 0;
        int32_t firstX = 0, firstY = 0;
        size_t stroke = 0;
        std::vector<TPointD> points;
    };
    // The writer's fit of column i from its strokes still in the list.
    TCharFit WriterFitOf(size_t column, const TRefChar& ref, const TCharFit& fit);

    TPageDocument& doc_;
    TPenImage& surface_;
    std::vector<std::vector<TWritten>> written_; // per column
    int32_t downCount_ = -1; // list length at the press; -1: no press of the stroke-order pen
    bool highlighted_ = false;
    QString status_;
};
