/*
 * Follows strokes written with the stroke-order pen on a page's character row and judges each
 * against the reference stroke due in its column. Verdicts, right strokes and crossed stroke
 * numbers are kept per column in judged_. PenDown notes the pen list's count when the stroke-order
 * pen is active. PenUp then calls Follow, which scans the list onward from scanFrom_ and calls
 * StrokeJudgeAt for each finished stroke. Results reach the user through StatusSet, screen marks
 * and HighlightNext, which paints each character's next due stroke onto the background. PageShown
 * starts over and judges the whole list again.
 */
#include "app/StrokeCheck.h"

#include "app/ModelDraw.h"
#include "app/PageDocument.h"
#include "app/TemplateFit.h"
#include "pages/CharColumns.h"
#include "pens/PenModel.h"
#include "platform/raster/Canvas.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "strokes/PenList.h"
#include "surface/Compose.h"
#include "surface/OrderNumbering.h"
#include "surface/PenImage.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

QString CharText(char32_t ch) {
    return QString::fromUcs4(&ch, 1);
}

} // namespace

// Returns an empty box when the column is past either the column list or the row's characters, so
// callers can pass any index.
TCellBox CharCellBox(const TCharTable& chars, size_t column) {
    if (column >= chars.Columns.size() || column >= chars.Row.chars.size()) return {};
    return CellBoxOf(chars.ColumnLeft(column), chars.Columns[column].XRight, chars.Row.top,
                     chars.Row.height);
}

// Example: with 5 strokes, 2 right and crossed {3,3,7,1,2,4,5}, this gives "字 5画: ○2 ✕7". The 7 is
// dropped as out of range and the repeated 3 is merged, leaving {1,2,3,4,5}. That yields " (1, 2,
// 3, 4…画目)". The ✕ count still includes duplicates and out-of-range entries.
QString CharTallyText(char32_t ch, size_t strokes, int32_t right,
                      std::span<const int32_t> crossed) {
    QString text = QStringLiteral("%1 %2画: ○%3 ✕%4")
                       .arg(CharText(ch))
                       .arg(strokes)
                       .arg(right)
                       .arg(crossed.size());
    std::vector<int32_t> numbers;
    for (const int32_t n : crossed)
        if (n >= 1 && static_cast<size_t>(n) <= strokes) numbers.push_back(n);
    std::ranges::sort(numbers);
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.empty()) return text;
    // Four numbers say where the class stumbles; more would crowd the tool strip.
    constexpr size_t kNamed = 4;
    QStringList named;
    for (size_t i = 0; i < numbers.size() && i < kNamed; ++i) named << QString::number(numbers[i]);
    return text + QStringLiteral(" (%1%2画目)")
                      .arg(named.join(QStringLiteral(", ")))
                      .arg(numbers.size() > kNamed ? QStringLiteral("…") : QString());
}

// Full text for the status line; NotRecognised falls out of the switch to the shared fallback
// naming the expected stroke.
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

// Short reason carried by a screen mark; empty for a right stroke.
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

// A switch counts as on only while stroke-order data is loaded; the stored flag itself is left
// alone.
bool OrderCheckOn() {
    return OrderCheck && StrokeOrderRef() != nullptr;
}

bool OrderModelOn() {
    return OrderModel && StrokeOrderRef() != nullptr;
}

// Without data, it shows a status message and returns false with the switch unchanged; otherwise
// it flips and saves the switch.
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

// The template is freshly drawn, so it carries no next-stroke highlight.
void TStrokeCheck::TemplateDecorate(plat::Bitmap& pict) {
    highlighted_ = false;
    if (ModelOn()) ModelTemplateDraw(pict, doc_.CharTable);
}

// The due stroke is one past the count of right strokes; a column not yet judged is due stroke 1.
int32_t TStrokeCheck::DueNumber(size_t column) const {
    if (column >= judged_.size()) return 1;
    return static_cast<int32_t>(judged_[column].right.size()) + 1;
}

void TStrokeCheck::HighlightNext() {
    TPenImage& surface = surface_;
    const TCharTable& chars = doc_.CharTable;
    // On the whiteboard there is no character template to highlight.
    if (doc_.isWhite) {
        // The whiteboard has a background of its own; the template's comes back whole.
        highlighted_ = false;
        return;
    }
    const bool want = CheckOn() && ModelOn() && !chars.Row.chars.empty();
    // Nothing wanted and nothing drawn earlier to remove: no repaint.
    if (!want && !highlighted_) return;
    // The band is copied pixel for pixel from the template, so both bitmaps must share a size.
    if (doc_.PICT.Width() != surface.BBitmap.Width() ||
        doc_.PICT.Height() != surface.BBitmap.Height())
        return;
    // The row with a margin for the numbers before the first points.
    const int32_t margin = chars.Row.height / 8 + 2;
    const plat::Rect band{0, std::max(0, chars.Row.top - margin), surface.sw,
                          std::min(surface.sh, chars.Row.top + chars.Row.height + margin)};
    if (band.IsEmpty()) return;
    plat::Canvas& background = surface.BBitmap.GetCanvas();
    // Restores the band from the template, erasing any earlier highlight before the new one is
    // drawn.
    background.StretchDraw(band, doc_.PICT, band);
    highlighted_ = false;
    if (want) {
        const TStrokeOrderData& data = *StrokeOrderRef();
        for (size_t i = 0; i < chars.Columns.size() && i < chars.Row.chars.size(); ++i) {
            const TRefChar ref = data.Find(chars.Row.chars[i]);
            const int32_t next = DueNumber(i);
            // Skips characters already finished (next past the count) and characters without data,
            // whose stroke count admits no next.
            if (next < 1 || next > static_cast<int32_t>(ref.StrokeCount())) continue;
            ModelStrokeDraw(background, ref, CharFitOf(chars, i), static_cast<size_t>(next - 1), 1,
                            true);
            highlighted_ = true;
        }
        // Done after drawing, so the highlight never shows through ink.
        InkUncover(band);
    }
    // Marks the band as the area to compose and refresh.
    surface.xy0 = {band.left, band.top};
    surface.xy1 = {band.right, band.bottom};
    surface.RefreshRect(surface.ComposeRect(true));
}

