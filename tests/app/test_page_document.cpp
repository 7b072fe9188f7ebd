// The page document: its stroke lists and the list of each word page.

#include "app/PageDocument.h"

#include <gtest/gtest.h>

namespace {

// A new document has exactly one word page with an empty stroke list, no whiteboard list and no
// words. It also starts at page 0, off the whiteboard and with no character columns.
TEST(PageDocumentTest, ANewDocumentHasOneEmptyWordPage) {
    const TPageDocument doc;
    ASSERT_EQ(doc.PenLists.size(), 1u);
    EXPECT_EQ(doc.PenLists[0]->Count(), 0);
    EXPECT_EQ(doc.WBPenList, nullptr);
    EXPECT_TRUE(doc.WordList.isEmpty());
    EXPECT_EQ(doc.CrSt, 0);
    EXPECT_FALSE(doc.isWhite);
    EXPECT_TRUE(doc.CharTable.Columns.empty());
}

// PenListsSet(n) throws away every old list, including the element added on page 0, and makes
// fresh empty lists. A count of 0 or less still gives one list.
TEST(PageDocumentTest, SetReplacesEveryListAndKeepsAtLeastOne) {
    struct Case {
        int32_t n;
        size_t expected;
    };
    TPageDocument doc;
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{7, 7}}) {
        // Three lists and one element are set up first, so a list left over from before would show
        // up as a wrong size or a nonzero count.
        doc.PenListsSet(3);
        doc.PenLists[0]->AddXY(1, 1, 0);
        doc.PenListsSet(c.n);
        ASSERT_EQ(doc.PenLists.size(), c.expected) << "n " << c.n;
        for (const auto& list : doc.PenLists) {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->Count(), 0);
        }
    }
}

// Unlike PenListsSet, PenListsFree leaves no word page at all and also releases the whiteboard
// list.
TEST(PageDocumentTest, FreeReleasesEverything) {
    TPageDocument doc;
    doc.PenListsSet(2);
    doc.WBPenList = std::make_unique<TPenList>();
    doc.PenListsFree();
    EXPECT_TRUE(doc.PenLists.empty());
    EXPECT_EQ(doc.WBPenList, nullptr);
}

// PageList clamps its index: past the end it gives the last list, and below zero (-1) the first.
TEST(PageDocumentTest, PageListTakesTheLastListForAnIndexPastThem) {
    TPageDocument doc;
    doc.PenListsSet(3);
    EXPECT_EQ(doc.PageList(0), doc.PenLists[0].get());
    EXPECT_EQ(doc.PageList(2), doc.PenLists[2].get());
    EXPECT_EQ(doc.PageList(5), doc.PenLists[2].get());
    EXPECT_EQ(doc.PageList(-1), doc.PenLists[0].get());
}

} // namespace
