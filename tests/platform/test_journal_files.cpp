// The files the recovery journal lives in: a file that grows by appending and is replaced
// whole without ever showing half of either, a full disk and unwritable folders reported as
// failures that leave the intact content, the state folder's place and making, and the
// instance lock that a killed process gives up.

#include "platform/io/AppendFile.h"
#include "platform/io/InstanceLock.h"
#include "platform/io/StateFolder.h"
#include "support/FileSizeLimit.h"
#include "support/RunsAsRoot.h"
#include "support/ScopedEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

using plat::TAppendFile;
using plat::TInstanceLock;

std::vector<uint8_t> Bytes(size_t count, uint8_t seed) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

void MakeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Windows keeps no POSIX modes: a new file or folder takes its folder's access list there
// (under the user's profile, the user's own), and stat reports 0666 or 0777 whatever it is.
#ifdef _WIN32
constexpr bool kPosixModes = false;
#else
constexpr bool kPosixModes = true;
#endif

// Root ignores file modes; on Windows a mode only sets the read-only attribute.
bool RootIgnoresPermissions() {
    return !PosixPermissionsHold();
}

class AppendFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Everything in the folder, so that a temporary file left behind shows.
    QStringList Entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(AppendFileTest, AppendsReadBackInOrder) {
    const QString path = Path("recovery-1.journal");
    TAppendFile file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Create(path));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Path(), path);
    if (kPosixModes) {
        EXPECT_EQ(ModeOf(path), 0600u);
    }

    // Small appends, nothing at all, and a large one.
    std::vector<uint8_t> want;
    for (const std::vector<uint8_t>& part :
         {Bytes(12, 1), Bytes(0, 0), Bytes(1, 9), Bytes(3 << 20, 4), Bytes(40, 2)}) {
        ASSERT_TRUE(file.Append(part));
        want = Joined(want, part);
        EXPECT_EQ(file.Size(), want.size());
    }
    EXPECT_TRUE(file.Sync());
    EXPECT_EQ(ReadAll(path), want);

    // Closing keeps the file; creating it again starts it empty.
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_EQ(ReadAll(path), want);
    ASSERT_TRUE(file.Create(path));
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_TRUE(ReadAll(path).empty());
    ASSERT_TRUE(file.Append(Bytes(5, 3)));
    EXPECT_EQ(ReadAll(path), Bytes(5, 3));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("recovery-1.journal")});
}

// The journal's writer creates its file again, to write it whole, while it still holds it open.
TEST_F(AppendFileTest, CreateAgainWhileOpenStartsEmpty) {
    const QString path = Path("recovery-3.journal");
    TAppendFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append(Bytes(300, 6)));
    ASSERT_TRUE(file.Create(path));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_TRUE(ReadAll(path).empty());
    ASSERT_TRUE(file.Append(Bytes(9, 8)));
    EXPECT_TRUE(file.Sync());
    EXPECT_EQ(ReadAll(path), Bytes(9, 8));
    EXPECT_EQ(file.Size(), 9u);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("recovery-3.journal")});
}

TEST_F(AppendFileTest, DestructionClosesWithoutRemoving) {
    const QString path = Path("kept.journal");
    {
        TAppendFile file;
        ASSERT_TRUE(file.Create(path));
        ASSERT_TRUE(file.Append(Bytes(30, 5)));
    }
    EXPECT_EQ(ReadAll(path), Bytes(30, 5));
}

TEST_F(AppendFileTest, ReplaceWithContinuesAtTheNewEnd) {
    const QString path = Path("recovery-2.journal");
    TAppendFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append(Bytes(500, 1)));

    // Shorter than before, then longer, then empty: each time the appends that follow land
    // right after the new content, never at the old end or in a file of the old name.
    for (const size_t size : {size_t{20}, size_t{2000}, size_t{0}}) {
        const std::vector<uint8_t> snapshot = Bytes(size, static_cast<uint8_t>(size));
        ASSERT_TRUE(file.ReplaceWith(snapshot)) << size;
        EXPECT_EQ(file.Size(), size);
        EXPECT_EQ(ReadAll(path), snapshot) << size;
        ASSERT_TRUE(file.Append(Bytes(7, 99)));
        EXPECT_TRUE(file.Sync());
        EXPECT_EQ(ReadAll(path), Joined(snapshot, Bytes(7, 99))) << size;
        EXPECT_EQ(file.Size(), size + 7);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("recovery-2.journal")}) << size;
    }
    if (kPosixModes) {
        EXPECT_EQ(ModeOf(path), 0600u);
    }
}

