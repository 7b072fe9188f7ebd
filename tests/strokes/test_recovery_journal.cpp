// The recovery journal: the documented header and frames, each record kind written and read
// back, records that do not fit refused without a change, and a journal cut or torn anywhere
// in its last write read back as the state before that write.

#include "strokes/RecoveryJournal.h"
#include "support/SameJournalState.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds a point element; the empty braces zero every field first.
TPenE Point(int32_t x, int32_t y, int32_t p = 512) {
    TPenE e{};
    e.x = x;
    e.y = y;
    e.p = p;
    return e;
}

// Builds a pen-down header with colour c, t = 0 and a = 255, the same values AddPenDn is given in
// the pen list tests.
TPenE Header(int32_t color, uint8_t mode = 2, uint8_t width = 4) {
    TPenE e{};
    e.x = PE_DN;
    e.c = color;
    e.t = 0;
    e.m = mode;
    e.w = width;
    e.a = 255;
    return e;
}

// A kind element: x holds the code, y the value the kind carries, and p is zero.
TPenE Code(int32_t kind, int32_t y = 0) {
    return Point(kind, y, 0);
}

// Header, then points stepping x by 7 and y by -3 with pressure 300 + i, then a pen-up: points + 2
// elements in all. Stroke(0x0000FF, 10, 20) gives (10,20), (17,17) and (24,14).
std::vector<TPenE> Stroke(int32_t color, int32_t x0, int32_t y0, int points = 3) {
    std::vector<TPenE> out = {Header(color)};
    for (int i = 0; i < points; ++i) out.push_back(Point(x0 + 7 * i, y0 - 3 * i, 300 + i));
    out.push_back(Code(PE_UP));
    return out;
}

std::vector<TPenE> Join(std::vector<TPenE> a, const std::vector<TPenE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two words with strokes on both pages and the whiteboard, the second word on show.
TJournalState SampleState() {
    TJournalState state;
    state.lesson.words = {"山", "川"};
    state.lesson.current = 1;
    // Page 0 holds a counter and a three-point stroke (6 elements), page 1 a five-point stroke (7
    // elements), and the whiteboard a three-point stroke (5 elements). These lengths set the keep
    // values used below, and page index 2 addresses the whiteboard.
    state.lesson.pages = {Join({Code(PE_RCOUNT, 0)}, Stroke(0x0000FF, 10, 20)),
                          Stroke(0x00FF00, 100, 200, 5)};
    state.lesson.whiteBoard = Stroke(0xFF0000, -5, 70000);
    // Names with non-ASCII text, so the UTF-8 checks on names see multi-byte characters.
    state.lessonFile = "/home/先生/授業.inkwarde";
    state.wordFile = "/home/先生/words.txt";
    return state;
}

// Reads a little-endian 32-bit value starting at byte at.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

// Appends v little-endian, the order U32At reads.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// kKeyBytes are kKey's bytes low byte first, the form in which the key appears in the header and
// seeds each frame CRC.
constexpr uint64_t kKey = 0x0807060504030201;
const std::vector<uint8_t> kKeyBytes = {1, 2, 3, 4, 5, 6, 7, 8};

// A frame around any payload with its right CRC: what a record of this kind, payload and
// sequence number is in a journal of kKey.
void Frame(std::vector<uint8_t>& out, uint8_t kind, const std::vector<uint8_t>& payload,
           uint32_t sequence, uint32_t strokes = 0) {
    // Writes a frame by hand (payload length, kind, sequence, strokes, payload and CRC), so tests
    // can hand the reader content the encoder would not produce while the CRC still holds.
    const size_t start = out.size();
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out.push_back(kind);
    PutU32(out, sequence);
    PutU32(out, strokes);
    out.insert(out.end(), payload.begin(), payload.end());
    // The CRC starts from the CRC of the key bytes, which the frame test shows equals a CRC over
    // the key bytes followed by the frame.
    PutU32(out, Crc32(std::span<const uint8_t>(out).subspan(start), Crc32(kKeyBytes)));
}

std::vector<uint8_t> Journal(const std::vector<TJournalRecord>& records, uint64_t key = kKey) {
    return JournalEncode(records, key);
}

// Expected header: eight magic bytes, version 2 as a 32-bit value, the eight key bytes, then a CRC
// of those 20 bytes, 24 bytes in all.
TEST(RecoveryJournalTest, HeaderIsTheDocumentedBytes) {
    const std::vector<uint8_t> header = TJournalEncoder(kKey).Header();
    std::vector<uint8_t> start = {'I', 'N', 'K', 'W', 'J', 'R', 'N', 0x1A, 2, 0, 0, 0};
    start.insert(start.end(), kKeyBytes.begin(), kKeyBytes.end());
    ASSERT_EQ(header.size(), kJournalHeaderBytes);
    EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.begin() + 20), start);
    EXPECT_EQ(U32At(header, 20), Crc32(start));
}

