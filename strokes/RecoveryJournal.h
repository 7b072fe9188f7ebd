#pragma once
// The recovery journal: a file the program appends to as the teacher writes, from which the
// last completed state can be read back after a crash or a power cut (described in
// docs/recovery-journal-format.md). Encoding, applying and reading only; no files.
//
// A journal is a header and a run of framed records, each with its own checksum. The first
// record is a snapshot of everything; later ones change a part of it. A reader applies
// records in order and stops at the first one that is cut short or damaged, so a write
// interrupted at any byte loses only the records it was writing.

#include "strokes/LessonFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

inline constexpr uint32_t kJournalVersion = 1;
// "INKWJRN" and 0x1A, as the lesson file's magic.
inline constexpr std::array<uint8_t, 8> kJournalMagic = {'I', 'N', 'K', 'W', 'J', 'R', 'N', 0x1A};
inline constexpr size_t kJournalHeaderBytes = 16;
// A record's frame: u32 payload length and a kind byte before the payload, a CRC-32 after.
inline constexpr size_t kJournalFrameBytes = 9;

struct TJournalState {
    TLesson lesson;          // words, current word, every page's list, the whiteboard's list
    bool whiteShown = false; // the whiteboard was on show
    std::string lessonFile;  // UTF-8: the lesson file last saved or opened, or empty
    std::string wordFile;    // UTF-8: the word file the words came from, or empty
};

// Whether some page or the whiteboard holds a stroke header.
bool JournalStateHasStrokes(const TJournalState& state);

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

// The 16 bytes a journal starts with: magic, u32 version, u32 CRC-32 of those 12 bytes.
std::vector<uint8_t> JournalHeaderEncode();

// Appends one framed record (length, kind, payload, CRC-32 over length, kind and payload).
// A snapshot must be well formed (JournalApply takes it), or no reader will apply it.
void JournalRecordEncode(const TJournalRecord& record, std::vector<uint8_t>& out);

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
};

// Reads records in order and stops at the first one that is cut short, fails its CRC, is of
// an unknown kind, is malformed or does not apply (JournalApply false). Never trusts a length
// before checking it against the bytes left; never allocates more than the bytes justify.
TJournalRead JournalRead(std::span<const uint8_t> bytes);
