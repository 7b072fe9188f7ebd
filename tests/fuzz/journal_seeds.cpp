// Writes the seed journals of fuzz_recovery_journal into the folder given: journals made by
// the encoder (a snapshot alone, every record kind, a second snapshot), a header alone, one
// cut in its last record, one whose last write is zeroed, ones damaged inside (a zeroed
// block, a block of an older file, a record repeated out of place), one of version 1, one
// of a later version, an empty file. Run by hand when the format changes:
// build-fuzz/tests/fuzz/journal_seeds tests/fuzz/corpus/fuzz_recovery_journal

#include "strokes/RecoveryJournal.h"

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TPenE Down(int32_t colour, uint8_t width, uint8_t mode = 2) {
    TPenE e{};
    e.x = PE_DN;
    e.c = colour;
    e.t = 0, e.m = mode, e.w = width, e.a = 255;
    return e;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Journal(const std::vector<TJournalRecord>& records) {
    return JournalEncode(records, 0x1122334455667788);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: journal_seeds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];

    TJournalState blank;
    blank.lesson.pages.resize(1);
    Write(dir + "/blank.jrn", Journal({blank}));
    Write(dir + "/header-only.jrn", TJournalEncoder(1).Header());

    TJournalState two;
    two.lesson.words = {"\xE5\xB1\xB1", "\xE5\xB7\x9D"}; // 山, 川
    two.lesson.pages = {{TPenE{PE_RCOUNT, 0, 0}, Down(0x000000, 8), TPenE{120, 36, 512},
                         TPenE{127, 188, 700}, TPenE{PE_UP_ORDER, 0, 0}},
                        {}};
    two.wordFile = "/home/t/words.txt";
    const std::vector<TJournalRecord> records = {
        two,
        TJournalPageTail{1, 0, {Down(0xFF0000, 4), TPenE{-5, 70000, 0}, TPenE{PE_UP, 0, 0}}},
        TJournalShown{1, false},
        TJournalPageTail{2, 0, {Down(0x00FF00, 20, 3), TPenE{1, 2, 3}, TPenE{PE_UP, 0, 0}}},
        TJournalShown{1, true},
        TJournalNames{"/home/t/\xE6\x8E\x88\xE6\xA5\xAD.inkwarde", "/home/t/words.txt"},
        TJournalPageTail{0, 2, {TPenE{9, 9, 9}, TPenE{PE_UP, 0, 0}}},
        TJournalPageTail{1, 0, {}},
    };
    const std::vector<uint8_t> history = Journal(records);
    Write(dir + "/history.jrn", history);

    std::vector<TJournalRecord> more = records;
    more.push_back(blank); // a second snapshot replaces everything
    more.push_back(TJournalPageTail{1, 0, {Down(0x0000FF, 2), TPenE{PE_UP, 0, 0}}});
    Write(dir + "/second-snapshot.jrn", Journal(more));

    Write(dir + "/cut-short.jrn", std::vector<uint8_t>(history.begin(), history.end() - 7));
    std::vector<uint8_t> torn = history;
    for (size_t i = torn.size() - 20; i < torn.size(); ++i) torn[i] = 0;
    Write(dir + "/torn.jrn", torn);

    // Damage inside: a zeroed block, a block of an older file (another key), a record of
    // this file repeated out of place. The reader keeps what comes before and looks past it.
    std::vector<TJournalRecord> strokes = {blank};
    for (uint32_t i = 0; i < 12; ++i) {
        std::vector<TPenE> stroke = {Down(0x000000, 6)};
        for (int32_t k = 0; k < 30; ++k) stroke.push_back(TPenE{10 * k, 5 * int32_t(i), 500});
        stroke.push_back(TPenE{PE_UP, 0, 0});
        strokes.push_back(TJournalPageTail{0, i * 32, stroke});
    }
    const std::vector<uint8_t> twelve = Journal(strokes);
    std::vector<uint8_t> zeroed = twelve;
    std::fill(zeroed.begin() + 1024, zeroed.begin() + 2048, 0);
    Write(dir + "/zeroed-block.jrn", zeroed);
    std::vector<uint8_t> stale = twelve;
    const std::vector<uint8_t> older = JournalEncode(strokes, 99);
    std::copy(older.begin() + 1024, older.begin() + 3072, stale.begin() + 1024);
    Write(dir + "/stale-block.jrn", stale);
    std::vector<uint8_t> repeated = twelve;
    const size_t record = 12 + 32 * 12 + kJournalFrameBytes; // one stroke's record
    const size_t first = twelve.size() - 11 * record;        // the second stroke's
    std::copy(twelve.begin() + std::ptrdiff_t(first), twelve.begin() + std::ptrdiff_t(first + record),
              repeated.begin() + std::ptrdiff_t(first + 5 * record));
    Write(dir + "/repeated-record.jrn", repeated);

    // A journal of version 1: no key, no sequence numbers.
    std::vector<uint8_t> v1 = {'I', 'N', 'K', 'W', 'J', 'R', 'N', 0x1A, 1, 0, 0, 0};
    PutU32(v1, Crc32(v1));
    std::vector<uint8_t> snapshot = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> lesson = LessonEncode(two.lesson);
    snapshot.insert(snapshot.end(), lesson.begin(), lesson.end());
    const size_t start = v1.size();
    PutU32(v1, static_cast<uint32_t>(snapshot.size()));
    v1.push_back(1);
    v1.insert(v1.end(), snapshot.begin(), snapshot.end());
    PutU32(v1, Crc32(std::span<const uint8_t>(v1).subspan(start)));
    Write(dir + "/version-1.jrn", v1);

    std::vector<uint8_t> later = Journal({blank});
    later[8] = 3; // a later version, header checksum made right
    const uint32_t crc = Crc32(std::span<const uint8_t>(later).first(20));
    for (size_t i = 0; i < 4; ++i) later[20 + i] = static_cast<uint8_t>(crc >> (8 * i));
    Write(dir + "/later-version.jrn", later);

    Write(dir + "/empty.jrn", {});
    return 0;
}
