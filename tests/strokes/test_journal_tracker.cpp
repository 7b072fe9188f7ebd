// The journal tracker: what the program shows turned into the records that bring the journal
// there, for each way a page changes, and the journal those records make read back as the
// pages hold them (completed strokes, unmarked).

#include "strokes/JournalTracker.h"
#include "support/SameJournalState.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

void AddStroke(TPenList& list, int32_t x, int32_t y, int points = 3, int32_t up = PE_UP) {
    list.AddPenDn(x, y, 512, 0x0000FF, 0, 2, 4, 255);
    for (int i = 1; i < points; ++i) list.AddXY(x + 5 * i, y + 2 * i, 500 + i);
    list.AddPenUp(up);
}

// The journal's view of a list, worked out the plain way: marks dropped, and a last stroke
// without its pen-up left out.
std::vector<TPenE> Completed(const TPenList* list) {
    std::vector<TPenE> out;
    if (list == nullptr) return out;
    size_t open = SIZE_MAX; // the header of a stroke not ended yet
    for (TPenE e : list->Elements()) {
        if (e.x == PE_DN) {
            e.m &= static_cast<uint8_t>(~PE_SELECTED);
            open = out.size();
        } else if (e.x == PE_UP || e.x == PE_UP_ORDER) {
            open = SIZE_MAX;
        }
        out.push_back(e);
    }
    if (open != SIZE_MAX) out.resize(open);
    return out;
}

// A window's pages and whiteboard, a tracker, and the journal its records make: each Sync
// is applied to a state and appended to the bytes of a journal.
class JournalTrackerTest : public ::testing::Test {
protected:
    JournalTrackerTest() { WordsSet({"山", "川"}); }

    void WordsSet(std::vector<std::string> words) {
        words_ = std::move(words);
        lists_.clear();
        for (size_t i = 0; i < LessonPageCount(words_.size()); ++i)
            lists_.push_back(std::make_unique<TPenList>());
        current_ = 0;
    }

    TJournalSource Source() {
        pointers_.clear();
        for (const auto& list : lists_) pointers_.push_back(list.get());
        TJournalSource source;
        source.words = &words_;
        source.wordsRevision = wordsRevision_;
        source.current = current_;
        source.whiteShown = whiteShown_;
        source.lessonFile = lessonFile_;
        source.wordFile = wordFile_;
        source.pages = pointers_;
        source.whiteBoard = whiteBoard_.get();
        return source;
    }

    std::vector<TJournalRecord> Sync() {
        std::vector<TJournalRecord> records = tracker_.Sync(Source());
        if (bytes_.empty()) bytes_ = encoder_.Header();
        for (const TJournalRecord& record : records) {
            EXPECT_TRUE(JournalApply(journal_, record));
            encoder_.Append(record, JournalStrokeCount(journal_), bytes_);
        }
        return records;
    }

    // What the journal holds must be what the pages hold now, and must read back as that.
    void ExpectJournalShowsThePages() {
        TJournalState expected;
        expected.lesson.words = words_;
        expected.lesson.current = current_;
        for (const auto& list : lists_) expected.lesson.pages.push_back(Completed(list.get()));
        expected.lesson.whiteBoard = Completed(whiteBoard_.get());
        expected.whiteShown = whiteShown_;
        expected.lessonFile = lessonFile_;
        expected.wordFile = wordFile_;
        EXPECT_TRUE(SameJournalState(journal_, expected));
        const TJournalRead read = JournalRead(bytes_);
        ASSERT_EQ(read.status, TJournalReadStatus::Ok);
        EXPECT_EQ(read.intactBytes, bytes_.size());
        EXPECT_TRUE(SameJournalState(read.state, expected));
        EXPECT_EQ(tracker_.HoldsStrokes(), JournalStateHasStrokes(expected));
    }

