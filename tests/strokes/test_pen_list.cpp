/*
 * Checks TPenList, a list of 12-byte pen elements with an optional element limit. An element whose
 * x lies below PE_POINT_MIN carries a kind code (pen-down header, pen-up, ordered pen-up or
 * counter), and any other element is a point. Lists are built through the Add methods, read back
 * through PenE or Elements, and compared byte by byte so that header bytes sharing storage with
 * point fields also show. The tests cover the header overlay, the limit, the nearest-point lookups
 * on each side of a stroke, selection held in the header's mode byte, shifting of selected strokes
 * and the two revision counters.
 */
#include "strokes/PenList.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A stroke with the given points: header, points, pen-up.
void AddStroke(TPenList& list, const std::vector<TPoint>& points, int32_t up = PE_UP,
               int32_t color = 0x0000FF) {
    // AddPenDn writes two elements, the header and then the first point. With the pen-up, a stroke
    // of k points therefore takes k + 2 elements: a two-point stroke fills indices 0 to 3.
    list.AddPenDn(points[0].x, points[0].y, 512, color, 0, 2, 4, 255);
    for (size_t i = 1; i < points.size(); ++i) list.AddXY(points[i].x, points[i].y, 512);
    list.AddPenUp(up);
}

// Copies every element by value, so the vector keeps the list as it was at the call and can still
// be compared after later changes.
std::vector<TPenE> Elements(const TPenList& list) {
    std::vector<TPenE> out;
    for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.PenE(i));
    return out;
}

// Compares all 12 bytes, so a difference in t, m, w or a shows even though those bytes overlay p.
bool SameBytes(const TPenE& a, const TPenE& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// AddDn takes the kind, then c, t, m, w and a. Values wider than a byte are passed here to show
// that each byte field is truncated and that c and y name the same four bytes.
TEST(PenListTest, HeaderFieldsOverlayThePointFields) {
    TPenList list;
    list.AddDn(PE_DN, 0x08000001, 0x101, 0x182, 0x20, 0xFF);
    ASSERT_EQ(list.Count(), 1);
    const TPenE e = list.PenE(0);
    EXPECT_EQ(e.x, PE_DN);
    EXPECT_EQ(e.c, 0x08000001);
    EXPECT_EQ(e.y, 0x08000001); // c is y
    // Only the low byte of each argument is kept.
    EXPECT_EQ(e.t, 0x01);
    EXPECT_EQ(e.m, 0x82);
    EXPECT_EQ(e.w, 0x20);
    EXPECT_EQ(e.a, 0xFF);
    // Bytes 8 to 11 hold t, m, w and a in that order and are also p. Rebuilding p with memcpy
    // rather than shifts keeps the check true on either byte order.
    unsigned char bytes[12];
    std::memcpy(bytes, &e, sizeof bytes);
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[9], 0x82);
    EXPECT_EQ(bytes[10], 0x20);
    EXPECT_EQ(bytes[11], 0xFF);
    int32_t p;
    std::memcpy(&p, bytes + 8, sizeof p);
    EXPECT_EQ(e.p, p);
}

