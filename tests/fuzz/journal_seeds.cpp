// Writes the seed journals of fuzz_recovery_journal into the folder given: journals made by
// the encoder (a snapshot alone, every record kind, a second snapshot), a header alone, one
// cut in its last record, one whose last write is zeroed, one of a later version, an empty
// file. Run by hand when the format changes:
// build-fuzz/tests/fuzz/journal_seeds tests/fuzz/corpus/fuzz_recovery_journal

#include "strokes/RecoveryJournal.h"

#include <cstdio>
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

std::vector<uint8_t> Journal(const std::vector<TJournalRecord>& records) {
    std::vector<uint8_t> bytes = JournalHeaderEncode();
    for (const TJournalRecord& record : records) JournalRecordEncode(record, bytes);
    return bytes;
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
    Write(dir + "/header-only.jrn", JournalHeaderEncode());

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

    std::vector<uint8_t> again = history;
    JournalRecordEncode(blank, again); // a second snapshot replaces everything
    JournalRecordEncode(TJournalPageTail{1, 0, {Down(0x0000FF, 2), TPenE{PE_UP, 0, 0}}}, again);
    Write(dir + "/second-snapshot.jrn", again);

    Write(dir + "/cut-short.jrn", std::vector<uint8_t>(history.begin(), history.end() - 7));
    std::vector<uint8_t> torn = history;
    for (size_t i = torn.size() - 20; i < torn.size(); ++i) torn[i] = 0;
    Write(dir + "/torn.jrn", torn);

    std::vector<uint8_t> later = Journal({blank});
    later[8] = 2; // version 2, header checksum made right
    const uint32_t crc = Crc32(std::span<const uint8_t>(later).first(12));
    for (size_t i = 0; i < 4; ++i) later[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
    Write(dir + "/later-version.jrn", later);

    Write(dir + "/empty.jrn", {});
    return 0;
}
