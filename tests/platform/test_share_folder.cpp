// The shipped-files folder: found relative to the program's folder, so that any
// installation prefix (and a temporary root) works; a file is named only when it is there.

#include "platform/io/ShareFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The cases show ShareFolderOf joining relative onto programFolder and folding away ".." steps and
// a trailing slash: "/usr/local/bin/" with "../share/inkwarde" gives "/usr/local/share/inkwarde",
// and three ".." steps from "/opt/ink/bin" climb to the root before "usr/share/inkwarde" is added.
TEST(ShareFolder, FolderLiesRelativeToTheProgramsFolder) {
    const struct {
        const char* programFolder;
        const char* relative;
        const char* want;
    } cases[] = {
        {"/usr/bin", "../share/inkwarde", "/usr/share/inkwarde"},
        {"/usr/local/bin/", "../share/inkwarde", "/usr/local/share/inkwarde"},
        {"/tmp/root/usr/bin", "../share/inkwarde", "/tmp/root/usr/share/inkwarde"},
        {"/home/t/inkwarde/build/app", "../share/inkwarde",
         "/home/t/inkwarde/build/share/inkwarde"},
        {"/opt/ink/bin", "../../../usr/share/inkwarde", "/usr/share/inkwarde"},
        {"/opt/ink", "data", "/opt/ink/data"},
    };
    // Each failure message names both inputs, so a broken case can be told apart from the others
    // in the loop.
    for (const auto& c : cases)
        EXPECT_EQ(
            plat::ShareFolderOf(QString::fromUtf8(c.programFolder), QString::fromUtf8(c.relative))
                .toStdString(),
            c.want)
            << c.programFolder << " + " << c.relative;
}

// Each test gets a fresh temporary directory as the share folder; TearDown clears the override
// with an empty string, so tests that come later see the folder found from the program's location
// again.
class ShareFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    void SetUp() override { plat::ShareFolderSet(dir_.path()); }
    void TearDown() override { plat::ShareFolderSet({}); }
};

TEST_F(ShareFileTest, PresentFileIsNamedWithItsFullPath) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("help")));
    QFile page(dir_.filePath(QStringLiteral("help/index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // With an override set, ShareFolder returns that path as it was given.
    EXPECT_EQ(plat::ShareFolder(), dir_.path());
    EXPECT_EQ(plat::ShareFile(QStringLiteral("help/index.html")),
              dir_.filePath(QStringLiteral("help/index.html")));
}

TEST_F(ShareFileTest, MissingOrNoFileGivesEmpty) {
    // A folder where the file should be is no file.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("help/index.html")));
    // Every name here gives empty: "help/index.html" is a folder made above, "help" is a folder,
    // the third does not exist, and an empty name names no file.
    for (const char* name : {"help/index.html", "help", "examples/words.txt", ""})
        EXPECT_TRUE(plat::ShareFile(QString::fromUtf8(name)).isEmpty()) << name;
    // An override that points to a folder that does not exist also gives empty for a name that
    // would otherwise be looked up.
    plat::ShareFolderSet(dir_.filePath(QStringLiteral("no-such-folder")));
    EXPECT_TRUE(plat::ShareFile(QStringLiteral("help/index.html")).isEmpty());
}

TEST_F(ShareFileTest, WithoutOverrideTheProgramsOwnFolderCounts) {
    // The override set by SetUp is cleared here, so ShareFolder has to work the folder out from
    // where the program lies.
    plat::ShareFolderSet({});
    const QString folder = plat::ShareFolder();
    EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
#ifdef _WIN32
    // On Windows the shipped files lie beside the program.
    EXPECT_EQ(folder, QDir::cleanPath(QCoreApplication::applicationDirPath()))
        << folder.toStdString();
#else
    // This matches the "../share/inkwarde" step used in the first test's cases.
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/share/inkwarde"))) << folder.toStdString();
#endif
}

} // namespace
