#include "strokes/RecoveryJournal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

constexpr size_t kElementBytes = sizeof(TPenE);

// Record kinds, the byte after the length.
enum : uint8_t {
    kKindSnapshot = 1,
    kKindPageTail = 2,
    kKindShown = 3,
    kKindNames = 4,
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU32At(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The CRC every record of a keyed file starts from: the CRC-32 of the key's 8 bytes.
uint32_t KeyCrc(uint64_t key) {
    std::vector<uint8_t> bytes;
    PutU64(bytes, key);
    return Crc32(bytes);
}

uint32_t StrokesIn(std::span<const TPenE> list) {
    return static_cast<uint32_t>(
        std::count_if(list.begin(), list.end(), [](const TPenE& e) { return e.x == PE_DN; }));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Elements as in the lesson format: x, y (or the colour), p (or t m w a), little-endian.
void PutElements(std::vector<uint8_t>& out, std::span<const TPenE> elements) {
    for (const TPenE& e : elements) {
        PutU32(out, static_cast<uint32_t>(e.x));
        PutU32(out, static_cast<uint32_t>(e.y));
        PutU32(out, static_cast<uint32_t>(e.p));
    }
}

bool IsUtf8(const std::string& text) {
    return IsValidUtf8({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

bool AllKnown(std::span<const TPenE> elements) {
    return std::all_of(elements.begin(), elements.end(),
                       [](const TPenE& e) { return LessonElementKnown(e.x); });
}

// What LessonEncode writes and LessonDecode reads back, with names a reader accepts.
bool SnapshotIsWellFormed(const TJournalState& state) {
    const TLesson& lesson = state.lesson;
    if (!LessonIsWellFormed(lesson)) return false;
    if (!IsUtf8(state.lessonFile) || !IsUtf8(state.wordFile)) return false;
    if (!std::all_of(lesson.words.begin(), lesson.words.end(), IsUtf8)) return false;
    for (const std::vector<TPenE>& page : lesson.pages)
        if (!AllKnown(page)) return false;
    return AllKnown(lesson.whiteBoard);
}

bool CurrentFits(const TLesson& lesson, int32_t current) {
    if (lesson.words.empty()) return current == 0;
    return current >= 0 && static_cast<size_t>(current) < lesson.words.size();
}

// The list a page index names, or null when the index is out of range.
std::vector<TPenE>* PageList(TJournalState& state, uint32_t page) {
    TLesson& lesson = state.lesson;
    if (page < lesson.pages.size()) return &lesson.pages[page];
    if (page == lesson.pages.size()) return &lesson.whiteBoard;
    return nullptr;
}

// Each kind's check and change; Record is taken by value or moved, so that the reader moves
// what it decoded into the state.
template <class Snapshot> bool ApplySnapshot(TJournalState& state, Snapshot&& snapshot) {
    if (!SnapshotIsWellFormed(snapshot)) return false;
    state = std::forward<Snapshot>(snapshot);
    return true;
}

bool ApplyPageTail(TJournalState& state, const TJournalPageTail& record) {
    std::vector<TPenE>* list = PageList(state, record.page);
    if (list == nullptr || record.keep > list->size() || !AllKnown(record.tail)) return false;
    list->resize(record.keep);
    list->insert(list->end(), record.tail.begin(), record.tail.end());
    return true;
}

bool ApplyShown(TJournalState& state, const TJournalShown& record) {
    if (!CurrentFits(state.lesson, record.current)) return false;
    state.lesson.current = record.current;
    state.whiteShown = record.whiteShown;
    return true;
}

template <class Names> bool ApplyNames(TJournalState& state, Names&& record) {
    if (!IsUtf8(record.lessonFile) || !IsUtf8(record.wordFile)) return false;
    state.lessonFile = std::forward<Names>(record).lessonFile;
    state.wordFile = std::forward<Names>(record).wordFile;
    return true;
}

template <class Record> bool Apply(TJournalState& state, Record&& record) {
    return std::visit(
        [&state](auto&& r) -> bool {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, TJournalState>)
                return ApplySnapshot(state, std::forward<decltype(r)>(r));
            else if constexpr (std::is_same_v<T, TJournalPageTail>)
                return ApplyPageTail(state, r);
            else if constexpr (std::is_same_v<T, TJournalShown>)
                return ApplyShown(state, r);
            else
                return ApplyNames(state, std::forward<decltype(r)>(r));
        },
        std::forward<Record>(record));
}

// Reads a record's payload. Every length is checked against the bytes that are left before
// anything is allocated for it.
class PayloadReader {
public:
    explicit PayloadReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = GetU32(bytes_.data() + pos_);
        pos_ += 4;
        return true;
    }
    bool Byte(uint8_t& v) {
        if (Left() < 1) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool Flag(bool& v) {
        uint8_t b = 0;
        if (!Byte(b) || b > 1) return false;
        v = b == 1;
        return true;
    }
    bool Text(std::string& text) {
        uint32_t n = 0;
        if (!U32(n) || n > Left()) return false;
        const std::span<const uint8_t> bytes = bytes_.subspan(pos_, n);
        if (!IsValidUtf8(bytes)) return false;
        text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        pos_ += n;
        return true;
    }
    bool Elements(uint32_t n, std::vector<TPenE>& list) {
        if (n > Left() / kElementBytes) return false;
        list.clear();
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* p = bytes_.data() + pos_;
            TPenE e{};
            e.x = static_cast<int32_t>(GetU32(p));
            e.y = static_cast<int32_t>(GetU32(p + 4));
            e.p = static_cast<int32_t>(GetU32(p + 8));
            if (!LessonElementKnown(e.x)) return false;
            list.push_back(e);
            pos_ += kElementBytes;
        }
        return true;
    }
    std::span<const uint8_t> Rest() {
        const std::span<const uint8_t> rest = bytes_.subspan(pos_);
        pos_ = bytes_.size();
        return rest;
    }
    size_t Left() const { return bytes_.size() - pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Decodes one payload of a known kind; false when it is malformed or bytes are left over.
bool Decode(uint8_t kind, std::span<const uint8_t> payload, TJournalRecord& record) {
    PayloadReader in(payload);
    switch (kind) {
    case kKindSnapshot: {
        TJournalState state;
        if (!in.Flag(state.whiteShown) || !in.Text(state.lessonFile) || !in.Text(state.wordFile))
            return false;
        if (LessonDecode(in.Rest(), state.lesson) != TLessonError::None) return false;
        record = std::move(state);
        return true;
    }
    case kKindPageTail: {
        TJournalPageTail tail;
        uint32_t count = 0;
        if (!in.U32(tail.page) || !in.U32(tail.keep) || !in.U32(count)) return false;
        if (!in.Elements(count, tail.tail) || in.Left() != 0) return false;
        record = std::move(tail);
        return true;
    }
    case kKindShown: {
        TJournalShown shown;
        uint32_t current = 0;
        if (!in.U32(current) || !in.Flag(shown.whiteShown) || in.Left() != 0) return false;
        shown.current = static_cast<int32_t>(current);
        record = shown;
        return true;
    }
    case kKindNames: {
        TJournalNames names;
        if (!in.Text(names.lessonFile) || !in.Text(names.wordFile) || in.Left() != 0) return false;
        record = std::move(names);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool JournalStateHasStrokes(const TJournalState& state) {
    const auto hasHeader = [](const std::vector<TPenE>& list) {
        return std::any_of(list.begin(), list.end(), [](const TPenE& e) { return e.x == PE_DN; });
    };
    return std::any_of(state.lesson.pages.begin(), state.lesson.pages.end(), hasHeader) ||
           hasHeader(state.lesson.whiteBoard);
}

uint32_t JournalStrokeCount(const TJournalState& state) {
    uint32_t strokes = StrokesIn(state.lesson.whiteBoard);
    for (const std::vector<TPenE>& page : state.lesson.pages) strokes += StrokesIn(page);
    return strokes;
}

uint32_t JournalStrokesAfter(const TJournalState& before, uint32_t strokesBefore,
                             const TJournalRecord& record) {
    if (const auto* snapshot = std::get_if<TJournalState>(&record))
        return JournalStrokeCount(*snapshot);
    const auto* tail = std::get_if<TJournalPageTail>(&record);
    if (tail == nullptr) return strokesBefore;
    const std::vector<TPenE>* list = tail->page < before.lesson.pages.size()
                                         ? &before.lesson.pages[tail->page]
                                     : tail->page == before.lesson.pages.size()
                                         ? &before.lesson.whiteBoard
                                         : nullptr;
    if (list == nullptr || tail->keep > list->size()) return strokesBefore; // does not apply
    const uint32_t cut = StrokesIn(std::span(*list).subspan(tail->keep));
    return strokesBefore - std::min(cut, strokesBefore) + StrokesIn(tail->tail);
}

std::vector<uint8_t> TJournalEncoder::Header() const {
    std::vector<uint8_t> out(kJournalMagic.begin(), kJournalMagic.end());
    PutU32(out, kJournalVersion);
    PutU64(out, key_);
    PutU32(out, Crc32(out));
    return out;
}

void TJournalEncoder::Append(const TJournalRecord& record, uint32_t strokes,
                             std::vector<uint8_t>& out) {
    const size_t start = out.size();
    PutU32(out, 0); // the payload's length, filled in below
    out.push_back(0); // the kind, filled in below
    PutU32(out, sequence_++);
    PutU32(out, strokes);
    std::visit(
        [&out, start](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, TJournalState>) {
                out[start + 4] = kKindSnapshot;
                out.push_back(r.whiteShown ? 1 : 0);
                PutText(out, r.lessonFile);
                PutText(out, r.wordFile);
                const std::vector<uint8_t> lesson = LessonEncode(r.lesson);
                out.insert(out.end(), lesson.begin(), lesson.end());
            } else if constexpr (std::is_same_v<T, TJournalPageTail>) {
                out[start + 4] = kKindPageTail;
                out.reserve(out.size() + 12 + r.tail.size() * kElementBytes + 4);
                PutU32(out, r.page);
                PutU32(out, r.keep);
                PutU32(out, static_cast<uint32_t>(r.tail.size()));
                PutElements(out, r.tail);
            } else if constexpr (std::is_same_v<T, TJournalShown>) {
                out[start + 4] = kKindShown;
                PutU32(out, static_cast<uint32_t>(r.current));
                out.push_back(r.whiteShown ? 1 : 0);
            } else {
                out[start + 4] = kKindNames;
                PutText(out, r.lessonFile);
                PutText(out, r.wordFile);
            }
        },
        record);
    PutU32At(out, start, static_cast<uint32_t>(out.size() - start - (kJournalFrameBytes - 4)));
    PutU32(out, Crc32(std::span<const uint8_t>(out).subspan(start), KeyCrc(key_)));
}

std::vector<uint8_t> JournalEncode(std::span<const TJournalRecord> records, uint64_t key) {
    TJournalEncoder encoder(key);
    std::vector<uint8_t> bytes = encoder.Header();
    TJournalState state;
    uint32_t strokes = 0;
    for (const TJournalRecord& record : records) {
        // A record that does not apply leaves the state, and so the count, as it was.
        const uint32_t after = JournalStrokesAfter(state, strokes, record);
        if (JournalApply(state, record)) strokes = after;
        encoder.Append(record, strokes, bytes);
    }
    return bytes;
}

bool JournalApply(TJournalState& state, const TJournalRecord& record) {
    return Apply(state, record);
}

namespace {

// Where a version's frames put their fields.
struct FrameLayout {
    size_t frameBytes;  // the frame around a payload
    size_t beforeBytes; // frame bytes before the payload
    bool keyed;         // sequence and strokes in the frame, the key under the CRC
};
constexpr FrameLayout kLayoutV1{kJournalV1FrameBytes, 5, false};
constexpr FrameLayout kLayoutV2{kJournalFrameBytes, 13, true};

struct FrameSeen {
    uint8_t kind = 0;
    uint32_t sequence = 0;
    uint32_t strokes = 0;
    std::span<const uint8_t> payload;
    size_t bytes = 0; // the whole frame
};

// Whether a whole frame with its right CRC starts at pos.
bool FrameAt(std::span<const uint8_t> bytes, size_t pos, const FrameLayout& layout,
             uint32_t keyCrc, FrameSeen& seen) {
    if (pos > bytes.size() || bytes.size() - pos < layout.frameBytes) return false;
    const size_t left = bytes.size() - pos;
    const uint32_t length = GetU32(bytes.data() + pos);
    if (length > left - layout.frameBytes) return false; // cut short
    const std::span<const uint8_t> framed = bytes.subspan(pos, layout.beforeBytes + length);
    const uint32_t crc = layout.keyed ? Crc32(framed, keyCrc) : Crc32(framed);
    if (crc != GetU32(bytes.data() + pos + layout.beforeBytes + length)) return false;
    seen.kind = framed[4];
    if (layout.keyed) {
        seen.sequence = GetU32(framed.data() + 5);
        seen.strokes = GetU32(framed.data() + 9);
    }
    seen.payload = framed.subspan(layout.beforeBytes);
    seen.bytes = layout.frameBytes + length;
    return true;
}

// Past the damage at pos: the last whole record of this file with a later sequence number
// than `next - 1`, for the strokes the journal held when it was written; false when there is
// none. A record can only start where the records missed since pos could have ended, and the
// CRCs computed are bounded by a few times the file's size.
bool LaterRecordFind(std::span<const uint8_t> bytes, size_t pos, uint32_t next, uint32_t keyCrc,
                     uint32_t& strokes) {
    uint64_t budget = 8 * uint64_t{bytes.size()} + (1u << 20);
    bool found = false;
    uint32_t best = 0;
    for (size_t at = pos + 1; at + kJournalFrameBytes <= bytes.size(); ++at) {
        const uint32_t length = GetU32(bytes.data() + at);
        if (length > bytes.size() - at - kJournalFrameBytes) continue;
        const uint8_t kind = bytes[at + 4];
        if (kind < kKindSnapshot || kind > kKindNames) continue;
        const uint32_t sequence = GetU32(bytes.data() + at + 5);
        // At most one record per frame's bytes lies between pos and here.
        if (sequence < next || sequence - next > (at - pos) / kJournalFrameBytes) continue;
        if (budget < size_t{length} + kJournalFrameBytes) break;
        budget -= size_t{length} + kJournalFrameBytes;
        FrameSeen seen;
        if (!FrameAt(bytes, at, kLayoutV2, keyCrc, seen)) continue;
        if (!found || seen.sequence > best) {
            best = seen.sequence;
            strokes = seen.strokes;
            found = true;
        }
        at += seen.bytes - 1;
    }
    return found;
}

} // namespace

TJournalRead JournalRead(std::span<const uint8_t> bytes) {
    TJournalRead read;
    if (bytes.empty()) return read;
    // The magic first: a short file that does not start like a journal is someone else's.
    const size_t magicSeen = std::min(bytes.size(), kJournalMagic.size());
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicSeen),
                    kJournalMagic.begin())) {
        read.status = TJournalReadStatus::Foreign;
        return read;
    }
    read.status = TJournalReadStatus::NoState;
    if (bytes.size() < kJournalV1HeaderBytes) return read;
    const uint32_t version = GetU32(bytes.data() + 8);
    // Each version's header ends with the CRC of the bytes before it: the version is trusted
    // only once one of them matches, so a damaged version field is reported as damage.
    const bool v1Sealed = Crc32(bytes.first(12)) == GetU32(bytes.data() + 12);
    const bool v2Sealed = bytes.size() >= kJournalHeaderBytes &&
                          Crc32(bytes.first(20)) == GetU32(bytes.data() + 20);
    if (version > kJournalVersion && (v1Sealed || v2Sealed)) {
        read.status = TJournalReadStatus::Newer;
        return read;
    }
    size_t pos = 0;
    FrameLayout layout = kLayoutV1;
    uint32_t keyCrc = 0;
    if (version == 1 && v1Sealed) {
        pos = kJournalV1HeaderBytes;
    } else if (version == 2 && v2Sealed) {
        pos = kJournalHeaderBytes;
        layout = kLayoutV2;
        keyCrc = Crc32(bytes.subspan(12, 8));
    } else {
        return read;
    }

    uint32_t strokes = 0; // as the last record applied recorded them
    for (;;) {
        FrameSeen frame;
        if (!FrameAt(bytes, pos, layout, keyCrc, frame)) break;
        if (layout.keyed && frame.sequence != read.records) break; // stale or out of place
        // Only a snapshot starts a state.
        if (read.records == 0 && frame.kind != kKindSnapshot) break;
        TJournalRecord record;
        if (!Decode(frame.kind, frame.payload, record)) break;
        if (!Apply(read.state, std::move(record))) break;
        ++read.records;
        strokes = frame.strokes;
        pos += frame.bytes;
        read.intactBytes = pos;
    }
    if (read.records == 0) {
        read.state = TJournalState{};
        return read;
    }
    read.status = TJournalReadStatus::Ok;
    read.damaged = read.intactBytes < bytes.size();
    if (!layout.keyed) {
        read.strokesWritten = read.damaged ? 0 : JournalStrokeCount(read.state);
    } else if (!read.damaged) {
        read.strokesWritten = strokes;
    } else {
        uint32_t later = 0;
        read.strokesWritten =
            LaterRecordFind(bytes, read.intactBytes, static_cast<uint32_t>(read.records),
                            keyCrc, later)
                ? later
                : 0;
    }
    return read;
}
