// Where the model's numbers stand, over every kyōiku kanji (grades 1 to 6) and the kana,
// in each template face installed, at normal size and under classroom display, on a
// 1920 x 1080 screen: how many numbers have their own stroke's start as the nearest start
// of the character (measured from the middle of the digits; strokes that start at one
// point, closer than kNumbersOneStart, count for each other), how many have a leader to it
// instead, how many characters have every number by its start, the worst characters, and
// the time the placement of one character takes.
//   bench_model_numbers [FACE...]      (default: the template faces the program offers)
//   bench_model_numbers --draw DIR FACE CHARS   draws the model of each of CHARS in FACE
//                                      at both sizes into DIR (to look at)

#include "app/ModelDraw.h"
#include "app/TemplateFit.h"
#include "app/WordPages.h"
#include "pages/CharColumns.h"
#include "platform/raster/Bitmap.h"
#include "platform/text/FontResolve.h"
#include "settings/Settings.h"
#include "strokes/StrokeOrderData.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

// The page: a 1920 x 1080 screen less the window's top strip.
constexpr int32_t kPageW = 1920;
constexpr int32_t kPageH = 1000;

std::vector<char32_t> Characters() {
    std::vector<char32_t> chars;
    QFile file(QStringLiteral(INKWARDE_KYOIKU_KANJI));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith('#') || line.size() < 3) continue;
            const QString text = QString::fromUtf8(line.mid(2)).trimmed();
            for (const char32_t c : text.toUcs4()) chars.push_back(c);
        }
    for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) chars.push_back(c);
    for (char32_t c = U'ァ'; c <= U'ヺ'; ++c) chars.push_back(c);
    return chars;
}

