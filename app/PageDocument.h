#pragma once
// The pages of the open lesson, apart from the window that shows them: the words, the word
// on show, whether the whiteboard is shown, the rendered template of the page on show,
// every page's stroke list and the column table of the rendered word. The main window owns
// one; the word pages, lessons, stroke-order check, page pictures and recovery journal work
// on it.

#include "pages/CharColumns.h"
#include "platform/raster/Bitmap.h"
#include "strokes/PenList.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TPageDocument {
public:
    QStringList WordList;                        // words of the open word file or lesson
    int32_t CrSt = 0;                            // index of the current word
    bool isWhite = false;                        // the whiteboard page is shown
    plat::Bitmap PICT{plat::PixelFormat::Rgb32}; // the rendered template page
    // Per-word lists (at least one while the window lives) and the whiteboard list. The
    // surface points at the list of the page on show and never owns it.
    std::vector<std::unique_ptr<TPenList>> PenLists;
    std::unique_ptr<TPenList> WBPenList;
    // The columns of the word rendered into PICT, with the strokes counted on each.
    TCharTable CharTable;

    TPageDocument();

    // Replaces every list in PenLists by n new empty lists (one when n < 1). When they
    // cannot be allocated it throws and PenLists is unchanged.
    void PenListsSet(int32_t n);
    // Frees WBPenList and every list in PenLists.
    void PenListsFree();
    // The list of word page i; the last one for an index past the lists.
    TPenList* PageList(int32_t i) const;
};
