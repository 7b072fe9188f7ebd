// Font families resolved among the installed ones: the fallback order of the template
// faces, and the digits' sans-serif face.

#include "platform/text/FontResolve.h"

#include <gtest/gtest.h>

namespace {

TEST(FontResolve, MissingFacesFallBackInOrder) {
    const QString ms = QStringLiteral("ＭＳ 明朝");
    const QString klee = QStringLiteral("Klee One");
    const QString ipa = QStringLiteral("IPAMincho");
    const QString strokes = QStringLiteral("KanjiStrokeOrders");
    struct Case {
        const char* name;
        QString asked;
        QStringList installed;
        QString expected;
    } cases[] = {
        {"installed face stays", ms, {ms, klee, ipa}, ms},
        {"textbook face first", ms, {ipa, klee}, klee},
        {"a Mincho without the textbook face", ms, {ipa, QStringLiteral("IPAexMincho")}, ipa},
        {"names without case", ms, {QStringLiteral("klee one")}, klee},
        {"another missing Mincho", QStringLiteral("HG明朝E"), {ipa, klee}, klee},
        {"stroke diagrams when chosen", strokes, {ipa, klee, strokes}, strokes},
        {"a Gothic never becomes the textbook face",
         QStringLiteral("ＭＳ ゴシック"),
         {klee, QStringLiteral("IPAGothic")},
         QStringLiteral("IPAGothic")},
        {"nothing of the kind: unchanged", ms, {QStringLiteral("DejaVu Sans")}, ms},
        {"unknown kind: unchanged", QStringLiteral("Foo"), {klee, ipa}, QStringLiteral("Foo")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::ResolveFontFamilyIn(c.asked, c.installed), c.expected) << c.name;
}

} // namespace
