#include "app/PagePictures.h"

#include "app/CharColumns.h"
#include "app/MainFrm.h"
#include "app/ModelDraw.h"
#include "app/StrokeCheck.h"
#include "app/WordPages.h"
#include "settings/PenModel.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <algorithm>

namespace {

// A copy of a list with every selection mark removed.
void CopyUnselected(const TPenList& from, TPenList& to) {
    to.Assign(from.Elements());
    to.SelectNone();
}

// The template of word as the page shows it: with the model when the model is on. The
// model is placed by the columns of that word, which the page on show keeps for its own.
void TemplatePicture(TMainFrm& frm, plat::Bitmap& pict, int32_t w, int32_t h,
                     const std::optional<QString>& word) {
    const bool model = frm.StrokeCheck != nullptr && frm.StrokeCheck->ModelOn();
    if (!model) {
        TemplateRender(pict, w, h, word, false);
        return;
    }
    struct TRowKept {
        std::vector<TCharColumn> columns = CharColumns;
        TCharRow row = CharRow;
        ~TRowKept() {
            CharColumns.swap(columns);
            CharRow = std::move(row);
        }
    } kept;
    if (TemplateRender(pict, w, h, word, true)) ModelTemplateDraw(pict);
}

} // namespace

bool PagePicturesRender(TMainFrm& frm, const std::function<bool(const plat::Bitmap&)>& sink) {
    // Replay moves the pen colour phase and stroke-order number; the page on show keeps
    // its own.
    const int32_t savedCounter = PenCounter;
    TPenImage page(nullptr);
    page.is256 = frm.PenImage->is256;
    page.InkContextSet(InkContextCurrent());
    plat::Bitmap pict{plat::PixelFormat::Rgb32};
    TPenList list;
    page.PenList = &list;
    const int32_t w = frm.PenImage->width();
    const int32_t h = frm.PenImage->height();

    bool ok = !PenLists.empty();
    const qsizetype words = std::max<qsizetype>(frm.WordList.size(), 1);
    for (qsizetype i = 0; ok && i < words; ++i) {
        const std::optional<QString> word =
            frm.WordList.isEmpty() ? std::nullopt : std::optional<QString>(frm.WordList[i]);
        TemplatePicture(frm, pict, w, h, word);
        page.BitmapLoad(pict, true);
        const size_t index = std::min<size_t>(static_cast<size_t>(i), PenLists.size() - 1);
        CopyUnselected(*PenLists[index], list);
        page.PenListPlay(true);
        ok = sink(page.Composite());
    }
    if (ok && WBPenList && WBPenList->Count() > 0) {
        // The whiteboard is as large as the window, as when it is shown.
        page.WBrdLoad(frm.width(), frm.height());
        CopyUnselected(*WBPenList, list);
        page.PenListPlay(true);
        ok = sink(page.Composite());
    }
    PenCounter = savedCounter;
    return ok;
}
