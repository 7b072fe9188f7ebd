// Recovery journals of any bytes: reading never crashes, hangs or allocates more than the
// bytes justify; a state read is well formed and written again as a header and one snapshot
// reads back the same; the bytes up to the end of the last record applied read back the
// same state; and any shorter or longer cut reads a state no further than the cut.

#include "strokes/RecoveryJournal.h"
#include "tests/support/SameJournalState.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "recovery journal check failed: %s\n", what);
    std::abort();
}

// A cut of the journal: it reads as the bytes before it did, never past the cut, and as
// the whole journal once the cut lies at or after the end of the last record applied.
void CheckCut(std::span<const uint8_t> bytes, const TJournalRead& whole, size_t cut) {
    const TJournalRead read = JournalRead(bytes.first(cut));
    Check(read.intactBytes <= cut, "a cut read past its end");
    Check(read.records <= whole.records, "a cut applied more records than the whole journal");
    if (whole.status != TJournalReadStatus::Ok) {
        Check(read.status != TJournalReadStatus::Ok, "a cut read a state the journal has not");
        return;
    }
    if (cut >= whole.intactBytes) {
        Check(read.status == TJournalReadStatus::Ok, "a cut after the last record lost it");
        Check(read.records == whole.records && read.intactBytes == whole.intactBytes,
              "a cut after the last record read other records");
        Check(SameJournalState(read.state, whole.state),
              "a cut after the last record read another state");
    }
}

void CheckJournal(std::span<const uint8_t> bytes) {
    const TJournalRead read = JournalRead(bytes);
    Check((read.status == TJournalReadStatus::Empty) == bytes.empty(), "empty or not");
    Check(read.intactBytes <= bytes.size(), "intact bytes past the end");
    if (read.status != TJournalReadStatus::Ok) {
        Check(read.records == 0 && read.intactBytes == 0, "no state but records applied");
    } else {
        Check(read.records >= 1 && read.intactBytes >= kJournalHeaderBytes + kJournalFrameBytes,
              "a state without a record");
        TJournalState fresh;
        Check(JournalApply(fresh, TJournalRecord(read.state)), "a state read is not well formed");

        std::vector<uint8_t> again = JournalHeaderEncode();
        JournalRecordEncode(read.state, again);
        const TJournalRead back = JournalRead(again);
        Check(back.status == TJournalReadStatus::Ok && back.records == 1 &&
                  back.intactBytes == again.size(),
              "a state written again is not read whole");
        Check(SameJournalState(back.state, read.state), "a state written again reads otherwise");
    }
    if (bytes.empty()) return;
    CheckCut(bytes, read, read.intactBytes);
    CheckCut(bytes, read, bytes.size() - 1);
    CheckCut(bytes, read, bytes.size() / 2);
    // A cut the input chooses, somewhere in its last record or beyond.
    CheckCut(bytes, read, bytes.size() - bytes.back() % bytes.size());
}

// The same bytes with every checksum made right: the header's, and each frame's as far as
// the lengths lead. Random bytes almost never carry their checksums; these reach the
// payloads' checks.
std::vector<uint8_t> Resealed(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    const auto put = [&out](size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const auto get = [&out](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(out[at + i]) << (8 * i);
        return v;
    };
    if (out.size() < kJournalHeaderBytes) return out;
    put(12, Crc32(std::span<const uint8_t>(out).first(12)));
    size_t pos = kJournalHeaderBytes;
    while (out.size() - pos >= kJournalFrameBytes) {
        const uint32_t length = get(pos);
        if (length > out.size() - pos - kJournalFrameBytes) break;
        put(pos + 5 + length,
            Crc32(std::span<const uint8_t>(out).subspan(pos, 5 + size_t{length})));
        pos += kJournalFrameBytes + length;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CheckJournal(bytes);
    if (size >= kJournalHeaderBytes) CheckJournal(Resealed(bytes));
    return 0;
}