    // The one record of a Sync, as a page tail.
    TJournalPageTail OneTail() {
        const std::vector<TJournalRecord> records = Sync();
        EXPECT_EQ(records.size(), 1u);
        if (records.size() != 1 || !std::holds_alternative<TJournalPageTail>(records[0]))
            return {UINT32_MAX, UINT32_MAX, {}};
        return std::get<TJournalPageTail>(records[0]);
    }

    TPenList& Page(size_t i) { return *lists_[i]; }

    std::vector<std::string> words_;
    uint64_t wordsRevision_ = 0; // 0: the words are compared at every Sync
    std::vector<std::unique_ptr<TPenList>> lists_;
    std::vector<const TPenList*> pointers_;
    std::unique_ptr<TPenList> whiteBoard_;
    int32_t current_ = 0;
    bool whiteShown_ = false;
    std::string lessonFile_;
    std::string wordFile_ = "/home/t/words.txt";

    TJournalTracker tracker_;
    TJournalState journal_;
    std::vector<uint8_t> bytes_;
    TJournalEncoder encoder_{0x1234};
};

TEST_F(JournalTrackerTest, FirstSyncIsOneSnapshotThenNothingWhileNothingChanges) {
    AddStroke(Page(1), 10, 10);
    const std::vector<TJournalRecord> first = Sync();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TJournalState>(first[0]));
    EXPECT_TRUE(tracker_.HoldsStrokes());
    EXPECT_TRUE(Sync().empty());
    EXPECT_TRUE(Sync().empty());
    ExpectJournalShowsThePages();

    tracker_.Reset();
    EXPECT_FALSE(tracker_.HoldsStrokes());
    const std::vector<TJournalRecord> again = Sync();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TJournalState>(again[0]));
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, StrokesOnlyFromTheFirstHeader) {
    Sync();
    EXPECT_FALSE(tracker_.HoldsStrokes());
    Page(0).AddRCount(1); // a counter alone is no stroke
    Sync();
    EXPECT_FALSE(tracker_.HoldsStrokes());
    whiteBoard_ = std::make_unique<TPenList>();
    AddStroke(*whiteBoard_, 1, 1);
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.page, 2u); // the whiteboard comes after the word pages
    EXPECT_EQ(tail.keep, 0u);
    EXPECT_TRUE(tracker_.HoldsStrokes());
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, APenUpAppendsItsStrokeAfterWhatIsKept) {
    AddStroke(Page(0), 10, 10);
    Sync();
    const int32_t before = Page(0).Count();
    AddStroke(Page(0), 40, 40, 6);
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.page, 0u);
    EXPECT_EQ(tail.keep, static_cast<uint32_t>(before));
    EXPECT_EQ(tail.tail.size(), 8u); // header, 6 points, pen-up
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, AStrokeIsTakenAtItsPenUpOnly) {
    AddStroke(Page(0), 10, 10);
    Sync();
    Page(0).AddPenDn(5, 5, 512, 0, 0, 2, 4, 255);
    Page(0).AddXY(6, 6, 512);
    EXPECT_TRUE(Sync().empty());
    Page(0).AddXY(7, 7, 512);
    EXPECT_TRUE(Sync().empty());
    ExpectJournalShowsThePages();
    Page(0).AddPenUp(PE_UP_ORDER);
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.keep, 5u);
    ASSERT_EQ(tail.tail.size(), 5u);
    EXPECT_EQ(tail.tail.front().x, PE_DN);
    EXPECT_EQ(tail.tail.back().x, PE_UP_ORDER);
    ExpectJournalShowsThePages();

    // A first stroke still open is nothing yet, on a page that was empty.
    Page(1).AddPenDn(1, 1, 512, 0, 0, 2, 4, 255);
    EXPECT_TRUE(Sync().empty());
}

