/*
 * Keeps a recovery journal of the open pages and offers an orphaned one back at the next start. A
 * timer on the window calls Tick every second, and the window calls Changed after edits. Changed
 * gathers the words, the page and whiteboard lists and the file names into a TJournalSource;
 * tracker_ turns that into records, and writer_ appends them. The lock and writer are made only
 * once there are strokes, and a journal counts as owned while its lock file is held. Offer runs
 * once at start; End or SessionEnd stops all writing, and ClaimAnew moves the journal to a new
 * name when the lock file vanished.
 */
#include "app/Recovery.h"

#include "app/JournalWriter.h"
#include "app/Lessons.h"
#include "app/PageDocument.h"
#include "app/WordPages.h"
#include "platform/io/AppendFile.h"
#include "platform/io/InstanceLock.h"
#include "platform/io/StateFolder.h"
#include "platform/io/WholeFile.h"
#include "platform/ui/MessageBox.h"
#include "strokes/PenList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <exception>

namespace {

// How often the pages are looked at besides the changes the window reports, and the
// writer's failures turned into the notice.
constexpr int kTickMs = 1000;
// Journals larger than this are set aside unread.
constexpr qint64 kMaxJournalBytes = 1024LL * 1024 * 1024;

// LockPathOf strips this suffix to get the lock's name, and LeftoversRemove adds it back.
const QString kJournalSuffix = QStringLiteral(".journal");

// Shown through NoticeShow while the journal cannot be written, and cleared with an empty string.
QString NoticeText() {
    return QStringLiteral("復元用の記録を書き込めません");
}

// A journal read only up to damage: how much came back, and where the journal is kept.
QString DamagedText(uint32_t restored, uint32_t written) {
    const QString head = QStringLiteral("前回の筆跡の記録の一部が壊れていました。");
    const QString tail = QStringLiteral("記録は次の名前で残してあります。");
    // Three cases. When nothing was restored, the text names the strokes that were written (if
    // any). When written exceeds restored, both counts are given: written 12 and restored 9 give
    // "12 画のうち 9 画を復元しました". Otherwise only the restored count is given.
    if (restored == 0)
        return head +
               (written > 0 ? QStringLiteral("記録にあった %1 画は復元できませんでした。").arg(written)
                            : QStringLiteral("復元できる筆跡はありませんでした。")) +
               tail;
    if (written > restored)
        return head + QStringLiteral("%1 画のうち %2 画を復元しました。").arg(written).arg(restored) +
               tail;
    return head + QStringLiteral("読めたところまでの %1 画を復元しました。").arg(restored) + tail;
}

// The process id plus 64 random bits as 16 zero-padded hex digits, so a reused pid still gives a
// new name. Pid 4120, for instance, gives "4120-" followed by 16 hex digits.
QString InstanceId() {
    return QStringLiteral("%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

// The timer is parented to the window and starts at once. Using the timer as the connection's
// context drops the connection when the timer is deleted.
TRecovery::TRecovery(TPageDocument& doc, TLessons& lessons, TWordPages& pages, QWidget& window,
                     QString folder)
    : doc_(doc), lessons_(lessons), pages_(pages), window_(window), folder_(std::move(folder)),
      id_(InstanceId()) {
    timer_ = new QTimer(&window_);
    timer_->setInterval(kTickMs);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
    timer_->start();
}

TRecovery::~TRecovery() {
    // Deleted first so that no Tick can run while the other members are being torn down.
    delete timer_;
    // Not a normal end (End was not called): the journal stays for the next start.
    writer_.reset();
}

// Built anew on each call because ClaimAnew replaces id_.
QString TRecovery::JournalPath() const {
    return QDir(folder_).filePath(QStringLiteral("recovery-") + id_ + kJournalSuffix);
}

// "…/recovery-12-ab.journal" becomes "…/recovery-12-ab.lock". A path without the suffix just gets
// ".lock" appended.
QString TRecovery::LockPathOf(const QString& journalPath) {
    QString path = journalPath;
    if (path.endsWith(kJournalSuffix)) path.chop(kJournalSuffix.size());
    return path + QStringLiteral(".lock");
}

// Once a lock is held it is kept, and only the writer is made again. After a failed folder or lock
// attempt, every call returns false until retryAtMs_, which spaces the attempts by
// Timing.retryInterval.
bool TRecovery::WriterEnsure() {
    if (writer_) return true;
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    if (now < retryAtMs_) return false;
    if (!lock_ && plat::FolderEnsure(folder_))
        lock_ = plat::TInstanceLock::TryAcquire(LockPathOf(JournalPath()));
    if (!lock_) {
        retryAtMs_ = now + Timing.retryInterval.count();
        NoticeUpdate(true);
        return false;
    }
    writer_ = std::make_unique<TJournalWriter>(JournalPath(), Timing);
    return true;
}

void TRecovery::Changed() {
    // After End or SessionEnd nothing more is written.
    if (ended_) return;
    try {
        // The words are converted to UTF-8 only when the list differs from the last one seen. The
        // revision bump tells the tracker that they changed without it having to compare them.
        if (doc_.WordList != wordsOf_) {
            std::vector<std::string> words;
            words.reserve(static_cast<size_t>(doc_.WordList.size()));
            for (const QString& word : doc_.WordList) words.push_back(word.toUtf8().toStdString());
            // Swapped in only after every conversion succeeded, so a failed allocation leaves the
            // old words and revision in place.
            words_.swap(words);
            wordsOf_ = doc_.WordList;
            ++wordsRevision_;
        }
        lessonFile_ = lessons_.FileName.toUtf8().toStdString();
        wordFile_ = pages_.FileName.toUtf8().toStdString();
        std::vector<const TPenList*> pages;
        pages.reserve(doc_.PenLists.size());
        for (const std::unique_ptr<TPenList>& list : doc_.PenLists) pages.push_back(list.get());

        TJournalSource source;
        source.words = &words_;
        source.wordsRevision = wordsRevision_;
        // With no words the current index is sent as 0, whatever CrSt holds.
        source.current = doc_.WordList.isEmpty() ? 0 : doc_.CrSt;
        source.whiteShown = doc_.isWhite;
        source.lessonFile = lessonFile_;
        source.wordFile = wordFile_;
        source.pages = pages;
        source.whiteBoard = doc_.WBPenList.get();

        // Returns the records for what differs from the previous Sync, or the whole state after a
        // Reset.
        std::vector<TJournalRecord> records = tracker_.Sync(source);
        if (!writer_) {
            // No file before the first stroke; the first one starts it with a snapshot.
            const bool strokes = tracker_.HoldsStrokes();
            // Reset before the writer exists, so the Sync that follows its creation yields a full
            // snapshot. With no strokes yet, no file or lock is made and nothing is kept.
            tracker_.Reset();
            if (!strokes || !WriterEnsure()) return;
            records = tracker_.Sync(source);
        }
        // The records are handed over. Writing them is the writer's work, and its failures show up
        // through Failing in Tick.
        writer_->Post(std::move(records));
    } catch (const std::exception&) {
        // No memory for the records: the journal starts again from a snapshot.
        tracker_.Reset();
    }
}

void TRecovery::Tick() {
    if (ended_) return;
    // The lock file was removed or replaced, so the journal moves to a new name before this tick's
    // changes are taken.
    if (lock_ && !lock_->StillInPlace()) ClaimAnew();
    // The tracker is cleared so this tick's Changed sends a full snapshot.
    if (writer_ && writer_->SnapshotWanted()) tracker_.Reset();
    Changed();
    // Without a writer, the notice stays only while a lock attempt has failed and none is held.
    NoticeUpdate(writer_ ? writer_->Failing() : (retryAtMs_ != 0 && !lock_));
}

void TRecovery::ClaimAnew() {
    const QString oldPath = JournalPath();
    // The order matters. The old writer is closed before the id changes, so its queued records
    // still land in the old path.
    writer_.reset(); // writes what it was given into the old journal first
    lock_.reset();
    id_ = InstanceId();
    tracker_.Reset();
    // Clearing the back-off lets Changed try the new lock at once. A writer is made there only if
    // the pages hold strokes.
    retryAtMs_ = 0;
    Changed();
    if (writer_ && !writer_->Flush()) return; // the old one stays until this one is on disk
    // Getting the old lock means no other instance has claimed that journal, so the journal, its
    // .tmp and its lock are removed. Without strokes no writer was made, and the old files go at
    // once.
    if (const auto unclaimed = plat::TInstanceLock::TryAcquire(LockPathOf(oldPath))) {
        plat::FileRemove(oldPath);
        plat::FileRemove(oldPath + QStringLiteral(".tmp"));
        plat::FileRemove(LockPathOf(oldPath));
    }
}

// Only transitions reach NoticeShow, so the status area is set or cleared once per change rather
// than every tick.
void TRecovery::NoticeUpdate(bool failing) {
    if (failing == noticeShown_) return;
    noticeShown_ = failing;
    if (NoticeShow) NoticeShow(failing ? NoticeText() : QString());
}

void TRecovery::End() {
    if (ended_) return;
    // Set first, so a Changed or Tick called later returns at once.
    ended_ = true;
    timer_->stop();
    if (writer_) writer_->Remove();
    writer_.reset();
    plat::FileRemove(JournalPath() + QStringLiteral(".tmp"));
    // The lock file is removed while still held, then released, so no other start can take the
    // journal in between.
    if (lock_) {
        plat::FileRemove(LockPathOf(JournalPath()));
        lock_.reset();
    }
}

// With unsaved strokes, the final state is flushed and the journal, lock file and held lock stay
// for the next start. ended_ then stops any further writing.
void TRecovery::SessionEnd() {
    if (ended_) return;
    if (!lessons_.HasUnsavedStrokes()) {
        End();
        return;
    }
    Changed();
    if (writer_) writer_->Flush();
    ended_ = true;
    timer_->stop();
}

void TRecovery::SetAside(const QString& path, const QString& reason) {
    // Any earlier ".damaged" file of the same name is removed first, then replaced. The message
    // names the new path, or the old one if the rename failed.
    const QString aside = path + QStringLiteral(".damaged");
    plat::FileRemove(aside);
    const bool moved = QDir().rename(path, aside);
    if (MessageShow)
        MessageShow(reason + QStringLiteral("\n") + QDir::toNativeSeparators(moved ? aside : path));
}

// The lesson, its file name and the word file name are restored, and the whiteboard is switched to
// when it was shown. An exception from any step gives false.
bool TRecovery::Restore(TJournalState state) {
    try {
        const QString lessonFile = QString::fromStdString(state.lessonFile);
        const QString wordFile = QString::fromStdString(state.wordFile);
        lessons_.PagesShow(std::move(state.lesson), lessonFile, false);
        pages_.FileName = wordFile;
        if (state.whiteShown) pages_.ToWhiteBoard();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TRecovery::LeftoversRemove() {
    // Locks of instances that ended before their first stroke, and rewrites cut short.
    const QDir dir(folder_);
    // A lock file whose journal is missing belongs to an instance that ended before its first
    // stroke. This instance's own lock is skipped even though it has no journal yet.
    for (const QString& name : plat::FilesNewestFirst(folder_, QStringLiteral("recovery-*.lock"))) {
        const QString lockPath = dir.filePath(name);
        QString journal = lockPath;
        // Five is the length of ".lock".
        journal.chop(5); // ".lock"
        journal += kJournalSuffix;
        if (QFileInfo::exists(journal) || lockPath == LockPathOf(JournalPath())) continue;
        // Getting the lock shows no running instance holds it, so its leftover .tmp and lock file
        // are removed.
        if (const auto held = plat::TInstanceLock::TryAcquire(lockPath)) {
            plat::FileRemove(journal + QStringLiteral(".tmp"));
            plat::FileRemove(lockPath);
        }
    }
}

bool TRecovery::Asked(const std::function<bool()>& replaced, const QString& text,
                      const QString& yes, const QString& no, int defaultIndex) {
    if (replaced) return replaced();
    // Closing the box or Escape counts as the default, the safe answer.
    return plat::QuestionAsk(&window_, text, {yes, no}, defaultIndex, defaultIndex) == 0;
}

bool TRecovery::Offer() {
    LeftoversRemove();
    // Newest first. The first journal that reaches the restore question ends the loop, whatever
    // the answer.
    const QStringList names = plat::FilesNewestFirst(folder_, kJournalPattern);
    for (const QString& name : names) {
        const QString path = QDir(folder_).filePath(name);
        if (path == JournalPath()) continue;
        // A running instance holds the lock of its own journal.
        const std::unique_ptr<plat::TInstanceLock> lock =
            plat::TInstanceLock::TryAcquire(LockPathOf(path));
        if (!lock) continue;
        QByteArray bytes;
        const plat::FileReadStatus status = plat::FileReadWhole(path, kMaxJournalBytes, bytes);
        if (status == plat::FileReadStatus::Unreadable) continue; // gone meanwhile, or not ours
        TJournalRead read;
        // Only a complete read is parsed. For TooLarge, read keeps its default and is not used.
        if (status == plat::FileReadStatus::Ok)
            read = JournalRead({reinterpret_cast<const uint8_t*>(bytes.constData()),
                                static_cast<size_t>(bytes.size())});
        // The raw bytes are released before any question or restore.
        bytes = QByteArray();
        const auto removeBoth = [&] {
            plat::FileRemove(path);
            plat::FileRemove(path + QStringLiteral(".tmp"));
            plat::FileRemove(LockPathOf(path));
        };
        // A journal over 1 GiB is set aside and its lock file removed, so it is not offered again.
        if (status == plat::FileReadStatus::TooLarge) {
            SetAside(path, QStringLiteral("前回の筆跡の記録が大きすぎるため復元できませんでした。"
                                          "記録は次の名前で残してあります。"));
            plat::FileRemove(LockPathOf(path));
            continue;
        }
        switch (read.status) {
        case TJournalReadStatus::Empty:
            removeBoth(); // made, but killed before anything was written
            continue;
        case TJournalReadStatus::Foreign:
        case TJournalReadStatus::NoState:
            SetAside(path, QStringLiteral("前回の筆跡の記録が壊れているため復元できませんでした。"
                                          "記録は次の名前で残してあります。"));
            plat::FileRemove(LockPathOf(path));
            continue;
        case TJournalReadStatus::Newer:
            SetAside(path,
                     QStringLiteral("前回の筆跡の記録は新しい版のインクワード 筆順のものです。"
                                    "この版では復元できません。記録は次の名前で残してあります。"));
            plat::FileRemove(LockPathOf(path));
            continue;
        case TJournalReadStatus::Ok:
            break;
        }
        // A journal without strokes is removed when it was intact. A damaged one is kept aside,
        // because the strokes it wrote could not be read.
        if (!JournalStateHasStrokes(read.state)) {
            if (read.damaged) {
                SetAside(path, DamagedText(0, read.strokesWritten));
                plat::FileRemove(LockPathOf(path));
            } else {
                removeBoth();
            }
            continue;
        }

        // 破棄 cannot be undone: it is asked once more, 戻る (the default) leads back to the
        // first question.
        while (!Asked(RestoreAsk, QStringLiteral("前回の筆跡が残っています。復元しますか？"),
                      QStringLiteral("復元"), QStringLiteral("破棄"), 0)) {
            if (!Asked(DiscardAsk,
                       QStringLiteral("前回の筆跡を破棄すると元に戻せません。破棄しますか？"),
                       QStringLiteral("破棄する"), QStringLiteral("戻る"), 1))
                continue;
            removeBoth();
            return false;
        }
        // Counted before the state is moved into Restore.
        const uint32_t restored = JournalStrokeCount(read.state);
        if (!Restore(std::move(read.state))) {
            if (MessageShow)
                MessageShow(
                    QStringLiteral("メモリが足りないため前回の筆跡を復元できませんでした。"));
            return false; // the journal stays for another start
        }
        // The pages are this instance's journal now; the old one goes once that is on disk,
        // or is kept aside when it could not be read to its end.
        Changed();
        if (read.damaged) {
            if (writer_) writer_->Flush();
            SetAside(path, DamagedText(restored, read.strokesWritten));
            plat::FileRemove(path + QStringLiteral(".tmp"));
            plat::FileRemove(LockPathOf(path));
        } else if (writer_ && writer_->Flush()) {
            removeBoth();
        }
        return true;
    }
    return false;
}
