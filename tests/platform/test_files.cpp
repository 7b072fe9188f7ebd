// Whole-file reading and writing, and the PDF pages: a write that fails half-way (the disk
// full) leaves the old file as it was; reading refuses what is too large; a PDF gets one
// page per picture.

#include "platform/io/PdfFile.h"
#include "platform/io/WholeFile.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "support/PdfPages.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunsAsRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one in the comparisons below.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Writes through QFile directly, not through the code under test, so each test's starting content
// does not depend on FileWriteWhole; a failed ASSERT here ends only this helper, not the calling
// test.
void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(WholeFileTest, FailedWriteLeavesTheOldFile) {
    // Skips where no file size limit can be set, since the full disk is imitated by one.
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.inkwarde"));
    const QByteArray old(1000, 'o');
    WriteRaw(path, old);
    {
        // The 4096-byte limit holds only to the end of this block: the 64 KiB write cannot fit,
        // the 100-byte one can, and the later read and rewrite run without it.
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(plat::FileWriteWhole(path, QByteArray(64 * 1024, 'n')));
        // A write that fits still succeeds under the same limit.
        const QString small = dir.filePath(QStringLiteral("small.bin"));
        EXPECT_TRUE(plat::FileWriteWhole(small, QByteArray(100, 's')));
        EXPECT_EQ(ReadAll(small), QByteArray(100, 's'));
    }
    EXPECT_EQ(ReadAll(path), old);
    // No temporary file is left behind beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // With the limit lifted the same write succeeds, so the earlier failure came from the limit
    // alone.
    EXPECT_TRUE(plat::FileWriteWhole(path, QByteArray(64 * 1024, 'n')));
    EXPECT_EQ(ReadAll(path), QByteArray(64 * 1024, 'n'));
}

// A folder where no temporary file can be made, the file itself writable: the save fails
// and the old file stays whole, never rewritten in place (a kill half-way would lose it).
TEST(WholeFileTest, AnUnwritableFolderKeepsTheOldFileWhole) {
    if (!PosixPermissionsHold())
        GTEST_SKIP() << "the folder's mode stops neither root nor anyone on Windows";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("lesson.inkwarde"));
    const QByteArray old(1000, 'o');
    WriteRaw(path, old);
    // Taking write permission from the folder stops any new file being made in it, while the file
    // itself stays writable.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool written = plat::FileWriteWhole(path, QByteArray(5000, 'n'));
    // Write permission is given back before any expectation, so the temporary folder can still be
    // removed afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), old);
    // Only the lesson file is in the folder; a leftover temporary file would raise the count.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(WholeFileTest, ReadWholeRefusesMissingFoldersAndTooLarge) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    WriteRaw(path, QByteArray(100, 'x'));
    QByteArray bytes("unchanged");
    // A limit of 99 refuses the 100-byte file; this and the three failures after it must leave the
    // output array untouched, as checked further down.
    EXPECT_EQ(plat::FileReadWhole(path, 99, bytes), plat::FileReadStatus::TooLarge);
    EXPECT_EQ(plat::FileReadWhole(dir.filePath(QStringLiteral("none")), 1000, bytes),
              plat::FileReadStatus::Unreadable);
    // A folder path counts as unreadable, not as too large.
    EXPECT_EQ(plat::FileReadWhole(dir.path(), 1000, bytes), plat::FileReadStatus::Unreadable);
    EXPECT_EQ(plat::FileReadWhole(QString(), 1000, bytes), plat::FileReadStatus::Unreadable);
    EXPECT_EQ(bytes, QByteArray("unchanged"));
    EXPECT_EQ(plat::FileReadWhole(path, 100, bytes), plat::FileReadStatus::Ok);
    EXPECT_EQ(bytes, QByteArray(100, 'x'));
}

TEST(PdfPagesTest, OnePagePerPictureWrittenWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    plat::Bitmap picture;
    picture.SetSize(64, 48);
    picture.GetCanvas().brush = {0x336699, plat::BrushStyle::Solid};
    picture.GetCanvas().FillRect({0, 0, 64, 48});

    struct Case {
        int pictures;
        bool saved;
    };
    // With zero pictures the save fails, and no file may appear at the path.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        QFile::remove(path);
        // The title holds non-ASCII text.
        plat::PdfPages pdf(QStringLiteral("テスト"));
        for (int i = 0; i < c.pictures; ++i) EXPECT_TRUE(pdf.AddPage(picture));
        EXPECT_EQ(pdf.PageCount(), c.pictures);
        EXPECT_EQ(pdf.Save(path), c.saved) << c.pictures;
        const QByteArray bytes = ReadAll(path);
        if (c.saved) {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            EXPECT_EQ(PdfPageObjects(bytes), c.pictures);
        } else {
            EXPECT_FALSE(QFile::exists(path));
        }
    }

    plat::PdfPages refused(QStringLiteral("x"));
    plat::Bitmap empty;
    // An unsized bitmap and an 8-bit indexed one are both refused, and the page count stays zero.
    EXPECT_FALSE(refused.AddPage(empty));
    plat::Bitmap grey(plat::PixelFormat::Indexed8);
    grey.SetSize(4, 4);
    EXPECT_FALSE(refused.AddPage(grey));
    EXPECT_EQ(refused.PageCount(), 0);
}

TEST(PdfPagesTest, FailedSaveLeavesTheOldFile) {
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    WriteRaw(path, "old");
    plat::Bitmap picture;
    picture.SetSize(400, 300);
    // Noise, so that the page does not compress below the limit.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            picture.Row32(y)[x] =
                static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF;
    plat::PdfPages pdf(QStringLiteral("x"));
    ASSERT_TRUE(pdf.AddPage(picture));
    {
        // 1024 bytes is far below the size of the noisy page, so the save must fail part-way
        // through.
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(pdf.Save(path));
    }
    // The failed save left the earlier three bytes as they were.
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}

} // namespace
