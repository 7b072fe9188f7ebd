#include "app/JournalWriter.h"

#include "platform/io/AppendFile.h"

#include <QRandomGenerator>
#include <algorithm>
#include <exception>

namespace {

using Clock = std::chrono::steady_clock;

// The journal of a state: the header and one snapshot, under a new key (every file written
// has its own, so blocks of an earlier file are never read as this one's). encoder goes on
// numbering the records appended after it.
std::vector<uint8_t> WholeJournal(const TJournalState& state, uint32_t strokes,
                                  TJournalEncoder& encoder) {
    TJournalEncoder fresh(QRandomGenerator::system()->generate64());
    std::vector<uint8_t> bytes = fresh.Header();
    fresh.Append(TJournalRecord{state}, strokes, bytes);
    encoder = fresh;
    return bytes;
}

} // namespace

TJournalWriter::TJournalWriter(QString path, TTiming timing)
    : path_(std::move(path)), timing_(timing) {
    thread_ = std::thread([this] { Run(); });
}

TJournalWriter::~TJournalWriter() {
    Stop();
}

void TJournalWriter::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void TJournalWriter::Post(std::vector<TJournalRecord> records) {
    if (records.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
            queue_ = std::move(records);
        } else {
            for (TJournalRecord& record : records) queue_.push_back(std::move(record));
        }
    }
    wake_.notify_one();
}

bool TJournalWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_) return false;
    const uint64_t ticket = ++flushAsked_;
    wake_.notify_one();
    flushed_.wait(lock, [&] { return flushDone_ >= ticket || stop_; });
    return flushDone_ >= ticket && flushOk_;
}

void TJournalWriter::Remove() {
    Stop();
    plat::FileRemove(path_);
    fileBytes_ = 0;
}

void TJournalWriter::Run() {
    plat::TAppendFile file;
    TJournalState state;         // what the records so far describe
    uint32_t strokes = 0;        // the strokes state holds
    TJournalEncoder encoder(0);  // of the file written; replaced with every whole new file
    bool haveState = false;      // a snapshot has arrived
    bool rewrite = true;         // the next write makes a whole new file
    bool unsynced = false;       // bytes written since the last sync
    uint64_t compactAt = timing_.compactFloorBytes;
    Clock::time_point lastSync = Clock::now() - timing_.syncInterval;
    Clock::time_point retryAt = Clock::now();

    // A failure keeps the file open as it is: everything appended before the failing step is
    // still whole there (a failed append is cut off again), and the retry replaces it only
    // by a complete, synced successor (ReplaceWith), never by truncating it.
    const auto fail = [&] {
        failing_ = true;
        rewrite = true;
        unsynced = false;
        retryAt = Clock::now() + timing_.retryInterval;
    };

    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Sleep until there is work: records, a flush, the end, a sync or a retry due.
        Clock::time_point deadline = Clock::time_point::max();
        if (unsynced) deadline = lastSync + timing_.syncInterval;
        if (haveState && rewrite) deadline = std::min(deadline, retryAt);
        const auto woken = [&] { return stop_ || !queue_.empty() || flushAsked_ > flushDone_; };
        if (deadline == Clock::time_point::max())
            wake_.wait(lock, woken);
        else
            wake_.wait_until(lock, deadline, woken);
        std::vector<TJournalRecord> batch;
        batch.swap(queue_);
        const bool stopping = stop_;
        const uint64_t flushTicket = flushAsked_;
        lock.unlock();

        // The records change the state kept here, and make the bytes to append.
        std::vector<uint8_t> bytes;
        try {
            for (const TJournalRecord& record : batch) {
                const bool snapshot = std::holds_alternative<TJournalState>(record);
                if (!haveState && !snapshot) continue; // nothing to apply it to
                const uint32_t strokesAfter = JournalStrokesAfter(state, strokes, record);
                if (!JournalApply(state, record)) {
                    snapshotWanted_ = true;
                    continue;
                }
                strokes = strokesAfter;
                haveState = true;
                if (!rewrite) encoder.Append(record, strokes, bytes);
            }
        } catch (const std::exception&) {
            // No memory for the bytes: write the state whole later.
            bytes.clear();
            fail();
        }
        batch.clear();

        const Clock::time_point now = Clock::now();
        if (haveState && rewrite && (now >= retryAt || stopping || flushTicket > flushDone_)) {
            try {
                TJournalEncoder next(0);
                const std::vector<uint8_t> whole = WholeJournal(state, strokes, next);
                const bool written = file.IsOpen()
                                         ? file.ReplaceWith(whole)
                                         : file.Create(path_) && file.Append(whole) && file.Sync();
                if (written) {
                    encoder = next;
                    rewrite = false;
                    failing_ = false;
                    lastSync = now;
                    compactAt = std::max<uint64_t>(timing_.compactFloorBytes, 4 * whole.size());
                    fileBytes_ = file.Size();
                } else {
                    fail();
                }
            } catch (const std::exception&) {
                fail();
            }
        } else if (!rewrite && !bytes.empty()) {
            if (file.Append(bytes)) {
                unsynced = true;
                fileBytes_ = file.Size();
            } else {
                fail();
            }
        }
        // A journal grown well past its content is rewritten as one snapshot (a failure
        // leaves the old file, which is still whole, to be appended to).
        if (!rewrite && file.Size() > compactAt) {
            try {
                TJournalEncoder next(0);
                const std::vector<uint8_t> whole = WholeJournal(state, strokes, next);
                if (file.ReplaceWith(whole)) {
                    encoder = next;
                    compactAt = std::max<uint64_t>(timing_.compactFloorBytes, 4 * whole.size());
                    unsynced = false;
                    lastSync = Clock::now();
                    fileBytes_ = file.Size();
                } else {
                    compactAt = file.Size() * 2;
                }
            } catch (const std::exception&) {
                compactAt = file.Size() * 2;
            }
        }
        const bool flushing = flushTicket > flushDone_;
        if (unsynced && (flushing || stopping || Clock::now() - lastSync >= timing_.syncInterval)) {
            if (file.Sync()) {
                unsynced = false;
                lastSync = Clock::now();
            } else {
                fail();
            }
        }

        lock.lock();
        if (flushing) {
            flushDone_ = flushTicket;
            flushOk_ = haveState && !rewrite && !unsynced;
            flushed_.notify_all();
        }
        if (stopping && queue_.empty()) break;
    }
    flushDone_ = flushAsked_;
    flushed_.notify_all();
    lock.unlock();
    file.Close();
}
