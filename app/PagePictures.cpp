#include "app/PagePictures.h"

#include "app/CharColumns.h"
#include "app/ModelDraw.h"
#include "app/PageDocument.h"
#include "app/StrokeCheck.h"
#include "app/WordPages.h"
#include "settings/PenModel.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <QWidget>
#include <algorithm>

namespace {

// A copy of a list with every selection mark removed.
void CopyUnselected(const TPenList& from, TPenList& to) {
    to.Assign(from.Elements());
    to.SelectNone();
}

// The template of word as the page shows it: with the model when the model is on, placed
// by the columns of that word. The page on show keeps its own columns.
void TemplatePicture(plat::Bitmap& pict, int32_t w, int32_t h, const std::optional<QString>& word) {
    if (!OrderModelOn()) {
        TemplateRender(pict, w, h, word, nullptr);
        return;
    }
    TCharTable columns;
    if (TemplateRender(pict, w, h, word, &columns)) ModelTemplateDraw(pict, columns);
}

} // namespace

TPageLook PageLookOf(const TPenImage& surface, const QWidget& window) {
    return {surface.width(), surface.height(), window.width(), window.height(), surface.is256};
}

bool PagePicturesRender(const TPageDocument& doc, const TPageLook& look,
                        const std::function<bool(const plat::Bitmap&)>& sink) {
    // Replay moves the pen colour phase and stroke-order number; the page on show keeps
    // its own.
    const int32_t savedCounter = PenCounter;
    TPenImage page(nullptr);
    page.is256 = look.is256;
    plat::Bitmap pict{plat::PixelFormat::Rgb32};
    TPenList list;
    page.PenList = &list;

    bool ok = !doc.PenLists.empty();
    const qsizetype words = std::max<qsizetype>(doc.WordList.size(), 1);
    for (qsizetype i = 0; ok && i < words; ++i) {
        const std::optional<QString> word =
            doc.WordList.isEmpty() ? std::nullopt : std::optional<QString>(doc.WordList[i]);
        TemplatePicture(pict, look.width, look.height, word);
        page.BitmapLoad(pict, true);
        CopyUnselected(*doc.PageList(static_cast<int32_t>(i)), list);
        page.PenListPlay(true);
        ok = sink(page.Composite());
    }
    if (ok && doc.WBPenList && doc.WBPenList->Count() > 0) {
        // The whiteboard is as large as the window, as when it is shown.
        page.WBrdLoad(look.boardWidth, look.boardHeight);
        CopyUnselected(*doc.WBPenList, list);
        page.PenListPlay(true);
        ok = sink(page.Composite());
    }
    PenCounter = savedCounter;
    return ok;
}
