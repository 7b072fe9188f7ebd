// Where Qt's own texts are translated from: the Qt installation's translations, else the
// translations/ folder among the program's shipped files (the Windows zip's Qt has none).

#include "platform/io/ShareFolder.h"
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef INKWARDE_FIXTURE_QM
#error "INKWARDE_FIXTURE_QM must name a compiled Japanese translation of Qt (qtbase_ja.qm)"
#endif

namespace {

// The kinds of qtbase_ja.qm a folder can be given: none, a copy of the compiled fixture, or 256
// bytes of '<' that the search must not count as loadable.
enum class Qm { None, Good, Broken };

// Puts qtbase_ja.qm of the given kind into folder (made if need be).
bool Put(const QString& folder, Qm kind) {
    // No file also counts as success, so callers can join two Put results with && without a
    // special case.
    if (kind == Qm::None) return true;
    if (!QDir().mkpath(folder)) return false;
    const QString target = QDir(folder).filePath(QStringLiteral("qtbase_ja.qm"));
    if (kind == Qm::Good) return QFile::copy(QStringLiteral(INKWARDE_FIXTURE_QM), target);
    QFile file(target);
    // Succeeds only when the file opens and all 256 bytes are written.
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(256, '\x3c')) == 256;
}

// TranslationFileFind goes through the folders in list order and returns the first qtbase file for
// the locale that loads. A broken file is passed over, not returned, so the next folder's good
// file wins. The German case finds nothing because only a _ja file exists.
TEST(TranslationFolders, FirstFolderWithALoadableFileWins) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const char* name;
        Qm first;
        Qm second;
        QLocale locale;
        int want; // 0: none, 1: the first folder's file, 2: the second's
    } cases[] = {
        {"only the second has one", Qm::None, Qm::Good, japanese, 2},
        {"both have one", Qm::Good, Qm::Good, japanese, 1},
        {"the first's is broken", Qm::Broken, Qm::Good, japanese, 2},
        {"only a broken one", Qm::Broken, Qm::None, japanese, 0},
        {"neither has one", Qm::None, Qm::None, japanese, 0},
        {"no file for the language", Qm::Good, Qm::Good, german, 0},
    };
    for (const auto& c : cases) {
        // A new temporary directory for each case, so a file left by one case cannot satisfy the
        // next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString first = dir.filePath(QStringLiteral("first"));
        const QString second = dir.filePath(QStringLiteral("second"));
        ASSERT_TRUE(Put(first, c.first) && Put(second, c.second)) << c.name;
        // An empty QString stands for "nothing found"; otherwise this is the path of the file in
        // the folder that should win.
        const QString want =
            c.want == 0
                ? QString()
                : QDir(c.want == 1 ? first : second).filePath(QStringLiteral("qtbase_ja.qm"));
        const QString found =
            plat::TranslationFileFind(c.locale, QStringLiteral("qtbase"), {first, second});
        // Both sides go through cleanPath, so a doubled or trailing slash in the returned path
        // does not fail an otherwise equal comparison; the cleaned empty string stays empty.
        EXPECT_EQ(QDir::cleanPath(found).toStdString(), QDir::cleanPath(want).toStdString())
            << c.name;
    }
}

// TearDown removes the installed translators before it clears the share folder, so a test that
// installs Japanese does not leave translated Qt texts for the tests after it.
class QtTranslationsTest : public ::testing::Test {
protected:
    QTemporaryDir share_;
    void SetUp() override { plat::ShareFolderSet(share_.path()); }
    void TearDown() override {
        plat::TranslationsRemove();
        plat::ShareFolderSet({});
    }
};

TEST_F(QtTranslationsTest, QtsFolderFirstThenTheShippedOne) {
    const QStringList want{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                           QDir(share_.path()).filePath(QStringLiteral("translations"))};
    // Joined with '|' so that a mismatch prints both whole lists, order included, and not just
    // their lengths.
    EXPECT_EQ(plat::QtTranslationFolders().join(u'|').toStdString(), want.join(u'|').toStdString());
}

// The shipped file alone makes the buttons Japanese where Qt's folder has none (Windows);
// with Qt's own there, it is Qt's that is used.
TEST_F(QtTranslationsTest, ShippedFileTranslatesQtsTexts) {
    ASSERT_TRUE(Put(QDir(share_.path()).filePath(QStringLiteral("translations")), Qm::Good));
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Whether Qt's own translations folder holds a usable Japanese file decides which of the two
    // files the search over both folders has to return.
    const QString qtsOwn = plat::TranslationFileFind(
        japanese, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    const QString want =
        !qtsOwn.isEmpty()
            ? qtsOwn
            : QDir(share_.path()).filePath(QStringLiteral("translations/qtbase_ja.qm"));
    EXPECT_EQ(QDir::cleanPath(plat::TranslationFileFind(japanese, QStringLiteral("qtbase"),
                                                        plat::QtTranslationFolders()))
                  .toStdString(),
              QDir::cleanPath(want).toStdString());
    // After the install, Qt's standard Cancel button text and the file dialog's Open text must
    // come back changed from their source strings.
    plat::TranslationsInstall(japanese, share_.path(), QStringLiteral("none"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
    // Once the translators are removed, the same lookup gives the untranslated source string
    // again.
    plat::TranslationsRemove();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
