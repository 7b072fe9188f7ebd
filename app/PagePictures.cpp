#include "app/PagePictures.h"

#include "pages/CharColumns.h"
#include "app/ModelDraw.h"
#include "app/PageDocument.h"
#include "app/StrokeCheck.h"
#include "app/WordPages.h"
#include "pens/PenModel.h"
#include "strokes/PenList.h"
#include "pages/Whiteboard.h"
#include "surface/InkEngine.h"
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
    // A bare engine, no widget: it counts the pen colour phase and stroke-order numbers in
    // a counter of its own, so the page on show keeps its own.
    TInkEngine page;
    page.is256 = look.is256;
    page.InkContextSet(InkContextCurrent());
    plat::Bitmap background{plat::PixelFormat::Rgb32};
    TPenList list;
    page.PenList = &list;
    // A page as the surface loads it: the background over white, the ink layers empty,
    // then the list replayed and composed.
    auto render = [&](const plat::Bitmap& pict) {
        page.BitmapSet(pict.Width(), pict.Height());
        plat::Canvas& canvas = page.BBitmap.GetCanvas();
        canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
        canvas.FillRect({0, 0, page.sw, page.sh});
        canvas.Draw(0, 0, pict);
        page.ClearLayers();
        page.PenListReplay();
        return sink(page.Composite());
    };

    bool ok = !doc.PenLists.empty();
    const qsizetype words = std::max<qsizetype>(doc.WordList.size(), 1);
    for (qsizetype i = 0; ok && i < words; ++i) {
        const std::optional<QString> word =
            doc.WordList.isEmpty() ? std::nullopt : std::optional<QString>(doc.WordList[i]);
        TemplatePicture(background, look.width, look.height, word);
        CopyUnselected(*doc.PageList(static_cast<int32_t>(i)), list);
        ok = render(background);
    }
    if (ok && doc.WBPenList && doc.WBPenList->Count() > 0) {
        // The whiteboard is as large as the window, as when it is shown.
        background.SetSize(look.boardWidth, look.boardHeight);
        BoardPaint(background, look.boardWidth, look.boardHeight);
        CopyUnselected(*doc.WBPenList, list);
        ok = render(background);
    }
    return ok;
}
