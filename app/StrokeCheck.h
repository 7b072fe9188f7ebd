#pragma once
// The stroke-order check and the model strokes of the word pages. With the check on,
// every stroke of the stroke-order pen is judged against the stroke its character has due:
// the lowest-numbered stroke not yet written right (a stroke judged wrong leaves it due).
// The verdict is shown as a mark beside the written stroke (on the screen only) and in the
// status text with the character's tally. With the model on, the reference strokes are
// drawn into the template page as the model (app/ModelDraw) under the ink; with both on,
// each character's due stroke is highlighted in the background layer, under the ink.
//
// The verdicts follow from the page's stroke list alone: its stroke-order strokes judged in
// the order written. A pen-up judges the new stroke; a list changed otherwise (undo, redo,
// strokes moved, another page) is judged again from its start, so strokes taken back are
// forgotten and a page shown again has the same strokes due as when it was left.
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
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {
class Bitmap;
class Canvas;
} // namespace plat
struct TCharTable;
class TPageDocument;
class TPenList;
struct TPenE;
class TPenImage;

// The box of column i of the template whose columns are chars (app/CharColumns): the
// reference box centred in the cell of the character's column and the template's line
// height. Size 0 when there is no such column.
TCellBox CharCellBox(const TCharTable& chars, size_t column);

// The switches in force: stored on and reference data at hand.
bool OrderCheckOn();
bool OrderModelOn();

// A character's tally on the page: "右 5画: ○3 ✕2 (1, 2画目)": its strokes, how many were
// judged right and wrong, and the numbers that were due at the crosses (each once, in
// order, at most four, then "…"; a stroke past the character's strokes is counted, not
// named). crossed: the number due at each cross.
QString CharTallyText(char32_t ch, size_t strokes, int32_t right, std::span<const int32_t> crossed);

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
    // One character's strokes judged so far.
    struct TCharJudged {
        TWriterFit writer; // learnt from the strokes judged right
        // The points of the strokes judged right: entry k is stroke k, so the stroke due is
        // number right.size() + 1.
        std::vector<std::vector<TPointD>> right;
        std::vector<int32_t> crossed; // the number due at each cross
    };
    // A stroke judged (or seen without a verdict: off the characters, no reference data).
    struct TSeen {
        int32_t end = 0;     // its pen-up's place in the list
        int32_t column = -1; // -1: on no character
        bool judged = false;
        TStrokeJudgement judgement;
        plat::Point first;
        std::vector<plat::Point> path;
    };

    // Judges the list's completed stroke-order strokes not judged yet; all of them again when
    // the list changed other than by growing (or fromStart). The last stroke walked.
    std::optional<TSeen> Follow(bool fromStart);
    // Judges the stroke of the list from header to its pen-up at end.
    TSeen StrokeJudgeAt(const std::vector<TPenE>& elements, size_t header, size_t end);
    // Forgets every verdict.
    void Reset();
    // Puts the template's row back from PICT under the ink and highlights every
    // character's due stroke (check and model on), under the ink written so far.
    void HighlightNext();
    // Puts the template back under every inked pixel of band.
    void InkUncover(const plat::Rect& band);
    // The number of the stroke due in column i (past its strokes when all are written right).
    int32_t DueNumber(size_t column) const;
    void StatusSet(const QString& text);
    // The tally of column i ("森 12画: ○4 ✕1 (3画目)"), or that it has no reference data.
    QString CharStatus(size_t column) const;
    // What the status says after the tally while no verdict is new: the stroke due.
    QString DueText(size_t column) const;

    TPageDocument& doc_;
    TPenImage& surface_;
    std::vector<TCharJudged> judged_; // per column
    const TPenList* list_ = nullptr;  // the list judged
    uint64_t rewrite_ = 0;            // its RewriteRevision then
    size_t scanFrom_ = 0;             // the first element not walked yet
    int32_t lastColumn_ = -1;         // the column of the last stroke judged
    // The character the status is about: its column and the row it is in.
    size_t statusColumn_ = 0;
    std::u32string statusRow_;
    int32_t downCount_ = -1; // list length at the press; -1: no press of the stroke-order pen
    bool highlighted_ = false;
    QString status_;
};