// What a full disk does to each step: the step fails, the file keeps what it held before it,
// nothing is left beside it, and once there is room again appends go on from the intact end.
TEST_F(AppendFileTest, FullDiskFailsAndKeepsTheIntactContent) {
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QString path = Path("full.journal");
    TAppendFile file;
    ASSERT_TRUE(file.Create(path));
    const std::vector<uint8_t> first = Bytes(60, 1);
    {
        FileSizeLimit full(100);
        ASSERT_TRUE(full.Ok());
        ASSERT_TRUE(file.Append(first));
        // 40 of these 60 bytes would fit: they must not stay as a torn tail.
        EXPECT_FALSE(file.Append(Bytes(60, 2)));
        EXPECT_EQ(file.Size(), first.size());
        EXPECT_EQ(ReadAll(path), first);
        EXPECT_FALSE(file.ReplaceWith(Bytes(200, 3)));
        EXPECT_EQ(ReadAll(path), first);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("full.journal")});
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Path(), path);
    }
    ASSERT_TRUE(file.Append(Bytes(10, 4)));
    EXPECT_TRUE(file.Sync());
    EXPECT_EQ(ReadAll(path), Joined(first, Bytes(10, 4)));
    EXPECT_EQ(file.Size(), 70u);
}

// The device that answers every write with "no space left on device".
TEST_F(AppendFileTest, NoSpaceLeftIsAFailure) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    TAppendFile file;
    ASSERT_TRUE(file.Create(QStringLiteral("/dev/full")));
    EXPECT_FALSE(file.Append(Bytes(1, 1)));
    EXPECT_FALSE(file.Append(Bytes(70000, 1)));
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(AppendFileTest, CreateFailsWhereNoFileCanBe) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    MakeFile(Path("plain"), "x");
    for (const char* name : {"missing/recovery.journal", "folder", "plain/recovery.journal"}) {
        TAppendFile file;
        EXPECT_FALSE(file.Create(Path(name))) << name;
        EXPECT_FALSE(file.IsOpen()) << name;
    }
    TAppendFile unnamed;
    EXPECT_FALSE(unnamed.Create(QString()));

    // A file already open stays open, under its name, when another cannot be made.
    const QString path = Path("open.journal");
    TAppendFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append(Bytes(4, 1)));
    EXPECT_FALSE(file.Create(Path("missing/other.journal")));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Path(), path);
    ASSERT_TRUE(file.Append(Bytes(4, 2)));
    EXPECT_EQ(ReadAll(path), Joined(Bytes(4, 1), Bytes(4, 2)));
}

TEST_F(AppendFileTest, ClosedFileRefusesEverything) {
    TAppendFile file;
    const std::vector<uint8_t> bytes = Bytes(3, 1);
    EXPECT_FALSE(file.Append(bytes));
    EXPECT_FALSE(file.Sync());
    EXPECT_FALSE(file.ReplaceWith(bytes));
    ASSERT_TRUE(file.Create(Path("closed.journal")));
    file.Close();
    EXPECT_FALSE(file.Append(bytes));
    EXPECT_FALSE(file.Sync());
    EXPECT_FALSE(file.ReplaceWith(bytes));
    EXPECT_TRUE(ReadAll(Path("closed.journal")).empty());
}

// The temporary file's name is taken by a folder: the replacement cannot be written.
TEST_F(AppendFileTest, ReplaceWithFailsWhenTheTemporaryFileCannotBeMade) {
    const QString path = Path("blocked.journal");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("blocked.journal.tmp")));
    TAppendFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append(Bytes(9, 1)));
    EXPECT_FALSE(file.ReplaceWith(Bytes(3, 2)));
    EXPECT_EQ(ReadAll(path), Bytes(9, 1));
    EXPECT_EQ(file.Size(), 9u);
    ASSERT_TRUE(file.Append(Bytes(2, 3)));
    EXPECT_EQ(ReadAll(path), Joined(Bytes(9, 1), Bytes(2, 3)));
    EXPECT_TRUE(QFileInfo(Path("blocked.journal.tmp")).isDir());
}

