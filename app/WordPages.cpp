#include "app/WordPages.h"

#include "pages/CharColumns.h"
#include "app/PageDocument.h"
#include "app/WordFile.h"
#include "platform/Rnd.h"
#include "platform/raster/Canvas.h"
#include "platform/text/FontResolve.h"
#include "platform/ui/Application.h"
#include "pens/PenModel.h"
#include "pages/PracticeGuides.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/OrderNumbering.h"
#include "surface/PenImage.h"

#include <QDir>
#include <QWidget>
#include <algorithm>
#include <exception>

namespace {

constexpr int32_t kTemplateCellHeight = 100;
constexpr double kTemplateFill = 0.9;
constexpr plat::Color kTemplateInk = 0xC0C0C0;

} // namespace

void UndoSeed(const TPenList& list) {
    UdoReset();
    UdoSaveBlank(list);
    UdoSave(list);
}

void TWordPages::SurfaceListSet(TPenList* list) {
    surface_.PenList = list;
}

QString WordFileReport(const TWordFileRead& read, const QString& fileName, int64_t maxWords) {
    QString text;
    switch (read.status) {
    case TWordFileStatus::Ok:
        if (read.replaced == 0) return {};
        text = QStringLiteral("UTF-8 として読めない部分が %1 か所あったため、「\uFFFD」に置き換えて"
                              "開きました。")
                   .arg(read.replaced);
        break;
    case TWordFileStatus::Unreadable:
        text = QStringLiteral("ファイルを開けませんでした。");
        break;
    case TWordFileStatus::TooLarge:
        text = QStringLiteral("大きすぎるため単語ファイルとして開けません。");
        break;
    case TWordFileStatus::Empty:
        text = QStringLiteral("ファイルが空です。単語がありません。");
        break;
    case TWordFileStatus::NotText:
        text = QStringLiteral("テキストファイルではないため、単語ファイルとして開けません。");
        break;
    case TWordFileStatus::TooManyWords:
        text = QStringLiteral("単語が多すぎるため開けません（%1 語まで）。").arg(maxWords);
        break;
    }
    return text + QStringLiteral("\n") + QDir::toNativeSeparators(fileName);
}

void TWordPages::WordListLoad(const QString& fileName) {
    const auto report = [this](const QString& text) {
        if (MessageShow && !text.isEmpty()) MessageShow(text);
    };
    // Whatever goes wrong is reported and leaves the pages as they were.
    try {
        const TWordFileRead read = WordFileRead(fileName, kMaxWords, kMaxWordFileBytes);
        // A file without a word changes nothing either: clearing the word list would leave
        // the strokes of the other word pages out of reach.
        if (read.status != TWordFileStatus::Ok || read.words.isEmpty()) {
            report(WordFileReport(read, fileName, kMaxWords));
            return;
        }
        // The lists for the new words come first: when they cannot be had, the open pages
        // and their strokes stay as they are. The surface never points at a freed list.
        doc_.PenListsSet(static_cast<int32_t>(read.words.size()));
        SurfaceListSet(doc_.PenLists[0].get());
        doc_.WordList = read.words;
        FileName = fileName;
        doc_.CrSt = 0;
        WordDisp(doc_.WordList[0]);
        surface_.BitmapDisp();
        UndoSeed(*doc_.PenLists[0]);
        report(WordFileReport(read, fileName, kMaxWords));
    } catch (const std::exception&) {
        // e.g. no memory for the lists of a huge file: the pages are as they were
        report(QStringLiteral("メモリが足りないため単語ファイルを開けませんでした。\n") +
               QDir::toNativeSeparators(fileName));
    }
}