// AddPenDn(10, 20, 300, colour, t, m, w, a) yields a header holding the colour and the four bytes,
// then the point (10, 20, 300). Pen-up kinds leave y and p at zero, and the counter keeps its
// value in y.
TEST(PenListTest, AppendsWriteTheDocumentedElements) {
    TPenList list;
    list.AddPenDn(10, 20, 300, 0xFF0000, 1, 3, 36, 0);
    list.AddXY(-5, 7000, 1024);
    list.AddPenUp(PE_UP_ORDER);
    list.AddPenUp(PE_UP);
    list.AddRCount(17);
    ASSERT_EQ(list.Count(), 6);
    const auto e = Elements(list);
    EXPECT_EQ(e[0].x, PE_DN);
    EXPECT_EQ(e[0].c, 0xFF0000);
    EXPECT_EQ(e[0].t, 1);
    EXPECT_EQ(e[0].m, 3);
    EXPECT_EQ(e[0].w, 36);
    EXPECT_EQ(e[0].a, 0);
    EXPECT_EQ(e[1].x, 10);
    EXPECT_EQ(e[1].y, 20);
    EXPECT_EQ(e[1].p, 300);
    EXPECT_EQ(e[2].x, -5);
    EXPECT_EQ(e[2].y, 7000);
    EXPECT_EQ(e[2].p, 1024);
    EXPECT_EQ(e[3].x, PE_UP_ORDER);
    EXPECT_EQ(e[4].x, PE_UP);
    for (int i : {3, 4}) {
        EXPECT_EQ(e[i].y, 0);
        EXPECT_EQ(e[i].p, 0);
    }
    EXPECT_EQ(e[5].x, PE_RCOUNT);
    EXPECT_EQ(e[5].y, 17);
    EXPECT_EQ(e[5].p, 0);

    // Add stores an element as given, so elements read back and added again rebuild a
    // byte-identical list.
    TPenList copy;
    for (const TPenE& el : e) copy.Add(el);
    ASSERT_EQ(copy.Count(), list.Count());
    for (int32_t i = 0; i < list.Count(); ++i) EXPECT_TRUE(SameBytes(copy.PenE(i), list.PenE(i)));
}

// Every x from PE_POINT_MIN upward, negatives included, is a point; all four kind codes lie below
// that range.
TEST(PenListTest, PointOrKindCodeByX) {
    EXPECT_TRUE(PenEIsPoint(PE_POINT_MIN));
    EXPECT_TRUE(PenEIsPoint(0));
    EXPECT_TRUE(PenEIsPoint(-1));
    EXPECT_FALSE(PenEIsPoint(PE_POINT_MIN - 1));
    for (int32_t code : {PE_DN, PE_UP, PE_UP_ORDER, PE_RCOUNT}) EXPECT_FALSE(PenEIsPoint(code));
}

// A limit of 3 makes appends past the third element do nothing and report no error. Clear empties
// the list, after which appending works again.
TEST(PenListTest, AppendBeyondTheLimitIsDroppedAndTheListStaysUsable) {
    TPenList list(3);
    list.AddPenDn(1, 2, 0, 0, 0, 2, 4, 255);
    list.AddXY(3, 4, 0);
    list.AddPenUp(PE_UP); // dropped
    list.AddRCount(5);    // dropped
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PenE(2).x, 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.AddXY(9, 9, 0);
    EXPECT_EQ(list.Count(), 1);
}

TEST(PenListTest, AddRangeAppendsInOrderUpToTheLimit) {
    std::vector<TPenE> elements;
    // Element i has x = i, and the nested braces fill y = 10i and p = 100i, which the checks below
    // recompute from the index.
    for (int32_t i = 0; i < 5; ++i) elements.push_back(TPenE{i, {{10 * i, 100 * i}}});
    struct Case {
        int32_t limit, before;
        int32_t expected; // count afterwards
    } cases[] = {{100, 0, 5}, {100, 2, 7}, {4, 0, 4}, {4, 3, 4}, {3, 3, 3}};
    for (const Case& c : cases) {
        TPenList list(c.limit);
        // Fillers of -1 sit before the added elements, so the checks start at index c.before.
        for (int32_t i = 0; i < c.before; ++i) list.AddXY(-1, -1, -1);
        list.AddRange(elements);
        ASSERT_EQ(list.Count(), c.expected) << "limit " << c.limit << " before " << c.before;
        for (int32_t i = c.before; i < c.expected; ++i) {
            EXPECT_EQ(list.PenE(i).x, i - c.before);
            EXPECT_EQ(list.PenE(i).y, 10 * (i - c.before));
            EXPECT_EQ(list.PenE(i).p, 100 * (i - c.before));
        }
    }
}

// Clear resets Selected as well as the count.
TEST(PenListTest, ClearEmptiesAndDropsTheSelection) {
    TPenList list;
    AddStroke(list, {{1, 1}, {2, 2}});
    list.Select(0);
    ASSERT_TRUE(list.Selected);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Selected);
}

