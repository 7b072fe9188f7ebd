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

void PutU32At(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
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

std::vector<uint8_t> JournalHeaderEncode() {
    std::vector<uint8_t> out(kJournalMagic.begin(), kJournalMagic.end());
    PutU32(out, kJournalVersion);
    PutU32(out, Crc32(out));
    return out;
}

void JournalRecordEncode(const TJournalRecord& record, std::vector<uint8_t>& out) {
    const size_t start = out.size();
    PutU32(out, 0); // the payload's length, filled in below
    std::visit(
        [&out](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, TJournalState>) {
                out.push_back(kKindSnapshot);
                out.push_back(r.whiteShown ? 1 : 0);
                PutText(out, r.lessonFile);
                PutText(out, r.wordFile);
                const std::vector<uint8_t> lesson = LessonEncode(r.lesson);
                out.insert(out.end(), lesson.begin(), lesson.end());
            } else if constexpr (std::is_same_v<T, TJournalPageTail>) {
                out.push_back(kKindPageTail);
                out.reserve(out.size() + 12 + r.tail.size() * kElementBytes + 4);
                PutU32(out, r.page);
                PutU32(out, r.keep);
                PutU32(out, static_cast<uint32_t>(r.tail.size()));
                PutElements(out, r.tail);
            } else if constexpr (std::is_same_v<T, TJournalShown>) {
                out.push_back(kKindShown);
                PutU32(out, static_cast<uint32_t>(r.current));
                out.push_back(r.whiteShown ? 1 : 0);
            } else {
                out.push_back(kKindNames);
                PutText(out, r.lessonFile);
                PutText(out, r.wordFile);
            }
        },
        record);
    PutU32At(out, start, static_cast<uint32_t>(out.size() - start - 5));
    PutU32(out, Crc32(std::span<const uint8_t>(out).subspan(start)));
}

bool JournalApply(TJournalState& state, const TJournalRecord& record) {
    return Apply(state, record);
}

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
    if (bytes.size() < kJournalHeaderBytes) return read;
    if (Crc32(bytes.first(12)) != GetU32(bytes.data() + 12)) return read;
    const uint32_t version = GetU32(bytes.data() + 8);
    if (version > kJournalVersion) {
        read.status = TJournalReadStatus::Newer;
        return read;
    }
    if (version == 0) return read;

    size_t pos = kJournalHeaderBytes;
    while (bytes.size() - pos >= kJournalFrameBytes) {
        const size_t left = bytes.size() - pos;
        const uint32_t length = GetU32(bytes.data() + pos);
        if (length > left - kJournalFrameBytes) break; // cut short
        const std::span<const uint8_t> framed = bytes.subspan(pos, 5 + size_t{length});
        if (Crc32(framed) != GetU32(bytes.data() + pos + 5 + length)) break;
        const uint8_t kind = framed[4];
        // Only a snapshot starts a state.
        if (read.records == 0 && kind != kKindSnapshot) break;
        TJournalRecord record;
        if (!Decode(kind, framed.subspan(5), record)) break;
        if (!Apply(read.state, std::move(record))) break;
        ++read.records;
        pos += kJournalFrameBytes + length;
        read.intactBytes = pos;
    }
    if (read.records > 0) {
        read.status = TJournalReadStatus::Ok;
    } else {
        read.state = TJournalState{};
    }
    return read;
}
