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
#include <limits>

namespace {

constexpr int32_t kTemplateCellHeight = 100;
constexpr double kTemplateFill = 0.9;
// The template's characters are at least this part of the page's shorter side (1 / n).
constexpr int32_t kMinCharShare = 12;
// UTF-16 units of a word laid out at most: far more characters than any page shows at
// that size, and a line of millions is never measured whole.
constexpr qsizetype kMaxLaidOut = 2048;
constexpr plat::Color kTemplateInk = 0xC0C0C0;

// The characters (code points) of text from UTF-16 unit from on.
qsizetype CharsFrom(const QString& text, qsizetype from) {
    qsizetype n = 0;
    for (qsizetype i = from; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    return n;
}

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
                    TCharTable* columns, TTemplateShown* shown) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    pict.SetSize(w, h);
    plat::Canvas& canvas = pict.GetCanvas();
    canvas.pen = {0xFFFFFF, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    canvas.brush = {0xFFFFFF, plat::BrushStyle::Solid};
    canvas.Rectangle(0, 0, w, h);

    if (shown != nullptr) *shown = {};
    if (word && !word->isEmpty()) {
        canvas.font.family = plat::ResolveFontFamily(TextFont);
        canvas.font.height = kTemplateCellHeight;
        // No page shows more than the beginning of a very long word: only that is laid out.
        qsizetype laidOutUnits = std::min(word->size(), kMaxLaidOut);
        if (laidOutUnits < word->size() && word->at(laidOutUnits).isLowSurrogate()) --laidOutUnits;
        const QString laidOut = word->left(laidOutUnits);
        plat::Size extent = canvas.TextExtent(laidOut);
        // A word without any width (only zero-width characters) leaves the page blank.
        if (extent.cx > 0 && extent.cy > 0) {
            // The advance of each beginning that ends after a whole character, and where
            // (in UTF-16 units) that character ends.
            const std::vector<int32_t> unitEnds = canvas.TextPrefixExtents(laidOut);
            std::vector<int32_t> ends;
            std::vector<qsizetype> units;
            for (qsizetype i = 0; i < laidOut.size(); ++i) {
                if (laidOut[i].isHighSurrogate() && i + 1 < laidOut.size() &&
                    laidOut[i + 1].isLowSurrogate())
                    ++i;
                ends.push_back(unitEnds[static_cast<size_t>(i)]);
                units.push_back(i + 1);
            }
            const int32_t chars = TemplateCharsShown(ends, extent.cy, w, h);
            const auto total = static_cast<int32_t>(std::min<qsizetype>(
                static_cast<qsizetype>(ends.size()) + CharsFrom(*word, laidOutUnits),
                std::numeric_limits<int32_t>::max()));
            const QString text =
                chars < total ? word->left(units[static_cast<size_t>(chars - 1)]) : *word;
            if (chars < total) extent = canvas.TextExtent(text);
            if (shown != nullptr) *shown = {chars, total};

            const double fx = w * kTemplateFill / extent.cx;
            const double fy = h * kTemplateFill / extent.cy;
            canvas.font.height = std::max(1, plat::Rnd((fx >= fy ? fy : fx) * kTemplateCellHeight));
            canvas.font.color = kTemplateInk;
            // Smooth edges: grey levels between the template grey and white.
            canvas.font.quality = plat::FontQuality::Antialiased;
            extent = canvas.TextExtent(text);
            const int32_t x = (w - extent.cx) / 2;
            const int32_t y = (h - extent.cy) / 2;
            canvas.TextOut(x, y, text);
            if (columns != nullptr) columns->Set(canvas, text, x, y);
            // The squares follow this word's own columns, also when the page is drawn for
            // another than the one on show (the PDF's pages).
            if (PracticeGuides)
                GuidesPaintUnder(pict,
                                 GuideSquares(x, CharRightEdges(canvas, text, x), y, extent.cy));
            return true;
        }
    }
    return false;
}

int32_t TemplateCharsShown(std::span<const int32_t> ends, int32_t rowHeight, int32_t w, int32_t h) {
    if (ends.empty()) return 0;
    const int32_t side = std::min(w, h);
    if (side <= 0 || rowHeight <= 0) return static_cast<int32_t>(ends.size());
    // The row drawn kTemplateFill of the page wide is rowHeight * fill * w / advance high;
    // at least side / kMinCharShare wherever the advance is at most this.
    const double widest = static_cast<double>(rowHeight) * kTemplateFill * w * kMinCharShare / side;
    const auto fits = std::upper_bound(ends.begin(), ends.end(), widest,
                                       [](double limit, int32_t end) { return limit < end; });
    return std::max<int32_t>(1, static_cast<int32_t>(fits - ends.begin()));
}

QString TemplateCutNote(const TTemplateShown& shown) {
    if (!shown.Cut()) return {};
    return QStringLiteral("長すぎる語のため初めの%1字だけ表示（全%2字）")
        .arg(shown.chars)
        .arg(shown.total);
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
    if (!::TemplateRender(doc_.PICT, surface.width(), surface.height(), word, &doc_.CharTable,
                          &templateShown_))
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