bool TemplateRender(plat::Bitmap& pict, int32_t w, int32_t h, const std::optional<QString>& word,
                    TCharTable* columns) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    pict.SetSize(w, h);
    plat::Canvas& canvas = pict.GetCanvas();
    canvas.pen = {0xFFFFFF, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.Rectangle(0, 0, w, h);

    if (word && !word->isEmpty()) {
        canvas.font.family = plat::ResolveFontFamily(TextFont);
        canvas.font.height = kTemplateCellHeight;
        plat::Size extent = canvas.TextExtent(*word);
        // A word without any width (only zero-width characters) leaves the page blank.
        if (extent.cx > 0 && extent.cy > 0) {
            const double fx = w * kTemplateFill / extent.cx;
            const double fy = h * kTemplateFill / extent.cy;
            canvas.font.height = std::max(1, plat::Rnd((fx >= fy ? fy : fx) * kTemplateCellHeight));
            canvas.font.color = kTemplateInk;
            // Smooth edges: grey levels between the template grey and white.
            canvas.font.quality = plat::FontQuality::Antialiased;
            extent = canvas.TextExtent(*word);
            const int32_t x = (w - extent.cx) / 2;
            const int32_t y = (h - extent.cy) / 2;
            canvas.TextOut(x, y, *word);
            if (columns != nullptr) columns->Set(canvas, *word, x, y);
            // The squares follow this word's own columns, also when the page is drawn for
            // another than the one on show (the PDF's pages).
            if (PracticeGuides)
                GuidesPaintUnder(pict,
                                 GuideSquares(x, CharRightEdges(canvas, *word, x), y, extent.cy));
            return true;
        }
    }
    return false;
}

void TWordPages::WordDisp(const std::optional<QString>& word) {
    TPenImage& surface = surface_;
    TemplateRender(word);
    wordOnShow_ = word.has_value();
    surface.sw = doc_.PICT.Width();
    surface.sh = doc_.PICT.Height();
    surface.BitmapLoad(doc_.PICT, true);
    if (surface.PenList) UndoSeed(*surface.PenList);
    PageShownNotify();
}

void TWordPages::TemplateRender(const std::optional<QString>& word) {
    shownWord_ = word;
    const TPenImage& surface = surface_;
    if (!::TemplateRender(doc_.PICT, surface.width(), surface.height(), word, &doc_.CharTable))
        doc_.CharTable.RowClear();
    if (TemplateDecorate) TemplateDecorate(doc_.PICT);
}

void TWordPages::TemplateRefresh() {
    TPenImage& surface = surface_;
    if (doc_.isWhite) return;
    std::vector<TCharColumn>& columns = doc_.CharTable.Columns;
    const int32_t counts = static_cast<int32_t>(columns.size());
    std::vector<int32_t> strokes;
    for (const TCharColumn& column : columns) strokes.push_back(column.StrokeCount);
    TemplateRender(shownWord_);
    // Rendering sets the columns afresh; the strokes already counted stay counted.
    if (static_cast<int32_t>(columns.size()) == counts)
        for (size_t i = 0; i < strokes.size(); ++i) columns[i].StrokeCount = strokes[i];
    if (doc_.PICT.Width() != surface.BBitmap.Width() ||
        doc_.PICT.Height() != surface.BBitmap.Height())
        return;
    surface.BBitmap.GetCanvas().Draw(0, 0, doc_.PICT);
    surface.ComposeAll();
    PageShownNotify();
    surface.BitmapDisp();
}

void TWordPages::ToPICT() {
    if (doc_.WordList.isEmpty())
        WordDisp(std::nullopt);
    else
        WordDisp(doc_.WordList[doc_.CrSt]);
    TPenList* list = doc_.PageList(doc_.CrSt);
    SurfaceListSet(list);
    surface_.PenListPlay(true);
    UndoSeed(*list);
    doc_.isWhite = false;
    PageShownNotify();
}

void TWordPages::LessonShow(const QStringList& words, int32_t current) {
    doc_.WordList = words;
    FileName.clear();
    doc_.CrSt = words.isEmpty() ? 0 : std::clamp<int32_t>(current, 0, words.size() - 1);
    ToPICT();
}

