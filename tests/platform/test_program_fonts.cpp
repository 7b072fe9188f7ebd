// The faces shipped in the program's folder: every font file there becomes a family of this
// process; other files, broken fonts and a missing folder add nothing and do no harm.

#include "platform/text/FontResolve.h"
#include "platform/text/ProgramFonts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef INKWARDE_FIXTURE_FONT
#error "INKWARDE_FIXTURE_FONT must name a TrueType file whose names contain \"DejaVu\""
#endif

namespace {

// The fixture face with "DejaVu" replaced by a six-letter tag in its name table (both the
// single-byte and the UTF-16 names), so that its family ("<tag> Sans") is installed nowhere.
// The names keep their lengths, so no offset in the file changes. Empty when the file is
// missing or has no such names.
QByteArray RenamedFace(const QByteArray& tag) {
    QFile file(QStringLiteral(INKWARDE_FIXTURE_FONT));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray data = file.readAll();
    auto u16 = [&](qsizetype at) {
        return at + 2 <= data.size() ? (uchar(data[at]) << 8) | uchar(data[at + 1]) : -1;
    };
    auto u32 = [&](qsizetype at) { return (qint64(u16(at)) << 16) | u16(at + 2); };
    const int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * i;
        if (data.mid(record, 4) != "name") continue;
        const qint64 offset = u32(record + 8);
        const qint64 length = u32(record + 12);
        if (offset < 0 || length <= 0 || offset + length > data.size()) return {};
        QByteArray names = data.mid(offset, length);
        QByteArray wideOld, wideNew;
        for (char c : QByteArray("DejaVu")) wideOld.append('\0').append(c);
        for (char c : tag) wideNew.append('\0').append(c);
        const QByteArray before = names;
        names.replace("DejaVu", tag).replace(wideOld, wideNew);
        if (names == before) return {};
        data.replace(offset, length, names);
        return data;
    }
    return {};
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ProgramFonts, FontFilesOfTheFolderBecomeFamilies) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Files and whether the family in them becomes available; the order of the names is that
    // of the files (names without case).
    const struct {
        const char* file;
        QByteArray content; // a renamed face, or bytes that are no font
        const char* family; // the renamed face's family, nullptr for no font
        bool loaded;
    } cases[] = {
        {"a-face.ttf", RenamedFace("InkFxA"), "InkFxA Sans", true},
        {"B-FACE.OTF", RenamedFace("InkFxB"), "InkFxB Sans", true},
        {"c-broken.ttf", QByteArray(4096, 'x'), nullptr, false},
        {"d-empty.otf", QByteArray(), nullptr, false},
        {"e-notes.txt", RenamedFace("InkFxE"), "InkFxE Sans", false},
        {"f-face.ttf.bak", RenamedFace("InkFxF"), "InkFxF Sans", false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        if (c.family) {
            ASSERT_FALSE(c.content.isEmpty()) << INKWARDE_FIXTURE_FONT << " has no DejaVu names";
            ASSERT_FALSE(plat::IsFontInstalled(QString::fromUtf8(c.family))) << c.family;
        }
        ASSERT_TRUE(Write(dir.filePath(QString::fromUtf8(c.file)), c.content)) << c.file;
        if (c.loaded) expected.append(QString::fromUtf8(c.family));
    }
    // A font in a folder below is not the folder's.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("below")));
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("below/g-face.ttf")), RenamedFace("InkFxG")));

    const QString sep = QStringLiteral(", ");
    EXPECT_EQ(plat::ProgramFontsLoad(dir.path()).join(sep).toStdString(),
              expected.join(sep).toStdString());
    for (const auto& c : cases) {
        if (!c.family) continue;
        const QString family = QString::fromUtf8(c.family);
        EXPECT_EQ(plat::IsFontInstalled(family), c.loaded) << c.file;
        // Text asked for in a loaded family is drawn with it.
        if (c.loaded) {
            EXPECT_EQ(QFontInfo(QFont(family)).family(), family) << c.file;
        }
    }
    EXPECT_FALSE(plat::IsFontInstalled(QStringLiteral("InkFxG Sans")));
}

TEST(ProgramFonts, NoFolderAddsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList before = QFontDatabase::families();
    for (const QString& folder :
         {QString(), dir.filePath(QStringLiteral("missing")), dir.path() /* empty */}) {
        EXPECT_TRUE(plat::ProgramFontsLoad(folder).isEmpty()) << folder.toStdString();
    }
    EXPECT_EQ(QFontDatabase::families().size(), before.size());
}

} // namespace