// NearP_DN / NearP_UP on one fixed list:
//  0 RCOUNT  1 DN  2 (10,11)  3 (12,13)  4 (14,15)  5 UP
//  6 DN  7 (20,21)  8 UP_ORDER
//  9 DN  10 (30,31)  11 (32,33)
struct NearCase {
    int32_t i;
    int32_t n;
    // Expected results of NearP_DN and NearP_UP. An x of -1 means nothing was found, and its y is
    // then not checked.
    TPoint dn;
    TPoint up;
};

class NearPointTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearPointTest, FindsThePointOfTheStroke) {
    TPenList list;
    list.AddRCount(1);
    AddStroke(list, {{10, 11}, {12, 13}, {14, 15}});
    AddStroke(list, {{20, 21}}, PE_UP_ORDER);
    // The last stroke gets no pen-up, so at i = Count = 12 it is still open.
    list.AddPenDn(30, 31, 0, 0, 0, 2, 4, 255);
    list.AddXY(32, 33, 0);
    ASSERT_EQ(list.Count(), 12);
    const NearCase& c = GetParam();
    const TPoint dn = list.NearP_DN(c.i, c.n);
    const TPoint up = list.NearP_UP(c.i, c.n);
    EXPECT_EQ(dn.x, c.dn.x);
    if (c.dn.x != -1) {
        EXPECT_EQ(dn.y, c.dn.y);
    }
    EXPECT_EQ(up.x, c.up.x);
    if (c.up.x != -1) {
        EXPECT_EQ(up.y, c.up.y);
    }
}

// Traced on the table: NearP_DN finds the nearest header before i and returns the element n after
// it (i = 6, n = 1: header 1, element 2, (10,11)). NearP_UP returns element i - 1 - n (i = 6, n =
// 1: element 4, (14,15), past the pen-up at 5) where those indices lie inside the stroke. With n =
// 0, NearP_DN gives the header itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearPointTest,
    ::testing::Values(
        // No header before i, no element before i-n.
        NearCase{0, 1, {-1, 0}, {-1, 0}}, NearCase{1, 1, {-1, 0}, {-1, 0}},
        // Right after the first pen-up: first point / last point of the stroke.
        NearCase{6, 1, {10, 11}, {14, 15}},
        // Right after a single-point stroke: both give that point, not the pen-up.
        NearCase{9, 1, {20, 21}, {20, 21}},
        // Fewer than n elements after the header: element i-1 (the last point).
        NearCase{6, 7, {-32767, 0}, {10, 11}}, NearCase{4, 5, {12, 13}, {10, 11}},
        // A stroke still being drawn (i = Count).
        NearCase{12, 1, {30, 31}, {30, 31}}, NearCase{12, 0, {PE_DN, 0}, {32, 33}},
        // n = 2 steps further in from each end.
        NearCase{6, 2, {12, 13}, {12, 13}},
        // i beyond Count is taken as Count.
        NearCase{40, 1, {30, 31}, {30, 31}}));

// Without any header, NearP_DN finds nothing, while NearP_UP still returns element i - n - 1 (i =
// 2, n = 1: element 0, (5,6)).
TEST(PenListTest, NearPointsWithoutAHeader) {
    TPenList list;
    EXPECT_EQ(list.NearP_DN(0, 1).x, -1);
    EXPECT_EQ(list.NearP_UP(0, 1).x, -1);
    list.AddXY(5, 6, 0);
    list.AddXY(7, 8, 0);
    EXPECT_EQ(list.NearP_DN(2, 1).x, -1);
    EXPECT_EQ(list.NearP_UP(2, 1), (TPoint{5, 6})); // element i-n-1
}

// With only a header before i there is no point for NearP_UP, and NearP_DN falls back to element i
// - 1.
TEST(PenListTest, NearPointUpAfterALoneHeaderFindsNothing) {
    TPenList list;
    list.AddDn(PE_DN, 0, 0, 2, 4, 255);
    EXPECT_EQ(list.NearP_UP(1, 1).x, -1);
    EXPECT_EQ(list.NearP_DN(1, 1).x, PE_DN); // element i-1: the header itself
}