TEST_F(JournalTrackerTest, UndoShrinksTheListToWhatIsKept) {
    AddStroke(Page(0), 10, 10);
    const std::vector<TPenE> one = Page(0).Elements();
    AddStroke(Page(0), 20, 20);
    AddStroke(Page(0), 30, 30);
    Sync();
    Page(0).Assign(one);
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.keep, one.size());
    EXPECT_TRUE(tail.tail.empty());
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, EraseAllKeepsNothing) {
    AddStroke(Page(0), 10, 10);
    AddStroke(Page(1), 10, 10);
    Sync();
    Page(0).Clear();
    Page(1).Clear();
    const std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 2u); // one per page
    for (const TJournalRecord& record : records) {
        const auto& tail = std::get<TJournalPageTail>(record);
        EXPECT_EQ(tail.keep, 0u);
        EXPECT_TRUE(tail.tail.empty());
    }
    EXPECT_FALSE(tracker_.HoldsStrokes());
    ExpectJournalShowsThePages();
}

// A page of 1,000 strokes, as the interface thread sees it after a pen-up.
class LongPageTest : public JournalTrackerTest {
protected:
    LongPageTest() {
        for (int i = 0; i < 1000; ++i) AddStroke(Page(0), i % 700, i / 3, 28);
        Sync();
    }
    static constexpr int32_t kStrokeElements = 30;
};

TEST_F(LongPageTest, SelectionMarksAloneGiveNothing) {
    // Strokes in the first, a middle and the last block of the comparison are marked.
    for (int32_t stroke : {0, 9, 500, 999}) Page(0).Select(stroke * kStrokeElements);
    ASSERT_TRUE(Page(0).Selected);
    EXPECT_TRUE(Sync().empty());
    Page(0).SelectNone();
    EXPECT_TRUE(Sync().empty());
    ExpectJournalShowsThePages();
}

TEST_F(LongPageTest, ALassoMoveKeepsWhatLiesBeforeTheFirstMovedPoint) {
    Page(0).Select(600 * kStrokeElements);
    Page(0).Select(700 * kStrokeElements);
    Page(0).SelectShift(12, -7);
    const TJournalPageTail moved = OneTail();
    EXPECT_EQ(moved.keep, static_cast<uint32_t>(600 * kStrokeElements + 1));
    EXPECT_EQ(moved.tail.size(), static_cast<size_t>(400 * kStrokeElements - 1));
    for (const TPenE& e : moved.tail)
        EXPECT_FALSE(e.x == PE_DN && (e.m & PE_SELECTED) != 0) << "a mark was taken";
    ExpectJournalShowsThePages();
    // Dropping the selection changes marks only.
    Page(0).SelectNone();
    EXPECT_TRUE(Sync().empty());
}

TEST_F(LongPageTest, ASelectedStrokeThatChangesIsSeenThroughItsMark) {
    Page(0).Select(300 * kStrokeElements);
    Page(0).Select(301 * kStrokeElements);
    std::vector<TPenE> elements = Page(0).Elements();
    elements[301 * kStrokeElements].w = 9; // the second marked stroke gets wider
    Page(0).Assign(elements);
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.keep, static_cast<uint32_t>(301 * kStrokeElements));
    ExpectJournalShowsThePages();
}

TEST_F(LongPageTest, APageWhoseListAndRevisionStayIsNotComparedAgain) {
    // Elements changed behind the list's back (its Revision stays): a tracker that compared
    // the page again would see it.
    auto& hidden = const_cast<std::vector<TPenE>&>(Page(0).Elements());
    hidden[5].x += 1;
    EXPECT_TRUE(Sync().empty());
    // Any change through the list makes it compared, and the hidden change is seen then.
    Page(0).SelectNone();
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.keep, 5u);
}