// Needs permissions to hold: run_unprivileged.sh runs it as "nobody" under root.
TEST_F(AppendFileTest, UnwritableFolderRefusesCreateAndReplaceWith) {
    if (RootIgnoresPermissions())
        GTEST_SKIP() << "root ignores file permissions (run_unprivileged.sh runs this)";
    const QString locked = Path("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString path = locked + QStringLiteral("/recovery.journal");
    TAppendFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Append(Bytes(50, 1)));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));

    TAppendFile other;
    EXPECT_FALSE(other.Create(locked + QStringLiteral("/other.journal")));
    EXPECT_FALSE(other.IsOpen());

    EXPECT_FALSE(file.ReplaceWith(Bytes(10, 2)));
    EXPECT_EQ(ReadAll(path), Bytes(50, 1));
    // The file itself is still writable: appends go on after the old content.
    ASSERT_TRUE(file.Append(Bytes(5, 3)));
    EXPECT_TRUE(file.Sync());
    EXPECT_EQ(ReadAll(path), Joined(Bytes(50, 1), Bytes(5, 3)));
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("recovery.journal")});
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(FileRemove, GoneAfterwardsOrSaysNot) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("recovery.journal"));
    MakeFile(file, "journal");
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        QString path;
        bool removed;
    } cases[] = {
        {file, true},
        {file, true}, // already gone
        {dir.filePath(QStringLiteral("missing/recovery.journal")), true},
        {folder, false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::FileRemove(c.path), c.removed) << c.path.toStdString();
        EXPECT_FALSE(QFileInfo(c.path).isFile()) << c.path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(StateFolder, FollowsXdgStateHomeOnlyWhenAbsolute) {
    QTemporaryDir home;
    ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    const QString fallback = home.path() + QStringLiteral("/.local/state/inkwarde");
    const struct {
        const char* state; // null: unset
        QString want;
    } cases[] = {
        {"/srv/state", QStringLiteral("/srv/state/inkwarde")},
        {"/srv/state/", QStringLiteral("/srv/state/inkwarde")},
        {"relative/state", fallback},
        {"", fallback},
        {nullptr, fallback},
    };
#ifdef _WIN32
    // Windows has no XDG folders: the state folder is in the local application-data folder,
    // whatever XDG_STATE_HOME says.
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    ASSERT_FALSE(local.isEmpty());
    const QString windowsWant = QDir::cleanPath(local + QStringLiteral("/inkwarde"));
#endif
    for (const auto& c : cases) {
        ScopedEnv state("XDG_STATE_HOME", c.state ? QByteArray(c.state) : QByteArray());
        if (!c.state) qunsetenv("XDG_STATE_HOME");
#ifdef _WIN32
        EXPECT_EQ(plat::StateFolder(), windowsWant) << (c.state ? c.state : "(unset)");
#else
        EXPECT_EQ(plat::StateFolder(), c.want) << (c.state ? c.state : "(unset)");
#endif
    }
    // Finding the folder does not make it.
    EXPECT_FALSE(QFileInfo::exists(fallback));
}

TEST(FolderEnsure, MakesMissingFoldersPrivateAndLeavesExistingOnes) {
    QTemporaryDir dir;
    const QString base = dir.path();
    ASSERT_TRUE(QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther));
    // A wide umask must not widen what is made.
    const mode_t oldMask = ::umask(0);
    const QString deep = base + QStringLiteral("/state/inkwarde/journals");
    const bool made = plat::FolderEnsure(deep);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    if (kPosixModes) {
        for (const char* part : {"/state", "/state/inkwarde", "/state/inkwarde/journals"})
            EXPECT_EQ(ModeOf(base + QString::fromUtf8(part)), 0700u) << part;
        EXPECT_EQ(ModeOf(base), 0755u);
    }

    // Already there: true, and its permissions stay.
    EXPECT_TRUE(plat::FolderEnsure(base));
    EXPECT_TRUE(plat::FolderEnsure(deep + QLatin1Char('/')));
    if (kPosixModes) {
        EXPECT_EQ(ModeOf(base), 0755u);
    }

    MakeFile(base + QStringLiteral("/plain"), "x");
    for (const QString& blocked :
         {base + QStringLiteral("/plain"), base + QStringLiteral("/plain/below"), QString()}) {
        EXPECT_FALSE(plat::FolderEnsure(blocked)) << blocked.toStdString();
    }
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/plain")).isFile());
}

TEST(FolderEnsure, UnwritableParentFails) {
    if (RootIgnoresPermissions())
        GTEST_SKIP() << "root ignores file permissions (run_unprivileged.sh runs this)";
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(plat::FolderEnsure(locked + QStringLiteral("/state/inkwarde")));
    EXPECT_FALSE(QFileInfo::exists(locked + QStringLiteral("/state")));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(FilesNewestFirst, MatchingFilesByModificationTime) {
    QTemporaryDir dir;
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    // Named against their age, so that an order by name would show.
    const struct {
        const char* name;
        int minutes;
    } files[] = {
        {"recovery-a.journal", 10},     {"recovery-b.journal", 30}, {"recovery-c.journal", 20},
        {"recovery-d.journal.tmp", 40}, {"recovery-e.lock", 50},    {"RECOVERY-f.JOURNAL", 60},
        {"other.journal", 70},
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromUtf8(f.name));
        MakeFile(path, "j");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(base.addSecs(f.minutes * 60), QFileDevice::FileModificationTime));
    }
    // Neither a folder nor a link matches as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("recovery-x.journal")));
