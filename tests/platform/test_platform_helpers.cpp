// The system services: generation, text replacement, the file dialog's request, save
// extensions, the documents and data folders.

#include "platform/ui/FileDialogs.h"
#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"
#include "platform/io/UserFolders.h"
#include "support/PrivateUserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(OSVersionGet, ThisSystemCountsAsCurrent) {
    EXPECT_GE(OSVersionGet(), 60);
    // Resetting the global to 0 makes OSVersionInit compute it afresh instead of keeping a value
    // set earlier.
    OSVersion = 0;
    OSVersionInit();
    EXPECT_EQ(OSVersion, OSVersionGet());
}

TEST(ReplaceAll, ReplacesEveryOccurrenceOnce) {
    // A NUL character as the replacement, to show that ReplaceAll keeps embedded zeros in a
    // QString.
    const QString nul(QChar(0));
    struct Case {
        QString text, search, replacement, expected;
    } cases[] = {
        {"a|b|c", "|", nul, "a" + nul + "b" + nul + "c"},
        {"||", "|", "x", "xx"},
        {"abc", "|", "x", "abc"},
        // A replacement that holds the search text is not searched again.
        {"a|b", "|", "||", "a||b"},
        {"aaa", "a", "aa", "aaaaaa"},
        // An empty search text changes nothing (and does not loop).
        {"abc", "", "x", "abc"},
        {"", "|", "x", ""},
    };
    // The search resumes after each inserted replacement. "aaa" with "a" replaced by "aa" yields
    // six a's, not an endless loop.
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text.toStdString();
}

TEST(SaveExtGet, ThreeTypesAndNothingElse) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "jpg"}, {1, "bmp"}, {2, "png"}, {3, ""}, {-1, ""}, {1000, ""}};
    for (const auto& [type, ext] : cases)
        EXPECT_EQ(SaveExtGet(type), QString::fromLatin1(ext)) << type;
}

// Captures what FileDialogExecute hands to the dialog, and answers it.
class FileDialogExecuteTest : public testing::Test {
protected:
    void SetUp() override {
        // Replaces the real dialog. Each call records the request, counts the run and returns
        // answer_, where an empty optional stands for cancelling.
        plat::SetFileDialogRunner([this](const plat::FileDialogRequest& request) {
            seen_ = request;
            ++runs_;
            return answer_;
        });
    }
    // Clears the runner, since the lambda holds this and must not outlive the fixture.
    void TearDown() override { plat::SetFileDialogRunner({}); }

    plat::FileDialogRequest seen_;
    int runs_ = 0;
    std::optional<QString> answer_;
};

TEST_F(FileDialogExecuteTest, FilterPartsReachTheDialogAsPairs) {
    QString name = QStringLiteral("x.jpg");
    answer_ = QStringLiteral("/tmp/chosen.bmp");
    ASSERT_TRUE(FileDialogExecute(nullptr, 2, "jpg", "JPEG Format|*.jpg|BMP Format|*.bmp", "",
                                  "", name, false, true, false, false, false));
    // The filter string alternates description and pattern. Each pair becomes "Description
    // (pattern)", and the chosen path replaces name.
    EXPECT_EQ(seen_.nameFilters,
              QStringList({QStringLiteral("JPEG Format (*.jpg)"), QStringLiteral("BMP Format (*.bmp)")}));
    EXPECT_EQ(seen_.filterIndex, 2);
    EXPECT_EQ(seen_.fileName, QStringLiteral("x.jpg"));
    EXPECT_EQ(name, QStringLiteral("/tmp/chosen.bmp"));
}

TEST_F(FileDialogExecuteTest, PatternListsAndOddPartsAndEmptyFilter) {
    QString name;
    FileDialogExecute(nullptr, 1, "", "All Formats|*.jpg;*.jpeg;*.bmp;*.png|Lonely", "", "", name,
                      false, false, false, false, true);
    // Semicolons between patterns become spaces, and the trailing "Lonely", which has no pattern,
    // is dropped.
    EXPECT_EQ(seen_.nameFilters,
              QStringList({QStringLiteral("All Formats (*.jpg *.jpeg *.bmp *.png)")}));
    // An empty filter string gives no name filters at all.
    FileDialogExecute(nullptr, 1, "", "", "", "", name, false, false, false, false, true);
    EXPECT_TRUE(seen_.nameFilters.isEmpty());
}