TEST_F(JournalTrackerTest, AListReplacedByOneOfTheSameContentGivesNothing) {
    AddStroke(Page(0), 10, 10);
    AddStroke(Page(1), 20, 20);
    Sync();
    auto copy = std::make_unique<TPenList>();
    copy->Assign(Page(0).Elements());
    lists_[0] = std::move(copy);
    EXPECT_TRUE(Sync().empty());

    auto other = std::make_unique<TPenList>();
    other->Assign(Page(1).Elements());
    other->AddRCount(3);
    lists_[1] = std::move(other);
    const TJournalPageTail tail = OneTail();
    EXPECT_EQ(tail.page, 1u);
    EXPECT_EQ(tail.tail.size(), 1u);
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, APageSwitchOrTheWhiteboardGivesShown) {
    AddStroke(Page(0), 10, 10);
    Sync();
    current_ = 1;
    std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<TJournalShown>(records[0]));
    EXPECT_EQ(std::get<TJournalShown>(records[0]).current, 1);
    whiteShown_ = true;
    records = Sync();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(std::get<TJournalShown>(records[0]).whiteShown);
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, ANameChangeGivesNames) {
    Sync();
    lessonFile_ = "/home/t/授業.inkwarde";
    const std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<TJournalNames>(records[0]));
    EXPECT_EQ(std::get<TJournalNames>(records[0]).lessonFile, lessonFile_);
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, NewWordsGiveASnapshot) {
    AddStroke(Page(0), 10, 10);
    Sync();
    // Other words, as many pages: still a snapshot.
    WordsSet({"海", "空"});
    AddStroke(Page(1), 3, 3);
    std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TJournalState>(records[0]));
    ExpectJournalShowsThePages();
    // Fewer words.
    WordsSet({});
    records = Sync();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TJournalState>(records[0]));
    EXPECT_FALSE(tracker_.HoldsStrokes());
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, AWordsRevisionSparesTheComparisonOnlyWhileItStays) {
    wordsRevision_ = 7;
    AddStroke(Page(0), 10, 10);
    Sync();
    // Same revision: the words are not looked at (a pen-up on a list of 100,000 words).
    words_[1] = "海";
    EXPECT_TRUE(Sync().empty());
    // A new revision: compared, and new words give a snapshot...
    wordsRevision_ = 8;
    std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TJournalState>(records[0]));
    ExpectJournalShowsThePages();
    // ...while the same words under a new revision give nothing.
    wordsRevision_ = 9;
    EXPECT_TRUE(Sync().empty());
}

TEST_F(JournalTrackerTest, SeveralChangesInOneSync) {
    Sync();
    AddStroke(Page(0), 1, 1);
    AddStroke(Page(1), 2, 2);
    current_ = 1;
    wordFile_.clear();
    const std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<TJournalNames>(records[0]));
    EXPECT_TRUE(std::holds_alternative<TJournalShown>(records[1]));
    EXPECT_EQ(std::get<TJournalPageTail>(records[2]).page, 0u);
    EXPECT_EQ(std::get<TJournalPageTail>(records[3]).page, 1u);
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, ASourceThatDoesNotHoldTogetherGivesNothing) {
    AddStroke(Page(0), 1, 1);
    Sync();
    lists_.pop_back(); // one page for two words
    AddStroke(Page(0), 2, 2);
    EXPECT_TRUE(tracker_.Sync(Source()).empty());
    // A current word out of range is taken as the last word.
    lists_.push_back(std::make_unique<TPenList>());
    current_ = 7;
    const std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::get<TJournalShown>(records[0]).current, 1);
    current_ = 1;
    ExpectJournalShowsThePages();
}

TEST_F(JournalTrackerTest, TextThatIsNotUtf8IsTakenReadably) {
    WordsSet({"a\xFF"
              "b",
              "川"});
    lessonFile_ = "\xC0";
    const std::vector<TJournalRecord> records = Sync();
    ASSERT_EQ(records.size(), 1u);
    const auto& snapshot = std::get<TJournalState>(records[0]);
    EXPECT_EQ(snapshot.lesson.words[0], "a\xEF\xBF\xBD"
                                        "b");
    EXPECT_EQ(snapshot.lessonFile, "\xEF\xBF\xBD");
    EXPECT_EQ(JournalRead(bytes_).status, TJournalReadStatus::Ok);
}

} // namespace
