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

        Check(read.damaged == (read.intactBytes < bytes.size()), "damage reported otherwise");
        const std::vector<uint8_t> again =
            JournalEncode(std::span<const TJournalRecord>(std::vector<TJournalRecord>{read.state}),
                          bytes.size());
        const TJournalRead back = JournalRead(again);
        Check(back.status == TJournalReadStatus::Ok && back.records == 1 &&
                  back.intactBytes == again.size(),
              "a state written again is not read whole");
        Check(SameJournalState(back.state, read.state), "a state written again reads otherwise");
        Check(!back.damaged && back.strokesWritten == JournalStrokeCount(read.state),
              "a state written again reports other strokes");
    }
    if (bytes.empty()) return;
    CheckCut(bytes, read, read.intactBytes);
    CheckCut(bytes, read, bytes.size() - 1);
    CheckCut(bytes, read, bytes.size() / 2);
    // A cut the input chooses, somewhere in its last record or beyond.
    CheckCut(bytes, read, bytes.size() - bytes.back() % bytes.size());
}

// The same bytes with every checksum made right: the header's, and each frame's as far as
// the lengths lead, with the sequence numbers in order (version 2, or 1 when the version
// field says so). Random bytes almost never carry their checksums; these reach the payloads'
// checks.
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
    const bool v1 = get(8) == 1;
    const size_t header = v1 ? kJournalV1HeaderBytes : kJournalHeaderBytes;
    const size_t frame = v1 ? kJournalV1FrameBytes : kJournalFrameBytes;
    const size_t before = frame - 4;
    put(header - 4, Crc32(std::span<const uint8_t>(out).first(header - 4)));
    const uint32_t keyCrc = v1 ? 0 : Crc32(std::span<const uint8_t>(out).subspan(12, 8));
    size_t pos = header;
    uint32_t sequence = 0;
    while (out.size() - pos >= frame) {
        const uint32_t length = get(pos);
        if (length > out.size() - pos - frame) break;
        if (!v1) put(pos + 5, sequence++);
        const std::span<const uint8_t> framed =
            std::span<const uint8_t>(out).subspan(pos, before + size_t{length});
        put(pos + before + length, v1 ? Crc32(framed) : Crc32(framed, keyCrc));
        pos += frame + length;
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