void TWordPages::ToWhiteBoard() {
    TPenImage& surface = surface_;
    surface.WBrdLoad(window_.width(), window_.height());
    SurfaceListSet(doc_.WBPenList.get());
    surface.PenListPlay(true);
    if (surface.PenColor == FUDE_COLOR) {
        // The stroke-order pen does not go onto the whiteboard.
        CrPen = PenPresets[0];
        if (StrokeOrderPenLeave) StrokeOrderPenLeave();
    }
    UndoSeed(*doc_.WBPenList);
    doc_.isWhite = true;
    wordOnShow_ = false;
    PageShownNotify();
}

void TWordPages::PageErase() {
    TPenImage& surface = surface_;
    surface.BitmapErase(false);
    surface.BitmapDispAll();
    if (surface.PenList) surface.PenList->Clear();
    doc_.CharTable.CountClear();
    PageShownNotify();
}

void TWordPages::CharCountsFollow() {
    const TPenList* list = surface_.PenList;
    // The whiteboard's strokes are not the word page's: its columns stay as they were.
    if (!OrderNumberContinue || doc_.isWhite || list == nullptr) return;
    doc_.CharTable.CountsSet(surface::StrokeOrderStarts(list->Elements()));
}

std::optional<int32_t> TWordPages::WordOnShow() const {
    if (!wordOnShow_) return std::nullopt;
    return doc_.CrSt;
}

void TWordPages::PageStrokesChanged() {
    PageShownNotify();
}

void TWordPages::MSDown(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y) {
    // Only a press in pen mode can start a numbered stroke: the eraser and lasso keep the
    // stroke-order pen's colour, but their presses must not use up a character's number,
    // and neither does a shape that gets no number disc.
    // The columns are page pixels; the page may be shown scaled after a resize.
    TPenImage& surface = surface_;
    if (surface.PenColor != FUDE_COLOR || surface.MMode != kModePen) return;
    const bool left = button == plat::MouseButton::Left;
    if (left && !surface.PressNumbered(shift)) return;
    const int32_t column = surface.ScreenToPicture(x, y).x;
    if (OrderNumberContinue) {
        // The right button erases: no stroke-order stroke. A left press counts on from the
        // strokes the page holds now, and its stroke is one of them from here on.
        if (!left) return;
        CharCountsFollow();
    }
    surface.PenOrderAdd(doc_.CharTable.CountGet(column));
}

void TWordPages::CurrentWordShow() {
    WordDisp(doc_.WordList[doc_.CrSt]);
    TPenList* list = doc_.PageList(doc_.CrSt);
    SurfaceListSet(list);
    surface_.PenListPlay(true);
    UndoSeed(*list);
    PageShownNotify();
}

void TWordPages::ActImgFExecute() {
    const int32_t count = static_cast<int32_t>(doc_.WordList.size());
    if (count == 0) return;
    if (++doc_.CrSt >= count) doc_.CrSt = 0;
    CurrentWordShow();
}

void TWordPages::ActImgBExecute() {
    const int32_t count = static_cast<int32_t>(doc_.WordList.size());
    if (count == 0) return;
    if (--doc_.CrSt < 0) doc_.CrSt = count - 1;
    CurrentWordShow();
}

void TWordPages::ActWBrdExecute() {
    // Input that arrives while the page is rebuilt must not reach the old page.
    window_.setEnabled(false);
    plat::ProcessMessages();
    if (doc_.isWhite)
        ToPICT();
    else
        ToWhiteBoard();
    window_.setEnabled(true);
}

void TWordPages::ActFileOpenExecute() {
    if (!WordFileChoose) return;
    if (const std::optional<QString> file = WordFileChoose()) WordListLoad(*file);
}

void TWordPages::ActFileCloseExecute() {
    WordDisp(std::nullopt);
    surface_.BitmapDisp();
}