// Select only accepts the index of a header and marks it by setting bit 0x80 of m, so 2 becomes
// 0x82. At a counter, a point, a pen-up or an index out of range it changes no byte and leaves
// Selected false.
TEST(PenListTest, SelectMarksOnlyHeaders) {
    TPenList list;
    list.AddRCount(0);
    AddStroke(list, {{1, 1}, {2, 2}});
    const auto before = Elements(list);
    for (int32_t i : {-1, 0, 2, 4, 5, 100}) { // counter, point, pen-up, out of range
        list.Select(i);
        EXPECT_FALSE(list.Selected) << "index " << i;
        const auto now = Elements(list);
        for (size_t k = 0; k < now.size(); ++k) EXPECT_TRUE(SameBytes(now[k], before[k]));
    }
    list.Select(1);
    EXPECT_TRUE(list.Selected);
    EXPECT_EQ(list.PenE(1).m, 0x82);
    // Once set, a later miss does not clear it.
    list.Select(3);
    EXPECT_TRUE(list.Selected);
}

// SelectNone clears the 0x80 bit in every header, returning m to 2, and resets Selected even when
// the list holds no header; points stay as they were.
TEST(PenListTest, SelectNoneClearsEveryBitAndTheFlag) {
    TPenList list;
    AddStroke(list, {{1, 1}});
    AddStroke(list, {{2, 2}});
    list.Select(0);
    list.Select(3);
    list.SelectNone();
    EXPECT_FALSE(list.Selected);
    EXPECT_EQ(list.PenE(0).m, 2);
    EXPECT_EQ(list.PenE(3).m, 2);

    TPenList points;
    points.AddXY(1, 1, 0);
    points.Selected = true;
    points.SelectNone();
    EXPECT_FALSE(points.Selected);
    EXPECT_EQ(points.PenE(0).x, 1);
}

// SelectShift adds (dx, dy) only to points of strokes whose header is marked: (10,20) and (30,40)
// become (-5,-30) and (15,-10), and p stays 512. Headers, pen-ups, counters and unmarked strokes
// keep every byte.
TEST(PenListTest, SelectShiftMovesOnlyPointsOfSelectedStrokes) {
    TPenList list;
    AddStroke(list, {{1, 2}, {3, 4}});                  // 0..3, not selected
    list.AddRCount(7);                                  // 4
    AddStroke(list, {{10, 20}, {30, 40}}, PE_UP_ORDER); // 5..8, selected
    list.AddRCount(8);                                  // 9: after a selected stroke, never moves
    AddStroke(list, {{5, 6}});                          // 10..12, not selected
    list.Select(5);
    const auto before = Elements(list);
    list.SelectShift(-15, -50);
    const auto after = Elements(list);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) {
        if (k == 6 || k == 7) continue;
        EXPECT_TRUE(SameBytes(after[k], before[k])) << "element " << k;
    }
    EXPECT_EQ(after[6].x, -5);
    EXPECT_EQ(after[6].y, -30);
    EXPECT_EQ(after[7].x, 15);
    EXPECT_EQ(after[7].y, -10);
    EXPECT_EQ(after[6].p, 512);
}

} // namespace

namespace {

// Assign drops the existing stroke, copies the elements and sets Selected from whether any copied
// header carries the mark, whatever the flag was before.
TEST(PenListTest, AssignReplacesTheElementsAndFindsTheSelection) {
    TPenList source;
    AddStroke(source, {{1, 2}, {3, 4}});
    AddStroke(source, {{5, 6}});
    source.Select(4);
    ASSERT_TRUE(source.Selected);

    TPenList copy;
    AddStroke(copy, {{9, 9}});
    copy.Assign(source.Elements());
    ASSERT_EQ(copy.Count(), source.Count());
    for (int32_t i = 0; i < copy.Count(); ++i) EXPECT_TRUE(SameBytes(copy.PenE(i), source.PenE(i)));
    EXPECT_TRUE(copy.Selected);

    copy.SelectNone();
    TPenList plain;
    plain.Selected = true;
    plain.Assign(copy.Elements());
    EXPECT_FALSE(plain.Selected);

    // Assign keeps the element limit: with room for 2, only the first two elements of source
    // remain.
    TPenList small(2); // a list at its limit keeps the first elements
    small.Assign(source.Elements());
    EXPECT_EQ(small.Count(), 2);
}

} // namespace