#ifndef _WIN32
    // On Windows QFile::link makes a shell shortcut, to the file system an ordinary file.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("recovery-a.journal")),
                            dir.filePath(QStringLiteral("recovery-y.journal"))));
#endif

    const QString pattern = QStringLiteral("recovery-*.journal");
    QStringList want{QStringLiteral("recovery-b.journal"), QStringLiteral("recovery-c.journal"),
                     QStringLiteral("recovery-a.journal")};
#ifdef _WIN32
    // Windows' file names ignore case: RECOVERY-f.JOURNAL is the name recovery-f.journal there.
    want.prepend(QStringLiteral("RECOVERY-f.JOURNAL"));
#endif
    EXPECT_EQ(plat::FilesNewestFirst(dir.path(), pattern), want);
    EXPECT_TRUE(plat::FilesNewestFirst(dir.filePath(QStringLiteral("missing")), pattern).isEmpty());
    EXPECT_TRUE(plat::FilesNewestFirst(QString(), pattern).isEmpty());
    EXPECT_TRUE(plat::FilesNewestFirst(dir.path(), QStringLiteral("none-*")).isEmpty());
}

class InstanceLockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("recovery-1.lock"));

    // Starts the holder program on path and returns what it printed: "held" or "busy".
    static std::string StartHolder(QProcess& holder, const QString& lockPath) {
        holder.start(QStringLiteral(INKWARDE_LOCK_HOLDER_PATH), {lockPath});
        if (!holder.waitForStarted(10000)) return "not started";
        while (!holder.canReadLine())
            if (!holder.waitForReadyRead(10000)) return "no answer";
        return holder.readLine().trimmed().toStdString();
    }
};

TEST_F(InstanceLockTest, OneHolderAtATimeInThisProcess) {
    EXPECT_FALSE(QFileInfo::exists(path));
    auto first = TInstanceLock::TryAcquire(path);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(TInstanceLock::TryAcquire(path));
    EXPECT_FALSE(TInstanceLock::TryAcquire(path));

    // Another lock file is another lock.
    EXPECT_TRUE(TInstanceLock::TryAcquire(dir.filePath(QStringLiteral("recovery-2.lock"))));

    first.reset();
    EXPECT_TRUE(QFileInfo(path).isFile());
    auto second = TInstanceLock::TryAcquire(path);
    EXPECT_TRUE(second);
    EXPECT_FALSE(TInstanceLock::TryAcquire(path));
}

// A removed lock file could be made again and taken by anyone: the holder can tell. Where
// the name of a held file stays until its holder lets go (Windows), nobody can take it.
TEST_F(InstanceLockTest, AHolderKnowsWhenItsFileIsNoLongerTheOneThere) {
    auto held = TInstanceLock::TryAcquire(path);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->StillInPlace());
    QFile::remove(path);
    auto other = TInstanceLock::TryAcquire(path);
    if (!other) {
        EXPECT_TRUE(QFileInfo::exists(path));
        return;
    }
    EXPECT_FALSE(held->StillInPlace());
    EXPECT_TRUE(other->StillInPlace());
}

TEST_F(InstanceLockTest, NoLockWhereNoFileCanBe) {
    EXPECT_FALSE(TInstanceLock::TryAcquire(dir.filePath(QStringLiteral("missing/x.lock"))));
    EXPECT_FALSE(TInstanceLock::TryAcquire(dir.path()));
    EXPECT_FALSE(TInstanceLock::TryAcquire(QString()));
}

TEST_F(InstanceLockTest, AnotherProcessIsRefusedUntilTheHolderEnds) {
    {
        auto mine = TInstanceLock::TryAcquire(path);
        ASSERT_TRUE(mine);
        QProcess refused;
        EXPECT_EQ(StartHolder(refused, path), "busy");
        refused.closeWriteChannel();
        EXPECT_TRUE(refused.waitForFinished(10000));
    }

    // Held by another process: refused here while it runs, free once it ends normally.
    QProcess holder;
    ASSERT_EQ(StartHolder(holder, path), "held");
    EXPECT_FALSE(TInstanceLock::TryAcquire(path));
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(TInstanceLock::TryAcquire(path));
}

TEST_F(InstanceLockTest, AKilledHolderLeavesTheLockFree) {
    QProcess holder;
    ASSERT_EQ(StartHolder(holder, path), "held");
    EXPECT_FALSE(TInstanceLock::TryAcquire(path));
    holder.kill(); // SIGKILL: nothing of the holder runs any more
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitStatus(), QProcess::CrashExit);
    auto mine = TInstanceLock::TryAcquire(path);
    EXPECT_TRUE(mine);
    QProcess late;
    EXPECT_EQ(StartHolder(late, path), "busy");
    late.closeWriteChannel();
    EXPECT_TRUE(late.waitForFinished(10000));
}

} // namespace
