#include "platform/text/GlyphText.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace plat {
namespace {

int CellOf(const QFont& font) {
    return QFontMetrics(font).height();
} // ascent + descent

QFont WithPixelSize(const QString& family, int pixelSize) {
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

// What a measured or rendered text depends on: its font (family and cell) and the text.
struct TextKey {
    QString family;
    int32_t cellHeight;
    QString text;
    bool operator==(const TextKey& o) const {
        return cellHeight == o.cellHeight && family == o.family && text == o.text;
    }
};

size_t qHash(const TextKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.family, k.cellHeight, k.text);
}

// Kept answers before a cache starts afresh (stroke-order numbers run up to 994 in two
// colourings; other texts are few).
constexpr qsizetype kTextCacheEntries = 4096;

} // namespace

QFont FontForCell(const QString& family, int32_t cellHeight) {
    cellHeight = std::clamp(cellHeight, 1, 4096);
    // Resolving a font is slow compared with drawing a digit; keep the answers.
    static QHash<QPair<QString, int>, QFont> cache;
    const auto key = qMakePair(family, int(cellHeight));
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();

    // The em size is what Qt takes; scale it to the wanted cell, then step to the largest
    // size whose cell still fits.
    const int first = std::max(1, CellOf(WithPixelSize(family, cellHeight)));
    int size = std::max(1, int(int64_t{cellHeight} * cellHeight / first));
    for (int i = 0; i < 16 && size > 1 && CellOf(WithPixelSize(family, size)) > cellHeight; ++i)
        --size;
    for (int i = 0; i < 16 && CellOf(WithPixelSize(family, size + 1)) <= cellHeight; ++i) ++size;
    QFont font = WithPixelSize(family, size);
    if (cache.size() > 64) cache.clear();
    cache.insert(key, font);
    return font;
}

Size MeasureTextUncached(const QString& family, int32_t cellHeight, const QString& text) {
    const QFontMetrics metrics(FontForCell(family, cellHeight));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

Size MeasureText(const QString& family, int32_t cellHeight, const QString& text) {
    // Stroke-order discs measure the same few numbers over and over (every replay draws
    // them all again); a font's metrics do not change, so the answers are kept.
    static QHash<TextKey, Size> cache;
    const TextKey key{family, cellHeight, text};
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
    const Size extent = MeasureTextUncached(family, cellHeight, text);
    if (cache.size() >= kTextCacheEntries) cache.clear();
    cache.insert(key, extent);
    return extent;
}

std::vector<int32_t> PrefixWidths(const QString& family, int32_t cellHeight, const QString& text) {
    // The text laid out once, each prefix's end read off the line: linear in the length
    // (measuring every prefix on its own is quadratic, seconds for a line of thousands).
    QTextLayout layout(text, FontForCell(family, cellHeight));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setNumColumns(static_cast<int>(text.size()));
    layout.endLayout();
    std::vector<int32_t> widths;
    widths.reserve(size_t(text.size()));
    for (qsizetype i = 1; i <= text.size(); ++i)
        widths.push_back(line.isValid() ? qRound(line.cursorToX(static_cast<int>(i))) : 0);
    return widths;
}

GlyphMask RenderTextMaskUncached(const QString& family, int32_t cellHeight, const QString& text) {
    const QFont font = FontForCell(family, cellHeight);
    const QFontMetrics metrics(font);
    GlyphMask mask;
    mask.width = metrics.horizontalAdvance(text);
    mask.height = metrics.height();
    if (mask.width <= 0 || mask.height <= 0) {
        mask.width = std::max(mask.width, 0);
        return mask;
    }
    QImage image(mask.width, mask.height, QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(0, metrics.ascent()), text);
    }
    mask.coverage.resize(size_t(mask.width) * size_t(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        const uchar* row = image.constScanLine(y);
        std::copy(row, row + mask.width, mask.coverage.data() + size_t(y) * size_t(mask.width));
    }
    return mask;
}

GlyphMask RenderTextMask(const QString& family, int32_t cellHeight, const QString& text) {
    // Rendering through QPainter costs far more than writing the mask; the same numbers in
    // the same font come back on every replay, so their masks are kept.
    static QHash<TextKey, GlyphMask> cache;
    const TextKey key{family, cellHeight, text};
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
    GlyphMask mask = RenderTextMaskUncached(family, cellHeight, text);
    if (cache.size() >= kTextCacheEntries) cache.clear();
    cache.insert(key, mask);
    return mask;
}

} // namespace plat