TEST(RecoveryJournalTest, FramesAreTheDocumentedBytes) {
    // Length, kind, sequence number, strokes, payload; the CRC covers the key, then the frame.
    TJournalEncoder encoder(kKey);
    std::vector<uint8_t> bytes;
    // Traced: TJournalShown{0x01020304, true} gives a 5-byte payload, the word index as four bytes
    // low first and then flag 1. The frame holds kind 3, sequence 0 as this encoder's first
    // record, strokes 7 as passed, and then the CRC, 22 bytes in all.
    encoder.Append(TJournalShown{0x01020304, true}, 7, bytes);
    const std::vector<uint8_t> framed = {5, 0, 0, 0, 3, 0, 0, 0, 0, 7, 0, 0, 0, 4, 3, 2, 1, 1};
    ASSERT_EQ(bytes.size(), framed.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18), framed);
    EXPECT_EQ(U32At(bytes, 18), Crc32(framed, Crc32(kKeyBytes)));
    std::vector<uint8_t> keyThenFrame = kKeyBytes;
    keyThenFrame.insert(keyThenFrame.end(), framed.begin(), framed.end());
    // The key is never written into the frame; it only enters through the CRC.
    EXPECT_EQ(U32At(bytes, 18), Crc32(keyThenFrame));

    // A page tail, the file's second record: page, keep, count, then the elements as in the
    // lesson format.
    bytes.clear();
    // This is the encoder's second record, so it has sequence 1. The payload is 24 bytes: page 2,
    // keep 7, count 1, then the point as 12 bytes, with x = -2 in two's complement, y = 3 and p =
    // 700.
    encoder.Append(TJournalPageTail{2, 7, {Point(-2, 3, 700)}}, 0, bytes);
    const std::vector<uint8_t> tail = {24, 0, 0, 0, 2, 1, 0,    0,    0,    0,    0, 0, 0,
                                       2,  0, 0, 0, 7, 0, 0,    0,    1,    0,    0, 0, 0xFE,
                                       0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0xBC, 2, 0, 0};
    ASSERT_EQ(bytes.size(), tail.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end() - 4), tail);

    // A snapshot: flag, the two names, then a whole lesson file.
    bytes.clear();
    TJournalState state = SampleState();
    state.whiteShown = true;
    // A fresh encoder. The snapshot payload is one flag byte, each name as a 4-byte length and its
    // bytes, then LessonEncode's output unchanged, so the frame adds only kJournalFrameBytes of
    // framing.
    TJournalEncoder(kKey).Append(state, 3, bytes);
    const std::vector<uint8_t> lesson = LessonEncode(state.lesson);
    const size_t names = 4 + state.lessonFile.size() + 4 + state.wordFile.size();
    ASSERT_EQ(bytes.size(), kJournalFrameBytes + 1 + names + lesson.size());
    EXPECT_EQ(U32At(bytes, 0), bytes.size() - kJournalFrameBytes);
    EXPECT_EQ(bytes[4], 1);
    // Offset 9 is the strokes field, 3 as passed; offset 13 is the first payload byte, whiteShown.
    EXPECT_EQ(U32At(bytes, 9), 3u);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(U32At(bytes, 14), state.lessonFile.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4 - static_cast<ptrdiff_t>(lesson.size()),
                                   bytes.end() - 4),
              lesson);
}

// Layout traced: 24 header bytes, then three frames of 17 framing bytes each. The snapshot payload
// of 63 is 9 bytes of flag and empty names plus the lesson file, whose magic starts at 24 + 13 + 9
// = 46. The tail payload of 48 is page, keep and count plus three 12-byte elements, and the shown
// payload is 5.
TEST(RecoveryJournalTest, WritesTheExampleOfTheFormatPage) {
    TJournalState state;
    state.lesson.words = {"山", "川"};
    state.lesson.pages = {{}, {}};
    const std::vector<uint8_t> bytes =
        Journal({state, TJournalPageTail{1, 0, {Header(0), Point(10, 20), Code(PE_UP)}},
                 TJournalShown{1, false}});
    ASSERT_EQ(bytes.size(), 24u + (17 + 63) + (17 + 48) + (17 + 5));
    EXPECT_EQ(U32At(bytes, 24), 63u);
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(U32At(bytes, 29), 0u); // sequence number
    EXPECT_EQ(U32At(bytes, 33), 0u); // strokes
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 46, bytes.begin() + 54),
              std::vector<uint8_t>(kLessonMagic.begin(), kLessonMagic.end()));
    // The second frame starts at 24 + 17 + 63 = 104; its strokes field counts the one header now
    // on page 1.
    EXPECT_EQ(U32At(bytes, 104), 48u);
    EXPECT_EQ(bytes[108], 2);
    EXPECT_EQ(U32At(bytes, 109), 1u);
    EXPECT_EQ(U32At(bytes, 113), 1u); // one stroke now
    const std::vector<uint8_t> header = {0x07, 0x80, 0xFF, 0xFF, 0, 0, 0, 0, 0, 2, 4, 0xFF};
    // Its first element, the header, starts at 104 + 13 + 12 = 129, after the frame prefix and the
    // page, keep and count.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 129, bytes.begin() + 141), header);
    // The third frame starts at 104 + 17 + 48 = 169 and carries sequence 2.
    EXPECT_EQ(U32At(bytes, 169), 5u);
    EXPECT_EQ(bytes[173], 3);
    EXPECT_EQ(U32At(bytes, 174), 2u);
}

