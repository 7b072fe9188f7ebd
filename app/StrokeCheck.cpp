#include "app/StrokeCheck.h"

#include "pages/CharColumns.h"
#include "app/ModelDraw.h"
#include "app/PageDocument.h"
#include "app/TemplateFit.h"
#include "platform/raster/Canvas.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "strokes/PenList.h"
#include "surface/Compose.h"
#include "surface/PenImage.h"

#include <algorithm>
#include <cmath>

namespace {

QString CharText(char32_t ch) {
    return QString::fromUcs4(&ch, 1);
}

} // namespace

TCellBox CharCellBox(const TCharTable& chars, size_t column) {
    if (column >= chars.Columns.size() || column >= chars.Row.chars.size()) return {};
    return CellBoxOf(chars.ColumnLeft(column), chars.Columns[column].XRight, chars.Row.top,
                     chars.Row.height);
}

QString VerdictText(const TStrokeJudgement& j) {
    switch (j.verdict) {
    case TStrokeVerdict::Right:
        return QStringLiteral("○ 正しい筆順");
    case TStrokeVerdict::WrongDirection:
        return QStringLiteral("✕ %1画目の向きが逆").arg(j.expected);
    case TStrokeVerdict::WrongOrder:
        return QStringLiteral("✕ %1画目を書いた（%2画目の番）").arg(j.matched).arg(j.expected);
    case TStrokeVerdict::TooMany:
        return QStringLiteral("✕ 画数が多すぎる");
    case TStrokeVerdict::NotRecognised:
        break;
    }
    return QStringLiteral("✕ %1画目と違う").arg(j.expected);
}

QString VerdictReason(const TStrokeJudgement& j) {
    switch (j.verdict) {
    case TStrokeVerdict::Right:
        return {};
    case TStrokeVerdict::WrongDirection:
        return QStringLiteral("向きが逆");
    case TStrokeVerdict::WrongOrder:
        return QStringLiteral("%1画目の番").arg(j.expected);
    case TStrokeVerdict::TooMany:
        return QStringLiteral("多すぎる");
    case TStrokeVerdict::NotRecognised:
        break;
    }
    return QStringLiteral("形が違う");
}

bool OrderCheckOn() {
    return OrderCheck && StrokeOrderRef() != nullptr;
}

bool OrderModelOn() {
    return OrderModel && StrokeOrderRef() != nullptr;
}

bool TStrokeCheck::CheckToggle() {
    if (StrokeOrderRef() == nullptr) {
        StatusSet(QStringLiteral("筆順データがありません"));
        return false;
    }
    OrderCheck = !OrderCheck;
    OrderSwitchesSave();
    return true;
}

bool TStrokeCheck::ModelToggle() {
    if (StrokeOrderRef() == nullptr) {
        StatusSet(QStringLiteral("筆順データがありません"));
        return false;
    }
    OrderModel = !OrderModel;
    OrderSwitchesSave();
    return true;
}

void TStrokeCheck::TemplateDecorate(plat::Bitmap& pict) {
    highlighted_ = false;
    if (ModelOn()) ModelTemplateDraw(pict, doc_.CharTable);
}

int32_t TStrokeCheck::NextNumber(size_t column) const {
    // Words of one character are numbered by the running counter.
    const std::vector<TCharColumn>& columns = doc_.CharTable.Columns;
    if (columns.size() <= 1) return PenCounter + 1;
    return columns[column].StrokeCount + 1;
}

void TStrokeCheck::HighlightNext() {
    TPenImage& surface = surface_;
    const TCharTable& chars = doc_.CharTable;
    if (doc_.isWhite) {
        // The whiteboard has a background of its own; the template's comes back whole.
        highlighted_ = false;
        return;
    }
    const bool want = CheckOn() && ModelOn() && !chars.Row.chars.empty();
    if (!want && !highlighted_) return;
    if (doc_.PICT.Width() != surface.BBitmap.Width() ||
        doc_.PICT.Height() != surface.BBitmap.Height())
        return;
    // The row with a margin for the numbers before the first points.
    const int32_t margin = chars.Row.height / 8 + 2;
    const plat::Rect band{0, std::max(0, chars.Row.top - margin), surface.sw,
                          std::min(surface.sh, chars.Row.top + chars.Row.height + margin)};
    if (band.IsEmpty()) return;
    plat::Canvas& background = surface.BBitmap.GetCanvas();
    background.StretchDraw(band, doc_.PICT, band);
    highlighted_ = false;
    if (want) {
        const TStrokeOrderData& data = *StrokeOrderRef();
        for (size_t i = 0; i < chars.Columns.size() && i < chars.Row.chars.size(); ++i) {
            const TRefChar ref = data.Find(chars.Row.chars[i]);
            const int32_t next = NextNumber(i);
            if (next < 1 || next > static_cast<int32_t>(ref.StrokeCount())) continue;
            ModelStrokeDraw(background, ref, CharFitOf(chars, i), static_cast<size_t>(next - 1), 1,
                            true);
            highlighted_ = true;
        }
        InkUncover(band);
    }
    surface.xy0 = {band.left, band.top};
    surface.xy1 = {band.right, band.bottom};
    surface.RefreshRect(surface.ComposeRect(true));
}

void TStrokeCheck::InkUncover(const plat::Rect& band) {
    // The stroke-order pen is a highlighter: its ink is blended over the background, which
    // would show the orange through it. Under ink the background stays the template's.
    TPenImage& surface = surface_;
    if (surface.PBitmap.Width() != surface.BBitmap.Width() ||
        surface.PBitmap.Height() != surface.BBitmap.Height())
        return;
    for (int32_t y = band.top; y < band.bottom; ++y) {
        const uint32_t* ink = surface.PBitmap.Row32(y);
        const uint32_t* plain = doc_.PICT.Row32(y);
        uint32_t* back = surface.BBitmap.Row32(y);
        for (int32_t x = band.left; x < band.right; ++x)
            if ((ink[x] & 0xFFFFFF) != surface::kNoInk) back[x] = plain[x];
    }
}

