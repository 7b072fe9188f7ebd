#pragma once
// Crash safety of the main window: from the first stroke on, every completed change of the
// pages (words, word on show, every page's strokes, the whiteboard's, the lesson's name)
// goes to a recovery journal of this instance in the user's state folder; a normal end
// removes it. At the next start a journal that no running instance owns is offered back.

#include "app/JournalWriter.h"
#include "strokes/JournalTracker.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TInstanceLock;
}
class QTimer;
class QWidget;
class TLessons;
class TPageDocument;
class TWordPages;

class TRecovery {
public:
    // doc: the pages journalled; lessons and pages: the lesson's and the word file's names,
    // and the restore; window: owns the restore question and the timer. folder: where the
    // journals are kept (plat::StateFolder() for the program).
    TRecovery(TPageDocument& doc, TLessons& lessons, TWordPages& pages, QWidget& window,
              QString folder);
    ~TRecovery();

    // At start: finds the newest journal that no running instance owns and asks whether to
    // restore it (破棄 is asked once more). True when its pages were restored. Damaged,
    // foreign and newer journals are set aside with a message; journals without strokes are
    // removed.
    bool Offer();
    // The pages may have changed: what changed goes to the journal now. Cheap when nothing
    // changed (pages are compared only when their lists changed).
    void Changed();
    // A normal end: the journal and its lock are removed, and nothing is written any more.
    void End();
    // The session ends (logging out, shutting down): with strokes that are in no saved
    // lesson, the pages as they are now are written to the journal, which stays for the
    // next start; with none, as End. Nothing is written afterwards.
    void SessionEnd();
    // Runs every second: takes what the change reports missed, starts a journal again from
    // a snapshot when the writer asks for one, and shows or clears the notice.
    void Tick();

    // The writer's pace; retryInterval also spaces the attempts to create the folder and lock.
    TJournalWriter::TTiming Timing;

    // The restore question: true for 復元, false for 破棄 (tests replace it).
    std::function<bool()> RestoreAsk;
    // Asked after 破棄: true for 破棄する (the journal is removed), false for 戻る (the
    // restore question again). Tests replace it.
    std::function<bool()> DiscardAsk;
    // A message in a box (the main window's).
    std::function<void(const QString&)> MessageShow;
    // A quiet notice in the status area; empty clears it.
    std::function<void(const QString&)> NoticeShow;

    // This instance's journal file (written from the first stroke on).
    QString JournalPath() const;
    // The writer, while there is one (tests and benchmarks wait for it).
    TJournalWriter* Writer() const { return writer_.get(); }

    // Journal names: "recovery-<id>.journal", owned while "recovery-<id>.lock" is locked.
    static QString LockPathOf(const QString& journalPath);
    static inline const QString kJournalPattern = QStringLiteral("recovery-*.journal");

private:
    // Creates the lock and the writer; false (with the notice shown) when the folder or the
    // lock cannot be had, tried again at a later tick.
    bool WriterEnsure();
    // The lock file was removed or replaced while this instance ran, so another start could
    // take the journal as a crashed one's: journalling goes on under a new name, from a
    // snapshot, and the old journal goes unless another instance has claimed it.
    void ClaimAnew();
    // Restores a journal's state into the pages; false when memory ran out.
    bool Restore(TJournalState state);
    void LeftoversRemove();
    // A question of two buttons, yes and no: replaced's answer when it is set, else the
    // box's (button defaultIndex is the default and what closing the box answers).
    bool Asked(const std::function<bool()>& replaced, const QString& text, const QString& yes,
               const QString& no, int defaultIndex);
    void SetAside(const QString& path, const QString& reason);
    void NoticeUpdate(bool failing);

    TPageDocument& doc_;
    TLessons& lessons_;
    TWordPages& pages_;
    QWidget& window_;
    const QString folder_;
    QString id_; // names the journal and its lock; new when the claim is made anew
    TJournalTracker tracker_;
    std::unique_ptr<plat::TInstanceLock> lock_;
    std::unique_ptr<TJournalWriter> writer_;
    QTimer* timer_ = nullptr;
    bool ended_ = false;
    bool noticeShown_ = false;
    int64_t retryAtMs_ = 0; // when the lock may be tried again after a failure
    // The words as UTF-8, made again only when the word list changed.
    QStringList wordsOf_;
    std::vector<std::string> words_;
    uint64_t wordsRevision_ = 1;
    std::string lessonFile_;
    std::string wordFile_;
};