// Each kind of record, read back after a snapshot, gives what JournalApply gives.
struct RecordCase {
    const char* name;
    TJournalRecord record;
    // Builds the state expected after the snapshot and the record.
    TJournalState (*expected)();
};

class RecordRoundTripTest : public ::testing::TestWithParam<RecordCase> {};

// The reader and JournalApply must agree: two records read, the whole file intact, and both giving
// the expected state.
TEST_P(RecordRoundTripTest, ReadsBackAsApplied) {
    const std::vector<uint8_t> bytes = Journal({SampleState(), GetParam().record});
    const TJournalRead read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, 2u);
    EXPECT_EQ(read.intactBytes, bytes.size());
    const TJournalState expected = GetParam().expected();
    EXPECT_TRUE(SameJournalState(read.state, expected));

    TJournalState applied = SampleState();
    ASSERT_TRUE(JournalApply(applied, GetParam().record));
    EXPECT_TRUE(SameJournalState(applied, expected));
}

INSTANTIATE_TEST_SUITE_P(
    RecoveryJournalTest, RecordRoundTripTest,
    ::testing::Values(
        RecordCase{"SnapshotReplacesEverything",
                   [] {
                       TJournalState other;
                       other.lesson.pages = {Stroke(0x123456, 1, 1)};
                       other.whiteShown = true;
                       return TJournalRecord(other);
                   }(),
                   [] {
                       TJournalState other;
                       other.lesson.pages = {Stroke(0x123456, 1, 1)};
                       other.whiteShown = true;
                       return other;
                   }},
        RecordCase{"TailAppendsToAPage", TJournalPageTail{0, 6, Stroke(0x000000, 50, 50)},
                   [] {
                       TJournalState s = SampleState();
                       s.lesson.pages[0] = Join(s.lesson.pages[0], Stroke(0x000000, 50, 50));
                       return s;
                   }},
        RecordCase{"TailCutsAPageBack", TJournalPageTail{1, 2, {}},
                   [] {
                       TJournalState s = SampleState();
                       s.lesson.pages[1].resize(2);
                       return s;
                   }},
        RecordCase{"TailReplacesFromAPoint",
                   TJournalPageTail{1, 3, {Point(1, 1), Point(2, 2), Code(PE_UP_ORDER)}},
                   [] {
                       TJournalState s = SampleState();
                       s.lesson.pages[1].resize(3);
                       s.lesson.pages[1] =
                           Join(s.lesson.pages[1], {Point(1, 1), Point(2, 2), Code(PE_UP_ORDER)});
                       return s;
                   }},
        RecordCase{"TailOnTheWhiteboard", TJournalPageTail{2, 0, {}},
                   [] {
                       TJournalState s = SampleState();
                       s.lesson.whiteBoard.clear();
                       return s;
                   }},
        RecordCase{"ShownMovesTheCurrentWord", TJournalShown{0, true},
                   [] {
                       TJournalState s = SampleState();
                       s.lesson.current = 0;
                       s.whiteShown = true;
                       return s;
                   }},
        RecordCase{"NamesReplaceBothNames", TJournalNames{"", "/tmp/語.txt"},
                   [] {
                       TJournalState s = SampleState();
                       s.lessonFile.clear();
                       s.wordFile = "/tmp/語.txt";
                       return s;
                   }}),
    [](const ::testing::TestParamInfo<RecordCase>& row) { return std::string(row.param.name); });

// Records that do not fit the state are refused and leave it as it was.
struct RefusedCase {
    const char* name;
    TJournalRecord record;
};

class RefusedRecordTest : public ::testing::TestWithParam<RefusedCase> {};

// A refused record must leave every part of the state as it was.
TEST_P(RefusedRecordTest, LeavesTheStateUntouched) {
    TJournalState state = SampleState();
    EXPECT_FALSE(JournalApply(state, GetParam().record));
    EXPECT_TRUE(SameJournalState(state, SampleState()));

    // In a journal the reader stops there, even when good records follow.
    const std::vector<uint8_t> bytes =
        Journal({SampleState(), GetParam().record, TJournalShown{0, true}});
    const TJournalRead read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, 1u);
    EXPECT_TRUE(SameJournalState(read.state, SampleState()));
}