void TStrokeCheck::InkUncover(const plat::Rect& band) {
    // The stroke-order pen is a highlighter: its ink is blended over the background, which
    // would show the orange through it. Under ink the background stays the template's.
    TPenImage& surface = surface_;
    // Ink and background must match in size for rows to be read at the same x.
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

// Expects stroke-order data and a column within the row; an unjudged column reads as no right
// strokes and no crosses.
QString TStrokeCheck::CharStatus(size_t column) const {
    const char32_t ch = doc_.CharTable.Row.chars[column];
    const TRefChar ref = StrokeOrderRef()->Find(ch);
    if (ref.Empty()) return CharText(ch) + QStringLiteral("：筆順データなし");
    const TCharJudged none;
    const TCharJudged& c = column < judged_.size() ? judged_[column] : none;
    return CharTallyText(ch, ref.StrokeCount(), static_cast<int32_t>(c.right.size()), c.crossed);
}

QString TStrokeCheck::DueText(size_t column) const {
    const TRefChar ref = StrokeOrderRef()->Find(doc_.CharTable.Row.chars[column]);
    if (ref.Empty()) return {};
    const int32_t due = DueNumber(column);
    // Past the last stroke: the character is finished.
    if (due > static_cast<int32_t>(ref.StrokeCount())) return QStringLiteral("  書き終わり");
    return QStringLiteral("  次は%1画目").arg(due);
}

// Forgets every verdict and the scan position, so the next Follow judges the list from its start.
void TStrokeCheck::Reset() {
    judged_.clear();
    list_ = nullptr;
    rewrite_ = 0;
    scanFrom_ = 0;
    lastColumn_ = -1;
}

void TStrokeCheck::PageShown() {
    // Cancels any pending PenDown so a half-tracked stroke is not judged against the new page.
    downCount_ = -1;
    Reset();
    const bool chars =
        !doc_.isWhite && !doc_.CharTable.Row.chars.empty() && !doc_.CharTable.Columns.empty();
    // Judging from the start also sets lastColumn_ to the character of the last judged stroke.
    if (CheckOn() && chars) Follow(true);
    HighlightNext();
    if (!CheckOn()) {
        StatusSet(QString());
    } else if (!chars) {
        StatusSet(QStringLiteral("文字がありません"));
    } else {
        // The character of the last stroke on the page; with none (all taken back), the one
        // the status was about, while the row is the same.
        size_t column = 0;
        if (lastColumn_ >= 0)
            column = static_cast<size_t>(lastColumn_);
        else if (statusRow_ == doc_.CharTable.Row.chars && statusColumn_ < statusRow_.size())
            column = statusColumn_;
        StatusSet(CharStatus(column) + DueText(column));
        statusColumn_ = column;
        statusRow_ = doc_.CharTable.Row.chars;
    }
}

void TStrokeCheck::PenDown() {
    const TPenImage& surface = surface_;
    downCount_ = -1;
    // Only the stroke-order pen's strokes are tracked: the colour, pen mode and up-marker must all
    // match.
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
    // Judges only when the list grew since PenDown and its last element ends a stroke-order
    // stroke.
    if (list == nullptr || list->Count() <= before ||
        list->PenE(list->Count() - 1).x != PE_UP_ORDER)
        return;
    const TCharTable& chars = doc_.CharTable;
    if (doc_.isWhite || chars.Row.chars.empty()) {
        StatusSet(QStringLiteral("文字がありません"));
        return;
    }
    const std::optional<TSeen> seen = Follow(false);
    // Only the stroke just ended gets a mark.
    if (!seen || seen->end != list->Count() - 1) return;
    if (seen->column < 0) {
        StatusSet(QStringLiteral("文字がありません"));
        return;
    }
    const auto i = static_cast<size_t>(seen->column);
    // The stroke fell in a column whose character has no data; only the tally is shown.
    if (!seen->judged) {
        StatusSet(CharStatus(i));
        return;
    }
    statusColumn_ = i;
    statusRow_ = chars.Row.chars;
    const TStrokeJudgement& j = seen->judgement;
    const bool right = j.verdict == TStrokeVerdict::Right;
    // The mark carries the start point, rightness, expected number, reason and the whole path.
    surface_.ScreenMarkAdd({seen->first, right, j.expected, VerdictReason(j), seen->path});
    StatusSet(CharStatus(i) + QStringLiteral("  ") + VerdictText(j));
    HighlightNext();
}

std::optional<TStrokeCheck::TSeen> TStrokeCheck::Follow(bool fromStart) {
    const TPenList* list = surface_.PenList;
    if (list == nullptr) {
        Reset();
        return std::nullopt;
    }
    const std::vector<TPenE>& elements = list->Elements();
    // A list that only grew since keeps its verdicts; any other change judges it again.
    if (fromStart || list != list_ || list->RewriteRevision() != rewrite_ ||
        elements.size() < scanFrom_) {
        Reset();
        list_ = list;
        rewrite_ = list->RewriteRevision();
    }
    // Keeps one entry per character of the current row; entries for surviving columns keep their
    // verdicts.
    judged_.resize(doc_.CharTable.Row.chars.size());
    std::optional<TSeen> last;
    size_t i = scanFrom_;
    while (i < elements.size()) {
        // Skips every element that is not the header of a stroke-order stroke.
        if (elements[i].x != PE_DN || !surface::StrokeOrderStroke(elements, i)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < elements.size() && PenEIsPoint(elements[end].x)) ++end;
        // The stroke is unfinished: scanFrom_ stays at its header, so the next call revisits it.
        if (end == elements.size()) break; // still being written
        if (elements[end].x == PE_UP_ORDER) {
            last = StrokeJudgeAt(elements, i, end);
            i = end + 1;
        } else {
            // A stroke ended by anything but the order up-marker is not judged; scanning resumes
            // at that element.
            i = end; // cut short: the next stroke's header
        }
    }
    scanFrom_ = i;
    return last;
}

TStrokeCheck::TSeen TStrokeCheck::StrokeJudgeAt(const std::vector<TPenE>& elements, size_t header,
                                                size_t end) {
    TSeen seen;
    seen.end = static_cast<int32_t>(end);
    const TCharTable& chars = doc_.CharTable;
    std::vector<TPointD> points;
    for (size_t e = header + 1; e < end; ++e) {
        points.push_back({static_cast<double>(elements[e].x), static_cast<double>(elements[e].y)});
        seen.path.push_back({elements[e].x, elements[e].y});
    }
    // A header with no points gives an unjudged result with no column.
    if (points.empty()) return seen;
    seen.first = seen.path.front();
    // The character is chosen by the x of the stroke's first point.
    const int32_t column = chars.ColumnAt(seen.first.x);
    if (column < 0 || static_cast<size_t>(column) >= chars.Row.chars.size()) return seen;
    seen.column = column;
    const auto i = static_cast<size_t>(column);
    const TRefChar ref = StrokeOrderRef()->Find(chars.Row.chars[i]);
    if (ref.Empty()) return seen;
    seen.judged = true;
    lastColumn_ = column;
    TCharJudged& c = judged_[i];
    // Judged against the stroke due, whatever number the pen gave the stroke.
    const int32_t due = static_cast<int32_t>(c.right.size()) + 1;
    TStrokeJudgement& j = seen.judgement;
    // All strokes already right: any further stroke is one too many.
    if (due > static_cast<int32_t>(ref.StrokeCount())) {
        j = {TStrokeVerdict::TooMany, due, 0};
    } else {
        const TCharFit fit = CharFitOf(chars, i);
        const TCharFit writerFit = c.writer.Adjusted(fit);
        std::vector<size_t> done;
        std::vector<TWrittenStroke> written;
        // Every right stroke so far is passed as done, with its points, for the judge to compare
        // against.
        for (size_t k = 0; k < c.right.size(); ++k) {
            done.push_back(k);
            written.push_back({k, c.right[k]});
        }
        // Each stroke where the model shows it, carried along with the writer's placing.
        std::vector<TCharFit> strokeFits;
        for (size_t k = 0; k < ref.StrokeCount(); ++k)
            strokeFits.push_back(FitCarried(StrokeFitOf(ref, fit, k), fit, writerFit));
        j = StrokeJudge(ref, writerFit, due, points, done, strokeFits, written);
        // A right stroke refines the writer's placing and is stored; the early return keeps it out
        // of crossed.
        if (j.verdict == TStrokeVerdict::Right) {
            const auto k = static_cast<size_t>(due - 1);
            c.writer.Add(ref, fit, k, points, StrokeFitOf(ref, fit, k));
            c.right.push_back(std::move(points));
            return seen;
        }
    }
    // Each failure adds the due number again, so a stroke missed twice appears twice in crossed.
    c.crossed.push_back(due);
    return seen;
}

// The callback runs only on a change of text and only when one is set.
void TStrokeCheck::StatusSet(const QString& text) {
    if (text == status_) return;
    status_ = text;
    if (StatusShow) StatusShow(status_);
}
