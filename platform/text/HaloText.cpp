/*
 * Measures and renders short bold text with a halo as two coverage masks, using fonts chosen by
 * FontForCell. MeasureHaloText and RenderHaloText clamp the cell height and halo the same way and
 * size the cell through SizeOf, so a measured size matches the mask later rendered. Rendering
 * builds one glyph path and paints it twice into grayscale images: with the thickening pen for the
 * ink, then with that pen widened by twice the halo for the halo mask. Only sizes are cached, in a
 * static hash; masks are rendered on every call.
 */
#include "platform/text/HaloText.h"

#include "platform/text/GlyphText.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace plat {
namespace {

// Bold is applied after FontForCell picked the size for the cell, so SizeOf and the baseline use
// the metrics of the bold font.
QFont BoldFont(const QString& family, int32_t cellHeight) {
    QFont font = FontForCell(family, cellHeight);
    font.setWeight(QFont::Bold);
    return font;
}

// The glyphs are thickened by a pen of this width besides the bold face: a face without a
// bold cut gets its strokes thicker all the same.
qreal Thickening(int32_t cellHeight) {
    // The pen grows with the cell but never drops below one pixel: a cell of 24 gives 1.5, and any
    // cell under 16 gives 1.0.
    return std::max<qreal>(1.0, cellHeight / 16.0);
}

// Built only from already clamped values, so two calls whose inputs clamp alike share one entry.
struct HaloKey {
    QString family;
    int32_t cellHeight;
    int32_t halo;
    QString text;
    bool operator==(const HaloKey&) const = default;
};

// Hashes the same four fields that the defaulted operator== compares, as QHash requires of equal
// keys.
size_t qHash(const HaloKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.family, k.cellHeight, k.halo, k.text);
}

// A 40-pixel advance, a font height of 20 and a halo of 3 give 46 by 26.
Size SizeOf(const QFont& font, int32_t halo, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text) + 2 * halo, metrics.height() + 2 * halo};
}

// QImage rows are padded to a 4-byte boundary, so Grayscale8 rows are copied one by one into a
// tightly packed buffer of exactly width bytes per row.
std::vector<uint8_t> CoverageOf(const QImage& image) {
    std::vector<uint8_t> out(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        std::copy(row, row + image.width(), out.data() + size_t(y) * size_t(image.width()));
    }
    return out;
}

} // namespace

Size MeasureHaloText(const QString& family, int32_t cellHeight, int32_t halo, const QString& text) {
    // Marks measure their text on every refresh of the screen.
    static QHash<HaloKey, Size> cache;
    // The ranges bound the image size: a cell height of 0 becomes 1 and a halo of -5 becomes 0.
    cellHeight = std::clamp(cellHeight, 1, 4096);
    halo = std::clamp(halo, 0, 256);
    const HaloKey key{family, cellHeight, halo, text};
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
    const Size size = SizeOf(BoldFont(family, cellHeight), halo, text);
    // Once 1024 sizes are kept, the whole cache is dropped instead of evicting single entries.
    if (cache.size() >= 1024) cache.clear();
    cache.insert(key, size);
    return size;
}

HaloTextMask RenderHaloText(const QString& family, int32_t cellHeight, int32_t halo,
                            const QString& text) {
    cellHeight = std::clamp(cellHeight, 1, 4096);
    halo = std::clamp(halo, 0, 256);
    const QFont font = BoldFont(family, cellHeight);
    const Size size = SizeOf(font, halo, text);
    HaloTextMask mask;
    mask.width = std::max(size.cx, 0);
    mask.height = std::max(size.cy, 0);
    // Empty text with no halo leaves a zero-sized mask whose vectors are both empty.
    if (mask.width == 0 || mask.height == 0) return mask;

    QPainterPath path;
    // The left edge sits at the halo and the baseline at the halo plus the ascent, so the halo
    // margin surrounds the glyphs on every side.
    path.addText(QPointF(halo, halo + QFontMetrics(font).ascent()), font, text);
    const qreal thick = Thickening(cellHeight);
    // Filling and then stroking with round caps and joins grows the outline by half the pen width.
    // With a cell of 32 and a halo of 3, the ink pen is 2 (1 pixel out) and the halo pen is 8 (4
    // pixels out, 3 beyond the ink).
    auto paint = [&](qreal penWidth) {
        QImage image(mask.width, mask.height, QImage::Format_Grayscale8);
        image.fill(0);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::white);
        painter.strokePath(path,
                           QPen(Qt::white, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.end();
        return CoverageOf(image);
    };
    mask.ink = paint(thick);
    mask.halo = paint(thick + 2.0 * halo);
    return mask;
}

} // namespace plat
