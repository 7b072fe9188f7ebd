#pragma once
// The recovery journal: a file the program appends to as the teacher writes, from which the
// last completed state can be read back after a crash or a power cut (described in
// docs/recovery-journal-format.md). Encoding, applying and reading only; no files.
//
// A journal is a header and a run of framed records, each with its own checksum. The first
// record is a snapshot of everything; later ones change a part of it. A reader applies
// records in order and stops at the first one that is cut short or damaged, so a write
// interrupted at any byte loses only the records it was writing. Every file has a random key
// of its own and numbers its records, both under each record's checksum: a block of an older
// file, or of this one from another place, is refused rather than applied.

#include "strokes/LessonFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

inline constexpr uint32_t kJournalVersion = 2;
// "INKWJRN" and 0x1A, as the lesson file's magic.
inline constexpr std::array<uint8_t, 8> kJournalMagic = {'I', 'N', 'K', 'W', 'J', 'R', 'N', 0x1A};
// Magic, u32 version, u64 key, u32 CRC-32 of the 20 bytes before it.
inline constexpr size_t kJournalHeaderBytes = 24;
// A record's frame: u32 payload length, a kind byte, u32 sequence number and u32 strokes
// before the payload, a CRC-32 (of the key and the frame) after.
inline constexpr size_t kJournalFrameBytes = 17;
// Version 1 (still read): a 16-byte header without a key, frames of length, kind, payload
// and a CRC-32 of those.
inline constexpr size_t kJournalV1HeaderBytes = 16;
inline constexpr size_t kJournalV1FrameBytes = 9;

struct TJournalState {
    TLesson lesson;          // words, current word, every page's list, the whiteboard's list
    bool whiteShown = false; // the whiteboard was on show
    std::string lessonFile;  // UTF-8: the lesson file last saved or opened, or empty
    std::string wordFile;    // UTF-8: the word file the words came from, or empty
};

// Whether some page or the whiteboard holds a stroke header.
bool JournalStateHasStrokes(const TJournalState& state);
// The stroke headers on every page and the whiteboard.
uint32_t JournalStrokeCount(const TJournalState& state);

// A page's list: keep its first `keep` elements, then append `tail`.
struct TJournalPageTail {
    uint32_t page = 0; // word page index; lesson.pages.size() means the whiteboard
    uint32_t keep = 0;
    std::vector<TPenE> tail;
};
struct TJournalShown {
    int32_t current = 0;
    bool whiteShown = false;
};
struct TJournalNames {
    std::string lessonFile;
    std::string wordFile;
};
using TJournalRecord = std::variant<TJournalState /* a snapshot: replaces everything */,
                                    TJournalPageTail, TJournalShown, TJournalNames>;

// Writes one journal file: its header, then its records numbered from 0. A new file (a
// rewrite included) takes a new encoder with a new random key.
class TJournalEncoder {
public:
    explicit TJournalEncoder(uint64_t key) : key_(key) {}
    // The 24 bytes the file starts with.
    std::vector<uint8_t> Header() const;
    // Appends one framed record; strokes: JournalStrokeCount of the state once it is applied
    // (what a reader reports as written when later records are lost). A snapshot must be well
    // formed (JournalApply takes it), or no reader will apply it.
    void Append(const TJournalRecord& record, uint32_t strokes, std::vector<uint8_t>& out);
    uint32_t NextSequence() const { return sequence_; }

private:
    uint64_t key_;
    uint32_t sequence_ = 0;
};

// A whole journal of records: the header and every record, each with the strokes of the state
// it leaves (a record that does not apply leaves the state as it was).
std::vector<uint8_t> JournalEncode(std::span<const TJournalRecord> records, uint64_t key);

// The strokes after record is applied to before, which holds strokesBefore: counted on the
// part a page tail changes only, so a writer keeps the count in step cheaply.
uint32_t JournalStrokesAfter(const TJournalState& before, uint32_t strokesBefore,
                             const TJournalRecord& record);

// Applies a record; false (state untouched) when it does not fit the state: a page index out
// of range, keep past the list's end, a snapshot that is not well formed (page count, current
// word, UTF-8 of the words and names, element kinds), a current word out of range, a name
// that is not UTF-8, an element of an unknown kind.
bool JournalApply(TJournalState& state, const TJournalRecord& record);

enum class TJournalReadStatus : uint8_t {
    Ok,      // state holds the last intact state
    Empty,   // no bytes
    Foreign, // not a recovery journal (magic)
    Newer,   // a journal of a later format version (checked after the header's CRC)
    NoState, // header damaged or cut, or no intact snapshot as first record
};

struct TJournalRead {
    TJournalReadStatus status = TJournalReadStatus::Empty;
    TJournalState state;    // valid when status is Ok
    size_t intactBytes = 0; // bytes up to the end of the last record applied
    size_t records = 0;     // records applied
    // Bytes follow the last record applied: the journal was not read to its end, and what
    // they held is lost.
    bool damaged = false;
    // The strokes the journal held at its last record that could be read whole: the last one
    // applied, or when damaged the last one of this file found past the damage; 0 when that
    // is not known (damage with nothing whole after it, or a version-1 journal).
    uint32_t strokesWritten = 0;
};

// Reads records in order and stops at the first one that is cut short, fails its CRC, is out
// of sequence, is of an unknown kind, is malformed or does not apply (JournalApply false).
// Past that point it only looks for later whole records of the same file, to learn how many
// strokes the journal held. Never trusts a length before checking it against the bytes left;
// never allocates more than the bytes justify; the search past damage is bounded.
TJournalRead JournalRead(std::span<const uint8_t> bytes);
