#pragma once
// The recovery journal's writer. A thread of its own takes the records the interface thread
// hands over, keeps the state they describe, appends them to the journal file and makes
// them durable at most once a second; it rewrites the journal as one snapshot when the file
// has grown well past what it holds. After a failure (a full disk, a folder that cannot be
// written) it goes on taking records and, some seconds later, tries again with a whole new
// file; a journal already written is only ever replaced by a complete, synced successor
// (written beside it and renamed over it), so what it held survives a disk that stays full.
// The interface thread only ever waits for a mutex.

#include "strokes/RecoveryJournal.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TJournalWriter {
public:
    struct TTiming {
        std::chrono::milliseconds syncInterval{1000}; // at most one sync per interval
        std::chrono::milliseconds retryInterval{10000};
        uint64_t compactFloorBytes = 4u << 20; // never rewritten below this size
    };

    TJournalWriter(QString path, TTiming timing);
    explicit TJournalWriter(QString path) : TJournalWriter(std::move(path), TTiming{}) {}
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;
    // Writes what is pending and syncs it; the file stays.
    ~TJournalWriter();

    // Hands records over in order; the first record ever must be a snapshot.
    void Post(std::vector<TJournalRecord> records);
    // Waits until everything posted so far is written and synced; true when it is.
    bool Flush();
    // Stops the thread and removes the file (a normal end of the program).
    void Remove();

    // The last attempt to write or sync failed; a retry is pending.
    bool Failing() const { return failing_.load(); }
    // A record did not fit the state the writer keeps (the tracker and the writer disagree):
    // the next records must start with a snapshot. Reading it clears it.
    bool SnapshotWanted() { return snapshotWanted_.exchange(false); }
    // Bytes of the journal file as last written.
    uint64_t FileBytes() const { return fileBytes_.load(); }
    const QString& Path() const { return path_; }

private:
    void Run();
    void Stop();

    const QString path_;
    const TTiming timing_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    std::vector<TJournalRecord> queue_;
    bool stop_ = false;
    uint64_t flushAsked_ = 0; // flush requests made
    uint64_t flushDone_ = 0;  // flush requests answered
    bool flushOk_ = false;

    std::atomic<bool> failing_{false};
    std::atomic<bool> snapshotWanted_{false};
    std::atomic<uint64_t> fileBytes_{0};
    std::thread thread_;
};