TEST_F(FileDialogExecuteTest, OptionsAndTextsArePassedThrough) {
    QString name = QStringLiteral("words.txt");
    // The first flag chooses opening over saving and the second asks for an overwrite prompt, as
    // the two calls' opposite results show.
    FileDialogExecute(nullptr, 1, "txt", "テキストファイル|*.txt", "/data", "Open Image File", name,
                      true, false, true, true, true);
    EXPECT_TRUE(seen_.isOpen);
    EXPECT_TRUE(seen_.fileMustExist);
    EXPECT_FALSE(seen_.overwritePrompt);
    EXPECT_TRUE(seen_.noDereferenceLinks);
    EXPECT_EQ(seen_.defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(seen_.initialDir, QStringLiteral("/data"));
    EXPECT_EQ(seen_.title, QStringLiteral("Open Image File"));

    FileDialogExecute(nullptr, 4, "png", "a|*.a", "", "", name, false, true, false, false, false);
    EXPECT_FALSE(seen_.isOpen);
    EXPECT_FALSE(seen_.fileMustExist);
    EXPECT_TRUE(seen_.overwritePrompt);
    EXPECT_FALSE(seen_.noDereferenceLinks);
    EXPECT_TRUE(seen_.title.isEmpty());
}

TEST_F(FileDialogExecuteTest, CancelLeavesTheFileName) {
    QString name = QStringLiteral("keep.png");
    // An empty answer is a cancel. FileDialogExecute returns false, leaves name as it was, and the
    // runner ran once.
    answer_.reset();
    EXPECT_FALSE(FileDialogExecute(nullptr, 1, "", "a|*.a", "", "", name, false, false, false,
                                   false, false));
    EXPECT_EQ(name, QStringLiteral("keep.png"));
    EXPECT_EQ(runs_, 1);
}

// A private home, so the user's real documents folder is never touched.
class FolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }
    QTemporaryDir home_;
    // Declared after home_ so it is constructed once home_ exists, because it uses that folder's
    // path.
    PrivateUserFolders folders_{home_.path(), home_.path() + "/config"};
};

TEST_F(FolderTest, TheDocumentsFolderIsTheSystemsUnlessAnotherIsPutInPlace) {
    // A folder put in place wins. PersonalFolderGet returns it in native separators with a
    // trailing separator.
    plat::DocumentsFolderSet(home_.filePath("elsewhere"));
    EXPECT_EQ(PersonalFolderGet(), QDir::toNativeSeparators(home_.filePath("elsewhere") + "/"));
    // An empty string removes the override, and the system's documents location applies again.
    plat::DocumentsFolderSet(QString());
    const QString system =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    ASSERT_FALSE(system.isEmpty());
    EXPECT_EQ(PersonalFolderGet(), QDir::toNativeSeparators(system + "/"));
}

TEST_F(FolderTest, DataFolderIsCreatedInsideTheDocumentsFolder) {
    const QString personal = PersonalFolderGet();
    EXPECT_TRUE(personal.endsWith(QDir::separator()));
    EXPECT_TRUE(QDir::fromNativeSeparators(personal).startsWith(home_.path()));

    const QString data = DataFolderGet();
    // The data folder is the personal folder plus "Inkwarde". Asking for it creates it and any
    // missing parents.
    EXPECT_EQ(data, personal + "Inkwarde");
    EXPECT_TRUE(QFileInfo(data).isDir()); // with its missing parent, the documents folder
    EXPECT_EQ(DataFolderGet(), data);     // and again once it exists
}

TEST_F(FolderTest, DataFolderIsReturnedWhenItCannotBeCreated) {
    // A file where the documents folder should be makes creation fail.
    QFile blocker(QDir::fromNativeSeparators(PersonalFolderGet()).chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creating the folder fails because a file is in the way, yet the path is still returned.
    const QString data = DataFolderGet();
    EXPECT_TRUE(data.endsWith("Inkwarde"));
    EXPECT_FALSE(QFileInfo(data).isDir());
}

} // namespace