struct Misplaced {
    char32_t ch;
    int count;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StrokeOrderRefReset({INKWARDE_STROKE_DATA});
    if (StrokeOrderRef() == nullptr) {
        std::fprintf(stderr, "no stroke data at %s\n", INKWARDE_STROKE_DATA);
        return 1;
    }
    if (argc == 5 && std::string(argv[1]) == "--draw") {
        TextFont = QString::fromLocal8Bit(argv[3]);
        PracticeGuides = false;
        for (const char32_t c : QString::fromUtf8(argv[4]).toUcs4()) {
            for (const bool classroom : {false, true}) {
                ClassroomDisplay = classroom;
                plat::Bitmap page{plat::PixelFormat::Rgb32};
                TCharTable table;
                const QString word = QString::fromUcs4(&c, 1);
                if (!TemplateRender(page, kPageW, kPageH, word, &table)) continue;
                ModelTemplateDraw(page, table);
                page.ToQImage().save(QStringLiteral("%1/%2-%3.png")
                                         .arg(QString::fromLocal8Bit(argv[2]), word,
                                              classroom ? QStringLiteral("classroom")
                                                        : QStringLiteral("normal")));
            }
        }
        return 0;
    }
    QStringList faces;
    for (int i = 1; i < argc; ++i) faces << QString::fromLocal8Bit(argv[i]);
    if (faces.isEmpty())
        faces = {QStringLiteral("Klee One"), QStringLiteral("IPAMincho"),
                 QStringLiteral("KanjiStrokeOrders")};
    const std::vector<char32_t> chars = Characters();
    PracticeGuides = false;
    for (const QString& face : faces) {
        if (!plat::IsFontInstalled(face)) {
            std::printf("%s: not installed\n", face.toUtf8().constData());
            continue;
        }
        TextFont = face;
        for (const bool classroom : {false, true}) {
            ClassroomDisplay = classroom;
            int characters = 0, whole = 0, numbers = 0, own = 0, onLines = 0, overlaps = 0;
            int leaders = 0, shrunk = 0, unpaired = 0, leastHeight = 1 << 30;
            double placeTotal = 0, placeWorst = 0;
            char32_t slowest = 0;
            QString unpairedList;
            std::vector<Misplaced> worst;
            plat::Bitmap page{plat::PixelFormat::Rgb32};
            TCharTable table;
            for (const char32_t c : chars) {
                const TRefChar ref = StrokeOrderRef()->Find(c);
                if (ref.Empty()) continue;
                if (!TemplateRender(page, kPageW, kPageH, QString::fromUcs4(&c, 1), &table)) continue;
                const TCharFit fit = CharFitOf(table, 0);
                if (!fit.Valid()) continue;
                const std::vector<TNumberSpot> spots = ModelNumberSpots(ref, fit);
                // The placement alone, on the paths the model draws (fitting the strokes
                // to the face is the template's work, done once per character and face).
                std::vector<std::vector<TPointD>> paths;
                for (size_t k = 0; k < ref.StrokeCount(); ++k) {
                    const TCharFit at = StrokeFitOf(ref, fit, k);
                    paths.emplace_back();
                    for (const TRefPoint p : ref.Stroke(k)) paths.back().push_back(at.Map(p));
                }
                const TTemplateInk ink = TemplateInkOf(ref, fit);
                const auto t0 = std::chrono::steady_clock::now();
                const std::vector<TNumberSpot> again =
                    NumbersPlace(paths, fit, NumberLookFor(fit.Size()), ink);
                const double us = std::chrono::duration<double, std::micro>(
                                      std::chrono::steady_clock::now() - t0)
                                      .count();
                if (again.size() != spots.size()) std::printf("placement differs\n");
                placeTotal += us;
                if (us > placeWorst) placeWorst = us, slowest = c;
                std::vector<TPointD> starts;
                for (size_t k = 0; k < ref.StrokeCount(); ++k)
                    starts.push_back(StrokeFitOf(ref, fit, k).Map(ref.Stroke(k).front()));
                std::vector<TBoxD> boxes;
                for (const TNumberSpot& spot : spots) boxes.push_back(spot.box);
                int misplaced = 0;
                for (size_t k = 0; k < boxes.size(); ++k) {
                    leaders += spots[k].leader;
                    shrunk += spots[k].look.height < spots[0].look.height ||
                              spots[k].look.height < NumberLookFor(fit.Size()).height;
                    leastHeight = std::min(leastHeight, spots[k].look.height);
                    const TPointD mid{(boxes[k].left + boxes[k].right) / 2,
                                      (boxes[k].top + boxes[k].bottom) / 2};
                    const double mine = std::hypot(mid.x - starts[k].x, mid.y - starts[k].y);
                    bool nearest = true;
                    for (size_t j = 0; j < starts.size(); ++j)
                        if (j != k &&
                            std::hypot(starts[j].x - starts[k].x, starts[j].y - starts[k].y) >=
                                kNumbersOneStart * fit.Size() &&
                            std::hypot(mid.x - starts[j].x, mid.y - starts[j].y) < mine)
                            nearest = false;
                    ++numbers;
                    own += nearest;
                    // Over a line (3 % of the size wide; touching its edge is no cover).
                    for (size_t j = 0; j < ref.StrokeCount(); ++j)
                        if (BoxToPathDistance(boxes[k], paths[j]) < 0.012 * fit.Size()) {
                            ++onLines;
                            break;
                        }
                    // Nearer another number than a third of a digit's height.
                    for (size_t j = 0; j < k; ++j) {
                        const TBoxD& a = boxes[k];
                        const TBoxD& b = boxes[j];
                        const double gap = (a.Height() + b.Height()) / 6;
                        overlaps += a.left < b.right + gap && b.left < a.right + gap &&
                                    a.top < b.bottom + gap && b.top < a.bottom + gap;
                    }
                    misplaced += !nearest;
                    unpaired += !nearest && !spots[k].leader;
                    if (!nearest && !spots[k].leader)
                        unpairedList += QString::fromUcs4(&c, 1) + QString::number(k + 1) + ' ';
                }
                ++characters;
                whole += misplaced == 0;
                if (misplaced > 0) worst.push_back({c, misplaced});
            }
            std::ranges::stable_sort(worst, [](const Misplaced& a, const Misplaced& b) {
                return a.count > b.count;
            });
            QString list;
            for (size_t i = 0; i < worst.size() && i < 12; ++i)
                list += QString::fromUcs4(&worst[i].ch, 1) + QString::number(worst[i].count) + ' ';
            std::printf("%s, %s: %d characters, %d numbers; own start nearest %d (%.2f %%), "
                        "characters with every number so %d (%.2f %%); %d over a line, %d pairs too "
                        "close; %d shrunk (least cell %d px), %d with a leader, %d neither "
                        "nearest nor with a leader; placement %.0f us a "
                        "character on average, %.0f us at most (%s); worst: %s; neither: %s\n",
                        face.toUtf8().constData(), classroom ? "classroom" : "normal", characters,
                        numbers, own, numbers ? 100.0 * own / numbers : 0.0, whole,
                        characters ? 100.0 * whole / characters : 0.0, onLines, overlaps, shrunk,
                        leastHeight, leaders, unpaired,
                        characters ? placeTotal / characters : 0.0, placeWorst,
                        QString::fromUcs4(&slowest, 1).toUtf8().constData(),
                        list.toUtf8().constData(), unpairedList.toUtf8().constData());
            std::fflush(stdout);
        }
    }
    return 0;
}