QString TStrokeCheck::CharStatus(size_t column, int32_t strokes) const {
    const char32_t ch = doc_.CharTable.Row.chars[column];
    const TRefChar ref = StrokeOrderRef()->Find(ch);
    if (ref.Empty()) return CharText(ch) + QStringLiteral("：筆順データなし");
    return QStringLiteral("%1 %2/%3").arg(CharText(ch)).arg(strokes).arg(ref.StrokeCount());
}

void TStrokeCheck::PageShown() {
    downCount_ = -1;
    written_.clear();
    HighlightNext();
    if (!CheckOn()) {
        StatusSet(QString());
    } else if (doc_.isWhite || doc_.CharTable.Row.chars.empty() || doc_.CharTable.Columns.empty()) {
        StatusSet(QStringLiteral("文字がありません"));
    } else {
        StatusSet(CharStatus(0, NextNumber(0) - 1));
    }
}

void TStrokeCheck::PenDown() {
    const TPenImage& surface = surface_;
    downCount_ = -1;
    if (surface.PenList == nullptr || surface.PenColor != FUDE_COLOR || surface.MMode != kModePen ||
        surface.PL_UP != PE_UP_ORDER)
        return;
    downCount_ = surface.PenList->Count();
}

void TStrokeCheck::PenUp() {
    const int32_t before = downCount_;
    downCount_ = -1;
    if (before < 0 || !CheckOn()) return;
    const TPenList* list = surface_.PenList;
    if (list == nullptr || list->Count() <= before ||
        list->PenE(list->Count() - 1).x != PE_UP_ORDER)
        return;
    StrokeJudgeLast();
}

void TStrokeCheck::StrokeJudgeLast() {
    TPenImage& surface = surface_;
    const TCharTable& chars = doc_.CharTable;
    if (doc_.isWhite || chars.Row.chars.empty()) {
        StatusSet(QStringLiteral("文字がありません"));
        return;
    }
    // The stroke's points: from its pen-down header to the pen-up at the end of the list.
    const std::vector<TPenE>& elements = surface.PenList->Elements();
    auto header = static_cast<int32_t>(elements.size()) - 1;
    while (header >= 0 && elements[static_cast<size_t>(header)].x != PE_DN) --header;
    std::vector<TPointD> points;
    for (size_t e = static_cast<size_t>(header + 1); e < elements.size(); ++e)
        if (PenEIsPoint(elements[e].x))
            points.push_back(
                {static_cast<double>(elements[e].x), static_cast<double>(elements[e].y)});
    if (header < 0 || points.empty()) return;
    const TPoint first{static_cast<int32_t>(points.front().x),
                       static_cast<int32_t>(points.front().y)};
    const int32_t column = chars.ColumnAt(first.x);
    if (column < 0 || static_cast<size_t>(column) >= chars.Row.chars.size()) {
        StatusSet(QStringLiteral("文字がありません"));
        return;
    }
    const auto i = static_cast<size_t>(column);
    const int32_t number = PenCounter;
    const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[i]);
    if (ref.Empty()) {
        StatusSet(CharStatus(i, number));
        return;
    }
    const TCharFit fit = CharFitOf(chars, i);
    const TCharFit writerFit = WriterFitOf(i, ref, fit);
    std::vector<size_t> done;
    if (i < written_.size())
        for (const TWritten& w : written_[i]) done.push_back(w.stroke);
    // Each stroke where the model shows it, carried along with the writer's placing.
    std::vector<TCharFit> strokeFits;
    for (size_t k = 0; k < ref.StrokeCount(); ++k)
        strokeFits.push_back(FitCarried(StrokeFitOf(ref, fit, k), fit, writerFit));
    const TStrokeJudgement j = StrokeJudge(ref, writerFit, number, points, done, strokeFits);
    const bool right = j.verdict == TStrokeVerdict::Right;
    if (right) {
        if (written_.size() <= i) written_.resize(i + 1);
        written_[i].push_back(
            {header, first.x, first.y, static_cast<size_t>(number - 1), std::move(points)});
    }
    surface.ScreenMarkAdd({{first.x, first.y}, right, number, 0, VerdictReason(j)});
    StatusSet(CharStatus(i, number) + QStringLiteral("  ") + VerdictText(j));
    HighlightNext();
}

TCharFit TStrokeCheck::WriterFitOf(size_t column, const TRefChar& ref, const TCharFit& fit) {
    if (column >= written_.size()) return fit;
    // Strokes taken back (undo, erasing) are forgotten.
    const TPenList& list = *surface_.PenList;
    std::vector<TWritten>& strokes = written_[column];
    std::erase_if(strokes, [&](const TWritten& w) {
        if (w.at + 1 >= list.Count()) return true;
        const TPenE header = list.PenE(w.at);
        const TPenE point = list.PenE(w.at + 1);
        return header.x != PE_DN || point.x != w.firstX || point.y != w.firstY;
    });
    TWriterFit writer;
    for (const TWritten& w : strokes)
        writer.Add(ref, fit, w.stroke, w.points, StrokeFitOf(ref, fit, w.stroke));
    return writer.Adjusted(fit);
}

void TStrokeCheck::StatusSet(const QString& text) {
    if (text == status_) return;
    status_ = text;
    if (StatusShow) StatusShow(status_);
}