namespace {

// Every operation that can change the elements moves Revision on; reading does not.
// RewriteRevision follows only the changes that alter or remove elements already there.
struct RevisionCase {
    const char* name;
    void (*change)(TPenList&);
    // True for changes that alter or remove elements already present; for those, the test expects
    // RewriteRevision to equal the new Revision.
    bool rewrites = false;
};

class RevisionTest : public ::testing::TestWithParam<RevisionCase> {};

// Each change must raise Revision. A change that only appends must leave RewriteRevision at its
// value from before.
TEST_P(RevisionTest, GrowsOnTheChange) {
    TPenList list;
    AddStroke(list, {{1, 2}, {3, 4}});
    const uint64_t before = list.Revision();
    const uint64_t rewriteBefore = list.RewriteRevision();
    GetParam().change(list);
    EXPECT_GT(list.Revision(), before);
    if (GetParam().rewrites)
        EXPECT_EQ(list.RewriteRevision(), list.Revision());
    else
        EXPECT_EQ(list.RewriteRevision(), rewriteBefore);
}

INSTANTIATE_TEST_SUITE_P(
    PenListTest, RevisionTest,
    ::testing::Values(RevisionCase{"Add",
                                   [](TPenList& l) {
                                       l.Add(TPenE{1, 2, 3});
                                   }},
                      RevisionCase{"AddDn", [](TPenList& l) { l.AddDn(PE_DN, 0, 0, 2, 4, 255); }},
                      RevisionCase{"AddPenDn",
                                   [](TPenList& l) { l.AddPenDn(1, 2, 3, 0, 0, 2, 4, 255); }},
                      RevisionCase{"AddXY", [](TPenList& l) { l.AddXY(5, 6, 7); }},
                      RevisionCase{"AddPenUp", [](TPenList& l) { l.AddPenUp(PE_UP); }},
                      RevisionCase{"AddRCount", [](TPenList& l) { l.AddRCount(3); }},
                      RevisionCase{"AddRange",
                                   [](TPenList& l) {
                                       // Two elements appended at once; AddRange counts as an
                                       // append, not a rewrite.
                                       const TPenE e[] = {{1, 2, 3}, {4, 5, 6}};
                                       l.AddRange(e);
                                   }},
                      RevisionCase{"Assign", [](TPenList& l) { l.Assign(l.Elements()); }, true},
                      RevisionCase{"Clear", [](TPenList& l) { l.Clear(); }, true},
                      RevisionCase{"Select", [](TPenList& l) { l.Select(0); }, true},
                      RevisionCase{"SelectShift", [](TPenList& l) { l.SelectShift(1, 1); }, true},
                      RevisionCase{"SelectNone", [](TPenList& l) { l.SelectNone(); }, true}),
    [](const ::testing::TestParamInfo<RevisionCase>& row) { return std::string(row.param.name); });

// Reading through PenE, Elements or NearP_DN leaves Revision as it was.
TEST(PenListTest, RevisionStaysWhileTheListIsOnlyReadAndIsNeverReused) {
    TPenList list;
    AddStroke(list, {{1, 2}, {3, 4}});
    const uint64_t revision = list.Revision();
    (void)list.PenE(1);
    (void)list.Elements();
    (void)list.NearP_DN(2, 1);
    EXPECT_EQ(list.Revision(), revision);

    // A list made later starts above every number given so far, so a new list that takes
    // the place of an old one is never mistaken for it.
    TPenList later;
    EXPECT_GT(later.Revision(), revision);
    // The fresh temporary list must also get a number different from the one made just before it.
    EXPECT_NE(later.Revision(), TPenList().Revision());
}

} // namespace
