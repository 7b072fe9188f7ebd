#pragma once
// What the recovery journal holds, and the records that bring it to what the program shows
// now. Called on the interface thread after every completed change, so a page that did not
// change costs two comparisons and a page that did is compared as blocks of memory.

#include "strokes/PenList.h"
#include "strokes/RecoveryJournal.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the program shows now.
struct TJournalSource {
    const std::vector<std::string>* words = nullptr; // UTF-8 words (never null when used)
    // Changes whenever the words change; when it equals the last Sync's (and is not 0) the
    // words are taken as unchanged without comparing them.
    uint64_t wordsRevision = 0;
    int32_t current = 0;
    bool whiteShown = false;
    std::string_view lessonFile;
    std::string_view wordFile;
    std::span<const TPenList* const> pages; // one per word page (at least one)
    const TPenList* whiteBoard = nullptr;   // null: an empty whiteboard
};

// Remembers what the journal holds and turns what the program shows into the records that
// bring the journal there. Only completed strokes are taken: a list that ends in a stroke
// without its pen-up is taken up to that stroke's header. Selection marks (PE_SELECTED) are
// not taken (elements are stored unmarked). A page whose list object and Revision() are those
// of the last Sync is not compared again; others are compared with what the journal holds
// (first differing element) and give one TJournalPageTail when they differ.
class TJournalTracker {
public:
    // The first call after construction or Reset gives one snapshot (TJournalState); later
    // calls give a snapshot when the words or the page count changed, else TJournalNames when
    // a name changed, TJournalShown when the current word or whiteShown changed, and a
    // TJournalPageTail per changed page. Nothing when nothing changed.
    //
    // A source whose page count does not go with its words (LessonPageCount) gives nothing
    // and leaves the tracker as it was; a current word out of range is taken as the nearest
    // one in range.
    std::vector<TJournalRecord> Sync(const TJournalSource& source);
    void Reset();
    // Whether the journal, as taken so far, holds any stroke header (the app creates the file
    // only from the first stroke on).
    bool HoldsStrokes() const;

private:
    // One page (or the whiteboard) as the journal holds it.
    struct Page {
        std::vector<TPenE> held;        // completed strokes, unmarked
        size_t firstHeader = SIZE_MAX;  // index of the first stroke header in held, if any
        const TPenList* seen = nullptr; // the list object of the last Sync
        uint64_t seenRevision = 0;      // and its Revision then
    };

    TJournalState Snapshot(const TJournalSource& source, const std::vector<std::string>& words);
    void PageSync(Page& page, const TPenList* list, uint32_t index,
                  std::vector<TJournalRecord>& records);

    bool synced_ = false;
    std::vector<std::string> words_;
    uint64_t wordsRevision_ = 0;
    int32_t current_ = 0;
    bool whiteShown_ = false;
    std::string lessonFile_;
    std::string wordFile_;
    std::vector<Page> pages_; // the word pages, then the whiteboard
};
