// The command-line rules: a word file is an existing file whose extension, upper-cased, is
// .TXT; a lesson file one whose extension is .inkwarde in any case.

#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The extension checked is the last one, so archive.tar.txt is a word file while words.txt.bak and
// the empty extension of words. are not; a folder or a missing path fails because only an existing
// file counts.
TEST(CommandLine, WordFileRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The rule looks only at the name and that the file exists; the empty file in the next
        // test passes too.
        f.write("一\n");
    };
    for (const char* name : {"words.txt", "WORDS2.TXT", "Words3.Txt", "words.text", "words.csv",
                             "words", "words.txt.bak", "archive.tar.txt", "words."})
        make(QString::fromUtf8(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));

    struct Case {
        const char* name;
        bool loaded;
    };
    const Case cases[] = {
        {"words.txt", true},       {"WORDS2.TXT", true},     {"Words3.Txt", true},
        {"archive.tar.txt", true}, {"words.text", false},    {"words.csv", false},
        {"words", false},          {"words.txt.bak", false}, {"words.", false},
        {"missing.txt", false},    {"folder.txt", false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        EXPECT_EQ(IsWordFileArgument(path), c.loaded) << c.name;
        // The path is returned unchanged when it is a word file, otherwise an empty string.
        EXPECT_EQ(WordFileFromArguments({path}), c.loaded ? path : QString()) << c.name;
    }
    EXPECT_FALSE(IsWordFileArgument(QString()));
}

TEST(CommandLine, OnlyTheFirstArgumentCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString words = dir.filePath("words.txt");
    QFile f(words);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_EQ(WordFileFromArguments({}), QString());
    EXPECT_EQ(WordFileFromArguments({words, dir.filePath("other.csv")}), words);
    // Only the first argument is examined, so a word file in second place is not found.
    EXPECT_EQ(WordFileFromArguments({dir.filePath("other.csv"), words}), QString());
}

TEST(CommandLine, LessonFileRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "inkwarde" with no dot has no extension and is not a lesson file.
    for (const char* name : {"a.inkwarde", "B.INKWARDE", "c.txt", "d.inkwarde.bak", "inkwarde"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.inkwarde"));
    struct Case {
        const char* name;
        bool lesson;
    };
    const Case cases[] = {
        {"a.inkwarde", true},       {"B.INKWARDE", true}, {"c.txt", false},
        {"d.inkwarde.bak", false},  {"inkwarde", false},  {"missing.inkwarde", false},
        {"folder.inkwarde", false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        EXPECT_EQ(IsLessonFileArgument(path), c.lesson) << c.name;
        EXPECT_EQ(LessonFileFromArguments({path}), c.lesson ? path : QString()) << c.name;
        // A lesson is never taken for a word file, nor a word file for a lesson.
        EXPECT_FALSE(IsLessonFileArgument(path) && IsWordFileArgument(path)) << c.name;
    }
    // The lesson file in second place is not found either: only the first argument is examined.
    EXPECT_EQ(LessonFileFromArguments({dir.filePath("c.txt"), dir.filePath("a.inkwarde")}),
              QString());
}

} // namespace
