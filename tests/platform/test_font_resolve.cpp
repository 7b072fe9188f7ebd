// Font families resolved among the installed ones: the fallback order of the template
// faces, the face really drawn, and which faces have Japanese glyphs.

#include "platform/text/FontResolve.h"

#include <QFontDatabase>
#include <QFontInfo>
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

// The faces of the build's dependencies (fonts-klee, fonts-ipafont-mincho, fonts-dejavu-core);
// on Windows the program ships the first two and has none of the others. Klee One has every
// glyph, yet fontconfig does not rate it as covering Japanese; Windows' font databases read
// the code pages the face declares and do.
TEST(FontResolve, JapaneseFacesAreFoundByTheirGlyphs) {
    struct Case {
        const char* family;
        bool japanese;
    } cases[] = {
        {"Klee One", true},      {"IPAMincho", true},
        {"DejaVu Sans", false},  {"DejaVu Serif", false},
        {"Sans Serif", false},   // a name for another face
        {"No Such Face", false}, // whatever face stands in for it
    };
    for (const Case& c : cases) {
        const QString family = QString::fromUtf8(c.family);
        EXPECT_EQ(plat::FontHasJapanese(family), c.japanese) << c.family;
    }
    ASSERT_TRUE(plat::IsFontInstalled(QStringLiteral("Klee One")));
    const bool rated =
        QFontDatabase::writingSystems(QStringLiteral("Klee One")).contains(QFontDatabase::Japanese);
#ifdef Q_OS_WIN
    EXPECT_TRUE(rated);
#else
    EXPECT_FALSE(rated) << "the database now knows Klee One: the glyph test above proves less";
#endif
}

TEST(FontResolve, FamiliesSplitKeepsTheirOrderInEachGroup) {
    const auto japanese = [](const QString& f) { return f.startsWith(QLatin1Char('J')); };
    struct Case {
        const char* name;
        QStringList families;
        QStringList japanese;
        QStringList others;
    } cases[] = {
        {"mixed", {"Lat1", "J1", "Lat2", "J2"}, {"J1", "J2"}, {"Lat1", "Lat2"}},
        {"none Japanese", {"B", "A"}, {}, {"B", "A"}},
        {"all Japanese", {"J2", "J1"}, {"J2", "J1"}, {}},
        {"nothing installed", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const plat::FontFamilyGroups groups = plat::FontFamiliesSplit(c.families, japanese);
        EXPECT_EQ(groups.japanese, c.japanese) << c.name;
        EXPECT_EQ(groups.others, c.others) << c.name;
    }
    // The installed faces: every one in exactly one group, the groups as the test says.
    const plat::FontFamilyGroups& installed = plat::InstalledFontFamilyGroups();
    EXPECT_EQ(installed.japanese.size() + installed.others.size(),
              plat::InstalledFontFamilies().size());
    EXPECT_TRUE(installed.japanese.contains(QStringLiteral("Klee One")));
    EXPECT_TRUE(installed.japanese.contains(QStringLiteral("IPAMincho")));
#ifndef Q_OS_WIN
    // fonts-dejavu-core is there on Linux alone; the Windows tests have the shipped faces.
    EXPECT_TRUE(installed.others.contains(QStringLiteral("DejaVu Serif")));
#endif
    for (const QString& f : installed.japanese)
        EXPECT_TRUE(plat::FontHasJapanese(f)) << f.toStdString();
    for (const QString& f : installed.others)
        EXPECT_FALSE(plat::FontHasJapanese(f)) << f.toStdString();
}

// The interface's face: Windows' Meiryo where it is there, else an installed Japanese
// Gothic, never a Mincho or the textbook face (empty leaves the system's default).
TEST(FontResolve, TheInterfaceIsDrawnInAJapaneseGothic) {
    const QString meiryo = QStringLiteral("メイリオ");
    const QString ipaex = QStringLiteral("IPAexGothic");
    const QString mincho = QStringLiteral("IPAMincho");
    const QString klee = QStringLiteral("Klee One");
    struct Case {
        const char* name;
        QStringList installed;
        QString expected;
    } cases[] = {
        {"Windows", {QStringLiteral("Yu Gothic UI"), meiryo, mincho}, meiryo},
        {"Windows in English names", {QStringLiteral("Meiryo"), ipaex}, QStringLiteral("Meiryo")},
        {"Debian with the package", {klee, mincho, QStringLiteral("DejaVu Sans"), ipaex}, ipaex},
        {"names without case", {QStringLiteral("ipaexgothic")}, ipaex},
        {"another Gothic", {mincho, QStringLiteral("Noto Sans CJK JP")},
         QStringLiteral("Noto Sans CJK JP")},
        {"only the template faces", {klee, mincho, QStringLiteral("IPAexMincho")}, QString()},
        {"nothing", {}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::InterfaceFamilyIn(c.installed), c.expected) << c.name;

    // The face installed for it here has the interface's glyphs, and fonts take it.
    const QString face = plat::InterfaceFamily();
#ifndef Q_OS_WIN
    EXPECT_EQ(face, ipaex) << "fonts-ipaexfont-gothic is not installed";
#endif
    if (!face.isEmpty()) {
        EXPECT_TRUE(plat::FontHasJapanese(face)) << face.toStdString();
        EXPECT_EQ(QFontInfo(plat::InterfaceFont(QFont(meiryo, 9))).family(), face);
    }
}

// The face the template is drawn with: the stored face when installed, its installed kind
// when not, else what the system's font matching gives.
TEST(FontResolve, TheDrawnFaceIsAlwaysAnInstalledOne) {
    EXPECT_EQ(plat::DrawnFontFamily(QStringLiteral("IPAMincho")), QStringLiteral("IPAMincho"));
    EXPECT_EQ(plat::DrawnFontFamily(QStringLiteral("ＭＳ 明朝")), QStringLiteral("Klee One"));
    const QString stand = plat::DrawnFontFamily(QStringLiteral("No Such Face"));
    EXPECT_NE(stand, QStringLiteral("No Such Face"));
    EXPECT_TRUE(plat::IsFontInstalled(stand)) << stand.toStdString();
}

} // namespace