// Makes a snapshot record from SampleState with one change applied.
TJournalState WithLesson(void (*change)(TJournalState&)) {
    TJournalState s = SampleState();
    change(s);
    return s;
}

// Pages 0 and 1 and the whiteboard at 2 exist, so page 3 names none. Page 0 has 6 elements, so
// keep 7 lies past its end. Two words allow current 0 and 1 only.
INSTANTIATE_TEST_SUITE_P(
    RecoveryJournalTest, RefusedRecordTest,
    ::testing::Values(RefusedCase{"PagePastTheWhiteboard", TJournalPageTail{3, 0, {}}},
                      RefusedCase{"KeepPastTheListEnd", TJournalPageTail{0, 7, {Point(1, 1)}}},
                      RefusedCase{"TailOfAnUnknownKind", TJournalPageTail{0, 6, {Code(-32760)}}},
                      RefusedCase{"CurrentPastTheWords", TJournalShown{2, false}},
                      RefusedCase{"CurrentBelowZero", TJournalShown{-1, false}},
                      RefusedCase{"NameNotUtf8", TJournalNames{"\xC0\xAF", ""}},
                      RefusedCase{"SnapshotWithTooFewPages",
                                  WithLesson([](TJournalState& s) { s.lesson.pages.pop_back(); })},
                      RefusedCase{"SnapshotWithCurrentOutOfRange",
                                  WithLesson([](TJournalState& s) { s.lesson.current = 5; })},
                      RefusedCase{"SnapshotWithAWordNotUtf8", WithLesson([](TJournalState& s) {
                                      s.lesson.words[0] = "\xED\xA0\x80";
                                  })},
                      RefusedCase{"SnapshotWithANameNotUtf8",
                                  WithLesson([](TJournalState& s) { s.wordFile = "\xFF"; })},
                      RefusedCase{"SnapshotWithAnUnknownElement", WithLesson([](TJournalState& s) {
                                      s.lesson.whiteBoard.push_back(Code(0x80000000));
                                  })}),
    [](const ::testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

// JournalStateHasStrokes looks for a pen-down header on any word page or the whiteboard; counters,
// points and pen-ups alone do not count.
TEST(RecoveryJournalTest, StrokesAreStrokeHeadersOnAnyPage) {
    TJournalState state;
    state.lesson.pages = {{Code(PE_RCOUNT, 4), Point(1, 2)}};
    state.lesson.whiteBoard = {Code(PE_UP)};
    EXPECT_FALSE(JournalStateHasStrokes(state));
    state.lesson.whiteBoard.push_back(Header(0));
    EXPECT_TRUE(JournalStateHasStrokes(state));
    state = SampleState();
    state.lesson.pages[0].clear();
    state.lesson.whiteBoard.clear();
    EXPECT_TRUE(JournalStateHasStrokes(state)); // page 1 still holds one
}

// A journal of every kind of record, with the state after each record and where it ends.
struct History {
    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;          // ends[i]: bytes up to the end of record i
    std::vector<TJournalState> states; // states[i]: the state after record i
};

// Builds the journal record by record. The strokes field is computed by JournalStrokesAfter from
// the state before the record, and after applying the record JournalStrokeCount must match it.
History SampleHistory() {
    const std::vector<TJournalRecord> records = {
        SampleState(),           TJournalPageTail{0, 6, Stroke(0x000000, 50, 50, 40)},
        TJournalShown{0, false}, TJournalPageTail{2, 2, {Point(9, 9), Code(PE_UP)}},
        TJournalNames{"", ""},   TJournalPageTail{1, 0, {}},
        TJournalShown{1, true},  TJournalPageTail{1, 0, Stroke(0x0000FF, 3, 3, 2)},
    };
    History h;
    TJournalEncoder encoder(kKey);
    h.bytes = encoder.Header();
    // Starts from an empty state, so the first record has to be the snapshot.
    TJournalState state;
    for (const TJournalRecord& record : records) {
        const uint32_t strokes = JournalStrokesAfter(state, JournalStrokeCount(state), record);
        encoder.Append(record, strokes, h.bytes);
        EXPECT_TRUE(JournalApply(state, record));
        EXPECT_EQ(JournalStrokeCount(state), strokes);
        h.ends.push_back(h.bytes.size());
        h.states.push_back(state);
    }
    return h;
}

TEST(RecoveryJournalTest, ACutAtAnyByteReadsTheLastWholeRecord) {
    const History h = SampleHistory();
    // The cuts include 0 and the whole file.
    for (size_t cut = 0; cut <= h.bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const TJournalRead read = JournalRead(std::span(h.bytes).first(cut));
        size_t whole = 0; // records wholly inside the cut
        while (whole < h.ends.size() && h.ends[whole] <= cut) ++whole;
        // No bytes reads as Empty; bytes without a whole record, such as the header alone or part
        // of the snapshot, read as NoState.
        if (cut == 0) {
            EXPECT_EQ(read.status, TJournalReadStatus::Empty);
        } else if (whole == 0) {
            EXPECT_EQ(read.status, TJournalReadStatus::NoState);
            EXPECT_EQ(read.records, 0u);
        } else {
            ASSERT_EQ(read.status, TJournalReadStatus::Ok);
            EXPECT_EQ(read.records, whole);
            EXPECT_EQ(read.intactBytes, h.ends[whole - 1]);
            EXPECT_TRUE(SameJournalState(read.state, h.states[whole - 1]));
            // Bytes of a record cut short are reported; the strokes they held are not known.
            EXPECT_EQ(read.damaged, cut > h.ends[whole - 1]);
            EXPECT_EQ(read.strokesWritten,
                      read.damaged ? 0u : JournalStrokeCount(h.states[whole - 1]));
        }
    }
}

// The last write torn by a power cut: part or all of its bytes are not what was written.
struct TearCase {
    const char* name;
    size_t from; // bytes of the last record that did reach the disk
    // Zeros, Garbage and OldBlock overwrite from from to the end; HugeLength sets only the last
    // frame's four length bytes to 0xFF.
    enum { Zeros, Garbage, OldBlock, HugeLength } fill;
};

class TornWriteTest : public ::testing::TestWithParam<TearCase> {};

TEST_P(TornWriteTest, ReadsTheStateBeforeIt) {
    const History h = SampleHistory();
    // start is where the last record begins, the end of the one before it.
    const size_t start = h.ends[h.ends.size() - 2];
    const size_t from = start + GetParam().from;
    std::vector<uint8_t> bytes = h.bytes;
    // What an earlier version of the file held at the same place: another journal of other
    // words, whose records lie elsewhere.
    TJournalState other = SampleState();
    other.lesson.words = {"海", "森", "林"};
    other.lesson.pages.push_back(Stroke(0x00FFFF, 8, 8, 300));
    // Another journal with another key, three words and a 300-point page, so the bytes it holds at
    // these offsets belong to its own records. It must be at least as long as the journal it
    // overwrites.
    std::vector<uint8_t> old =
        Journal({other, TJournalPageTail{1, 0, Stroke(1, 2, 3, 200)}}, kKey + 1);
    ASSERT_GE(old.size(), bytes.size());
    // A fixed linear congruential sequence keeps the garbage the same on every run.
    uint32_t seed = 12345;
    for (size_t i = from; i < bytes.size(); ++i) {
        switch (GetParam().fill) {
        case TearCase::Zeros:
            bytes[i] = 0;
            break;
        case TearCase::Garbage:
            seed = seed * 1103515245u + 12345u;
            bytes[i] = static_cast<uint8_t>(seed >> 16);
            break;
        case TearCase::OldBlock:
            bytes[i] = old[i];
            break;
        case TearCase::HugeLength:
            // Bytes past the length field are kept, so only the declared length, now beyond the
            // file's end, is wrong.
            bytes[i] = i < start + 4 ? 0xFF : bytes[i];
            break;
        }
    }
    // Makes sure the fill changed at least one byte.
    ASSERT_NE(bytes, h.bytes);
    const TJournalRead read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, h.ends.size() - 1);
    EXPECT_EQ(read.intactBytes, start);
    EXPECT_TRUE(read.damaged);
    EXPECT_TRUE(SameJournalState(read.state, h.states[h.states.size() - 2]));
}

// The last record is a page tail of four elements: 13 prefix bytes, 12 of page, keep and count, 48
// of elements, then the CRC at 73 to 76. Offset 65 falls on the pen-up's y and p, which are
// already zero, so zeroing from there changes only the CRC.
INSTANTIATE_TEST_SUITE_P(
    RecoveryJournalTest, TornWriteTest,
    ::testing::Values(TearCase{"AllZeros", 0, TearCase::Zeros},
                      TearCase{"ZerosAfterTheFrameStart", 5, TearCase::Zeros},
                      TearCase{"OnlyTheChecksumZeroed", 65, TearCase::Zeros},
                      TearCase{"AllGarbage", 0, TearCase::Garbage},
                      TearCase{"GarbageInThePayload", 20, TearCase::Garbage},
                      TearCase{"AllAnOldBlock", 0, TearCase::OldBlock},
                      TearCase{"AnOldBlockAfterTheFrameStart", 9, TearCase::OldBlock},
                      TearCase{"LengthPastTheEnd", 0, TearCase::HugeLength}),
    [](const ::testing::TestParamInfo<TearCase>& row) { return std::string(row.param.name); });

// Each bad frame follows the snapshot with sequence 1, the number the next record carries, and a
// good shown record with sequence 2 comes after it.
TEST(RecoveryJournalTest, AFrameThatReadsWellButDoesNotDecodeStopsTheRead) {
    // Every frame below carries its right CRC; only its content is wrong.
    struct Bad {
        const char* name;
        uint8_t kind;
        std::vector<uint8_t> payload;
    };
    std::vector<uint8_t> shownTwo = {1, 0, 0, 0, 2};                       // flag 2
    std::vector<uint8_t> shownLong = {1, 0, 0, 0, 1, 0};                   // a byte left over
    std::vector<uint8_t> tailCount = {0, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0}; // 2 elements, none
    std::vector<uint8_t> namesCut = {5, 0, 0, 0, 'a'};
    // Flag 0 and two empty names, then the lesson file without its last byte.
    std::vector<uint8_t> snapshotBadLesson = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    {
        const std::vector<uint8_t> lesson = LessonEncode(SampleState().lesson);
        snapshotBadLesson.insert(snapshotBadLesson.end(), lesson.begin(), lesson.end() - 1);
    }
    const std::vector<Bad> cases = {
        {"UnknownKind", 9, {0, 0, 0, 0}},    {"FlagNotZeroOrOne", 3, shownTwo},
        {"ByteLeftOver", 3, shownLong},      {"CountPastThePayload", 2, tailCount},
        {"TextPastThePayload", 4, namesCut}, {"SnapshotWithADamagedLesson", 1, snapshotBadLesson},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        std::vector<uint8_t> bytes = Journal({SampleState()});
        const size_t good = bytes.size();
        Frame(bytes, bad.kind, bad.payload, 1);
        Frame(bytes, 3, {0, 0, 0, 0, 0}, 2); // a good record after it
        const TJournalRead read = JournalRead(bytes);
        ASSERT_EQ(read.status, TJournalReadStatus::Ok);
        EXPECT_EQ(read.records, 1u);
        // Nothing after the snapshot is kept, not even the good record past the bad one.
        EXPECT_EQ(read.intactBytes, good);
        EXPECT_TRUE(read.damaged);
        EXPECT_TRUE(SameJournalState(read.state, SampleState()));
    }
}

// Files that give no state at all.
struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    TJournalReadStatus status;
};

class JournalHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// A file that gives no state reports no records, no intact bytes and an empty state.
TEST_P(JournalHeaderTest, GivesNoState) {
    const TJournalRead read = JournalRead(GetParam().bytes);
    EXPECT_EQ(read.status, GetParam().status);
    EXPECT_EQ(read.records, 0u);
    EXPECT_EQ(read.intactBytes, 0u);
    EXPECT_TRUE(SameJournalState(read.state, TJournalState{}));
}

// A journal of a snapshot with its header changed (CRC made right again when reseal).
std::vector<uint8_t> WithHeader(uint32_t version, bool reseal, size_t damage = SIZE_MAX) {
    std::vector<uint8_t> bytes = Journal({SampleState()});
    for (size_t i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(version >> (8 * i));
    if (reseal) {
        const uint32_t crc = Crc32(std::span(bytes).first(20));
        for (size_t i = 0; i < 4; ++i) bytes[20 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    if (damage < bytes.size()) bytes[damage] ^= 0x10;
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Valid records, but the first one is not a snapshot.
std::vector<uint8_t> NoSnapshotFirst() {
    return Journal({TJournalShown{0, true}, SampleState()});
}

// Foreign means the bytes do not begin as a journal; NoState means they do, but give no whole
// snapshot under a header the reader accepts. Only a later version with an intact header CRC reads
// as Newer. Damage at byte 21 lies in the header CRC, at 14 in the key, and at 50 inside the
// snapshot frame.
INSTANTIATE_TEST_SUITE_P(
    RecoveryJournalTest, JournalHeaderTest,
    ::testing::Values(
        HeaderCase{"Empty", {}, TJournalReadStatus::Empty},
        HeaderCase{"OneForeignByte", Bytes("{"), TJournalReadStatus::Foreign},
        HeaderCase{"Text", Bytes("前回の筆跡\n"), TJournalReadStatus::Foreign},
        HeaderCase{"ALessonFile", LessonEncode(SampleState().lesson), TJournalReadStatus::Foreign},
        HeaderCase{"MagicCutShort", Bytes("INKWJ"), TJournalReadStatus::NoState},
        HeaderCase{
            "HeaderCutShort",
            [] {
                std::vector<uint8_t> header = TJournalEncoder(kKey).Header();
                header.resize(23);
                return header;
            }(),
            TJournalReadStatus::NoState},
        HeaderCase{"HeaderOnly", TJournalEncoder(kKey).Header(), TJournalReadStatus::NoState},
        HeaderCase{"LaterVersion", WithHeader(3, true), TJournalReadStatus::Newer},
        HeaderCase{"LaterVersionDamaged", WithHeader(3, false), TJournalReadStatus::NoState},
        HeaderCase{"VersionZero", WithHeader(0, true), TJournalReadStatus::NoState},
        HeaderCase{"VersionOneWithAKeyedHeader", WithHeader(1, true), TJournalReadStatus::NoState},
        HeaderCase{"HeaderCrcDamaged", WithHeader(2, true, 21), TJournalReadStatus::NoState},
        HeaderCase{"KeyDamaged", WithHeader(2, false, 14), TJournalReadStatus::NoState},
        HeaderCase{"SnapshotDamaged", WithHeader(2, true, 50), TJournalReadStatus::NoState},
        HeaderCase{"NoSnapshotFirst", NoSnapshotFirst(), TJournalReadStatus::NoState}),
    [](const ::testing::TestParamInfo<HeaderCase>& row) { return std::string(row.param.name); });

// The second snapshot replaces everything. With one word, index 1 is the whiteboard, so the last
// tail is refused and three records are read.
TEST(RecoveryJournalTest, ALaterSnapshotStartsAfresh) {
    TJournalState other;
    other.lesson.words = {"木"};
    other.lesson.pages = {Stroke(0x111111, 4, 4)};
    // After the second snapshot there is one word page: index 2 names no page any more.
    const std::vector<uint8_t> bytes =
        Journal({SampleState(), TJournalPageTail{0, 0, {}}, other, TJournalPageTail{2, 0, {}}});
    const TJournalRead read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, 3u);
    EXPECT_TRUE(SameJournalState(read.state, other));
}

// A journal of twelve strokes on one page, each its own record of the same size, and an
// older file of the same shape whose strokes are another colour.
struct TwelveStrokes {
    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;
    std::vector<TJournalState> states;
};

// A 60-point stroke takes 62 elements, so keep i * 62 appends after the strokes already there, and
// every tail record has the same size. The strokes field passed is the count after applying.
TwelveStrokes TwelveStrokesJournal(uint64_t key, int32_t colour) {
    TJournalState start;
    start.lesson.words = {"書"};
    start.lesson.pages = {{}};
    std::vector<TJournalRecord> records = {start};
    for (uint32_t i = 0; i < 12; ++i)
        records.push_back(TJournalPageTail{0, i * 62, Stroke(colour, 10 * int32_t(i), 5, 60)});
    TwelveStrokes t;
    TJournalEncoder encoder(key);
    t.bytes = encoder.Header();
    TJournalState state;
    for (const TJournalRecord& record : records) {
        EXPECT_TRUE(JournalApply(state, record));
        encoder.Append(record, JournalStrokeCount(state), t.bytes);
        t.ends.push_back(t.bytes.size());
        t.states.push_back(state);
    }
    return t;
}

// Damage a disk or a power cut leaves inside a journal: the reader keeps what comes before it,
// refuses whatever is not this file's next record, and learns from the records after the
// damage how many strokes the journal held.
struct DamageCase {
    const char* name;
    enum { ZeroedBlock, BlockOfAnOlderFile, ARecordOfThisFileRepeated, GarbageTail } kind;
    uint32_t strokesWritten; // 0: not known
};

class JournalDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(JournalDamageTest, KeepsWhatCameBeforeAndReportsIt) {
    const TwelveStrokes t = TwelveStrokesJournal(kKey, 0x0000FF);
    const TwelveStrokes older = TwelveStrokesJournal(kKey ^ 0x5A5A, 0x00FF00);
    ASSERT_EQ(t.bytes.size(), older.bytes.size());
    std::vector<uint8_t> bytes = t.bytes;
    size_t from = 0; // where the damage starts
    switch (GetParam().kind) {
    case DamageCase::ZeroedBlock:
    case DamageCase::BlockOfAnOlderFile:
        // Bytes 4096 to 8191 lie inside the tail records.
        from = 4096;
        for (size_t i = from; i < 8192; ++i)
            bytes[i] = GetParam().kind == DamageCase::ZeroedBlock ? 0 : older.bytes[i];
        break;
    case DamageCase::ARecordOfThisFileRepeated:
        // Record 3 written again where record 8 was: whole, with its right CRC and key.
        from = t.ends[7];
        // All records are the same size, so the copy fills record 8's place exactly; it carries
        // sequence 3 where 8 belongs.
        std::copy(t.bytes.begin() + std::ptrdiff_t(t.ends[2]),
                  t.bytes.begin() + std::ptrdiff_t(t.ends[3]),
                  bytes.begin() + std::ptrdiff_t(from));
        break;
    case DamageCase::GarbageTail:
        // Damage starts 3 bytes into the last record's length field, so no whole record follows it
        // and the stroke count stays unknown.
        from = t.ends[11] + 3;
        for (size_t i = from; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
        break;
    }
    size_t whole = 0; // records wholly before the damage
    while (t.ends[whole] <= from) ++whole;
    const TJournalRead read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, whole);
    EXPECT_EQ(read.intactBytes, t.ends[whole - 1]);
    EXPECT_TRUE(SameJournalState(read.state, t.states[whole - 1]));
    EXPECT_TRUE(read.damaged);
    // For the first three kinds, records after the damage still carry the stroke count of 12.
    EXPECT_EQ(read.strokesWritten, GetParam().strokesWritten);
    // The recovered state lacks at least the last stroke.
    EXPECT_LT(JournalStrokeCount(read.state), 12u);
}

INSTANTIATE_TEST_SUITE_P(
    RecoveryJournalTest, JournalDamageTest,
    ::testing::Values(DamageCase{"ZeroedBlock", DamageCase::ZeroedBlock, 12},
                      DamageCase{"BlockOfAnOlderFile", DamageCase::BlockOfAnOlderFile, 12},
                      DamageCase{"ARecordOfThisFileRepeated",
                                 DamageCase::ARecordOfThisFileRepeated, 12},
                      DamageCase{"GarbageTail", DamageCase::GarbageTail, 0}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

// An intact journal takes strokesWritten from its last record: 12.
TEST(RecoveryJournalTest, AnUndamagedJournalReportsItsStrokes) {
    const TwelveStrokes t = TwelveStrokesJournal(kKey, 0x0000FF);
    const TJournalRead read = JournalRead(t.bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.strokesWritten, 12u);
    EXPECT_TRUE(SameJournalState(read.state, t.states.back()));
}

// JournalStrokesAfter predicts the count after a record from the state and its count before. Where
// the record applies, applying it must give the same count, and a record that does not apply
// leaves the count as it was.
TEST(RecoveryJournalTest, StrokesAfterARecordCountOnlyWhatItChanges) {
    const TJournalState state = SampleState(); // one stroke on each page and the whiteboard
    const uint32_t before = JournalStrokeCount(state);
    ASSERT_EQ(before, 3u);
    // Keep 2 on page 1 keeps the header and first point, so the page still holds one stroke and
    // the total stays 3.
    const std::vector<std::pair<TJournalRecord, uint32_t>> cases = {
        {TJournalPageTail{1, 0, {}}, 2u},                            // a page erased
        {TJournalPageTail{0, 6, Stroke(1, 1, 1)}, 4u},               // a stroke added
        {TJournalPageTail{1, 2, {Point(1, 1), Code(PE_UP)}}, 3u},    // a stroke moved
        {TJournalPageTail{5, 0, {}}, 3u},                            // does not apply
        {TJournalShown{0, true}, 3u},
        {TJournalState{}, 0u},
    };
    for (const auto& [record, after] : cases) {
        EXPECT_EQ(JournalStrokesAfter(state, before, record), after);
        TJournalState applied = state;
        if (JournalApply(applied, record)) {
            EXPECT_EQ(JournalStrokeCount(applied), after);
        }
    }
}

// Journals written before records were numbered and keyed are still read.
TEST(RecoveryJournalTest, AVersionOneJournalIsStillRead) {
    // Version 1 uses a 16-byte header of magic, version 1 and CRC with no key. Its frames have
    // length, kind, payload and a CRC over the frame alone, with no sequence or strokes fields.
    std::vector<uint8_t> bytes = {'I', 'N', 'K', 'W', 'J', 'R', 'N', 0x1A, 1, 0, 0, 0};
    PutU32(bytes, Crc32(bytes));
    const auto frame = [&bytes](uint8_t kind, const std::vector<uint8_t>& payload) {
        const size_t start = bytes.size();
        PutU32(bytes, static_cast<uint32_t>(payload.size()));
        bytes.push_back(kind);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        PutU32(bytes, Crc32(std::span<const uint8_t>(bytes).subspan(start)));
    };
    TJournalState state = SampleState();
    state.lessonFile.clear();
    state.wordFile.clear();
    // Flag 0 and two empty names, matching the cleared names in the expected state.
    std::vector<uint8_t> snapshot = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> lesson = LessonEncode(state.lesson);
    snapshot.insert(snapshot.end(), lesson.begin(), lesson.end());
    frame(1, snapshot);
    // A shown record of word 0 with flag 1, which the expected state mirrors below.
    frame(3, {0, 0, 0, 0, 1});
    const size_t whole = bytes.size();
    state.lesson.current = 0;
    state.whiteShown = true;

    TJournalRead read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, 2u);
    EXPECT_FALSE(read.damaged);
    // With no strokes fields, the count equals the three strokes of the state read.
    EXPECT_EQ(read.strokesWritten, 3u);
    EXPECT_TRUE(SameJournalState(read.state, state));

    // Cutting two bytes from the last CRC leaves only the snapshot whole, and with the last record
    // damaged the stroke count is unknown.
    bytes.resize(whole - 2);
    read = JournalRead(bytes);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.records, 1u);
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.strokesWritten, 0u);
}

} // namespace
