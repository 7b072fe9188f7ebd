// Finds a text in a box of a screenshot, whatever face drew it: the text is rendered in
// every installed face with Japanese glyphs (no fallback to other faces) at each pixel size
// of a range, and searched for in the box by normalised cross-correlation. Prints the best
// match as "SCORE X Y SIZE FAMILY" (SCORE 1: the same grey levels up to brightness and
// contrast; X, Y: the top left of the text's ink on the screenshot).
//   text_match SHOT.png WxH+X+Y TEXT [MIN MAX]      (pixel sizes, default 10..24)
// A text drawn in its glyphs scores above 0.8 in its own face; the same box holding boxes
// for missing glyphs, Latin letters or another text scores far lower.

#include "platform/text/FontResolve.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Gray {
    int w = 0, h = 0;
    std::vector<double> v;
    double at(int x, int y) const { return v[size_t(y) * w + x]; }
};

Gray GrayOf(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    Gray out{g.width(), g.height(), {}};
    out.v.resize(size_t(out.w) * out.h);
    for (int y = 0; y < out.h; ++y) {
        const uchar* row = g.constScanLine(y);
        for (int x = 0; x < out.w; ++x) out.v[size_t(y) * out.w + x] = row[x];
    }
    return out;
}

// The text in black on white, cut to its ink; empty when the face has none of it.
Gray Rendering(const QString& family, int size, const QString& text) {
    QFont font(family);
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(size * (text.size() + 2), size * 3, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(size, size * 2, text);
    }
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] < 200) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return {};
    return GrayOf(image.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
}

struct Match {
    double score = 0;
    int x = 0, y = 0;
};

// The offset of t in a where their normalised cross-correlation is highest.
Match BestOffset(const Gray& a, const Gray& t) {
    Match best;
    if (t.w == 0 || t.w > a.w || t.h > a.h) return best;
    const double n = double(t.w) * t.h;
    double tMean = 0;
    for (double p : t.v) tMean += p;
    tMean /= n;
    std::vector<double> tc(t.v.size());
    double tVar = 0;
    for (size_t i = 0; i < t.v.size(); ++i) tc[i] = t.v[i] - tMean, tVar += tc[i] * tc[i];
    if (tVar <= 0) return best;
    // Sums and sums of squares of a over rectangles, by integral images.
    const int W = a.w + 1;
    std::vector<double> s(size_t(W) * (a.h + 1)), q(s.size());
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const double p = a.at(x, y);
            const size_t i = size_t(y + 1) * W + x + 1;
            s[i] = p + s[i - 1] + s[i - W] - s[i - W - 1];
            q[i] = p * p + q[i - 1] + q[i - W] - q[i - W - 1];
        }
    const auto box = [&](const std::vector<double>& I, int x, int y) {
        const size_t a0 = size_t(y) * W + x, a1 = size_t(y + t.h) * W + x;
        return I[a1 + t.w] - I[a1] - I[a0 + t.w] + I[a0];
    };
    for (int y = 0; y + t.h <= a.h; ++y)
        for (int x = 0; x + t.w <= a.w; ++x) {
            const double sum = box(s, x, y);
            const double var = box(q, x, y) - sum * sum / n;
            if (var <= 1e-9) continue;
            double cross = 0;
            for (int ty = 0; ty < t.h; ++ty) {
                const double* ar = &a.v[size_t(y + ty) * a.w + x];
                const double* tr = &tc[size_t(ty) * t.w];
                for (int tx = 0; tx < t.w; ++tx) cross += ar[tx] * tr[tx];
            }
            const double score = cross / std::sqrt(var * tVar);
            if (score > best.score) best = {score, x, y};
        }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s SHOT.png WxH+X+Y TEXT [MIN MAX]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const QRegularExpressionMatch crop =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)$"))
            .match(QString::fromUtf8(argv[2]));
    if (shot.isNull() || !crop.hasMatch()) {
        std::fprintf(stderr, "no picture %s, or no box %s\n", argv[1], argv[2]);
        return 2;
    }
    const int cw = crop.captured(1).toInt(), ch = crop.captured(2).toInt();
    const int cx = crop.captured(3).toInt(), cy = crop.captured(4).toInt();
    const Gray area = GrayOf(shot.copy(cx, cy, cw, ch));
    const QString text = QString::fromUtf8(argv[3]);
    const int minSize = argc == 6 ? std::atoi(argv[4]) : 10;
    const int maxSize = argc == 6 ? std::atoi(argv[5]) : 24;

    Match best;
    int bestSize = 0;
    QString bestFamily = QStringLiteral("none");
    for (const QString& family : plat::InstalledFontFamilyGroups().japanese)
        for (int size = minSize; size <= maxSize; ++size) {
            const Match m = BestOffset(area, Rendering(family, size, text));
            if (m.score > best.score) best = m, bestSize = size, bestFamily = family;
        }
    std::printf("%.4f %d %d %d %s\n", best.score, best.x + cx, best.y + cy, bestSize,
                bestFamily.toUtf8().constData());
    return 0;
}
