// Word pages of the main window: template, stepping, whiteboard, per-page strokes.

#include "MainWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/Cursors.h"
#include "app/MainFrm.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "platform/Rnd.h"
#include "platform/ui/CursorSlots.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "surface/PenImage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

class WordPagesTest : public MainWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        frm->MessageShow = [this](const QString& text) { messages << text; };
    }
    void TearDown() override {
        frm.reset();
        AppStateTest::TearDown();
    }
    QStringList messages;
    int GreyPixels() const {
        int n = 0;
        const plat::Bitmap& p = frm->PICT;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) n += (p.Row32(y)[x] & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
};

TEST_F(WordPagesTest, LoadingShowsTheFirstWordAndGivesEveryWordAList) {
    frm->WordPages->WordListLoad(WriteFile("山\n山川\n日本語\n"));
    ASSERT_EQ(frm->WordList.size(), 3);
    EXPECT_EQ(frm->CrSt, 0);
    EXPECT_EQ(frm->Doc.PenLists.size(), 3u);
    EXPECT_EQ(frm->PenImage->PenList, frm->Doc.PenLists[0].get());
    EXPECT_GT(GreyPixels(), 0);
    EXPECT_FALSE(UdoEnabled); // nothing to undo on a fresh page
    EXPECT_EQ(frm->PenImage->sw, frm->PenImage->width());
}

TEST_F(WordPagesTest, BadFilesLeaveThePageAsItIs) {
    frm->WordPages->WordListLoad(WriteFile("山川\n"));
    Stroke(40, 40, 120, 60);
    const auto before = Composite();
    const int32_t count = frm->PenImage->PenList->Count();
    for (const QString& path :
         {WriteFile("", "empty.txt"), dir.filePath("missing.txt"), dir.path()}) {
        frm->WordPages->WordListLoad(path);
        EXPECT_EQ(Composite(), before) << path.toStdString();
        EXPECT_EQ(frm->PenImage->PenList->Count(), count);
    }
    EXPECT_EQ(frm->WordList, QStringList{QStringLiteral("山川")}); // the words stay too
    EXPECT_EQ(messages.size(), 3); // each said why
}

TEST_F(WordPagesTest, Utf8WithADamagedByteOpensAndSaysSo) {
    // One byte of 川 lost its value: the rest reads as UTF-8, not the whole as Shift_JIS.
    const QString path = WriteFile("山\xE5\xFF\x9D\n日本\n");
    frm->WordPages->WordListLoad(path);
    EXPECT_EQ(frm->WordList,
              (QStringList{QStringLiteral("山") + QChar(QChar::ReplacementCharacter),
                           QStringLiteral("日本")}));
    EXPECT_EQ(frm->Doc.PenLists.size(), 2u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("UTF-8 として読めない部分が 1 か所あったため、"
                                                   "「\uFFFD」に置き換えて開きました。\n") +
                                    QDir::toNativeSeparators(path)});
    // A file read whole says nothing.
    messages.clear();
    frm->WordPages->WordListLoad(WriteFile("山\n川\n", "clean.txt"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WordPagesTest, TemplateIsScaledByTheTighterSide) {
    // A short word on the wide 320 x 216 surface is limited by the height, a long one by
    // the width.
    for (const char* word : {"山", "日本語日本語日本語"}) {
        frm->WordPages->WordDisp(QString::fromUtf8(word));
        plat::Bitmap probe;
        probe.SetSize(1, 1);
        plat::Canvas& measure = probe.GetCanvas();
        measure.font.family = frm->PICT.GetCanvas().font.family;
        measure.font.height = 100;
        const plat::Size at100 = measure.TextExtent(QString::fromUtf8(word));
        const double fx = 320 * 0.9 / at100.cx;
        const double fy = 216 * 0.9 / at100.cy;
        EXPECT_EQ(frm->PICT.GetCanvas().font.height, plat::Rnd(std::min(fx, fy) * 100)) << word;
        // Centred: the last column ends where the centred word ends.
        const plat::Size scaled = frm->PICT.GetCanvas().TextExtent(QString::fromUtf8(word));
        EXPECT_EQ(frm->Doc.CharTable.Columns.back().XRight, (320 - scaled.cx) / 2 + scaled.cx)
            << word;
    }
}

// The template is drawn with smooth edges: only greys from the template grey to white,
// with grey levels in between at the glyph edges, and the page shows it as rendered.
TEST_F(WordPagesTest, TemplateEdgesAreAntialiased) {
    frm->WordPages->WordDisp(QStringLiteral("山花"));
    const plat::Bitmap& p = frm->PICT;
    int full = 0, between = 0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            const uint32_t v = p.Row32(y)[x] & 0xFFFFFFu;
            const uint32_t b = v & 0xFF;
            ASSERT_EQ(v, b * 0x010101u) << x << "," << y;
            ASSERT_GE(b, 0xC0u) << x << "," << y;
            full += b == 0xC0;
            between += b > 0xC0 && b < 0xFF;
        }
    }
    EXPECT_GT(full, 100);
    EXPECT_GT(between, 50);
    for (int y = 0; y < p.Height(); ++y)
        ASSERT_EQ(std::memcmp(p.Row32(y), frm->PenImage->BBitmap.Row32(y), size_t(p.Width()) * 4),
                  0);
}

TEST_F(WordPagesTest, NextAndPreviousWrapAndPagesKeepTheirStrokes) {
    frm->WordPages->WordListLoad(WriteFile("山\n山川\n日本語\n"));
    Stroke(30, 30, 200, 150);
    const auto page0 = Composite();
    frm->WordPages->ActImgBExecute(); // previous on the first shows the last
    EXPECT_EQ(frm->CrSt, 2);
    EXPECT_EQ(frm->PenImage->PenList, frm->Doc.PenLists[2].get());
    EXPECT_EQ(frm->PenImage->PenList->Count(), 0);
    frm->WordPages->ActImgFExecute(); // next on the last shows the first
    EXPECT_EQ(frm->CrSt, 0);
    EXPECT_EQ(Composite(), page0);
    EXPECT_TRUE(UdoEnabled); // the page with strokes can be undone to empty
}

TEST_F(WordPagesTest, WhiteboardToggleKeepsBothPages) {
    frm->WordPages->WordListLoad(WriteFile("山川\n"));
    Stroke(30, 30, 200, 150);
    const auto wordPage = Composite();
    frm->WordPages->ActWBrdExecute();
    EXPECT_TRUE(frm->isWhite);
    EXPECT_EQ(frm->PenImage->PenList, frm->Doc.WBPenList.get());
    EXPECT_EQ(frm->PenImage->sw, frm->width());
    EXPECT_EQ(frm->PenImage->sh, frm->height());
    Stroke(50, 100, 60, 120);
    EXPECT_GT(frm->Doc.WBPenList->Count(), 0);
    frm->WordPages->ActWBrdExecute();
    EXPECT_FALSE(frm->isWhite);
    EXPECT_EQ(Composite(), wordPage);
}

TEST_F(WordPagesTest, StrokeOrderPenIsNotCarriedOntoTheWhiteboard) {
    bool left = false;
    frm->WordPages->StrokeOrderPenLeave = [&] { left = true; };
    CrPen = PenPresets[3];
    frm->PenImage->DPenSet(FUDE_PEN);
    frm->WordPages->ToWhiteBoard();
    EXPECT_TRUE(left);
    EXPECT_EQ(CrPen, PenPresets[0]);
}

TEST_F(WordPagesTest, StrokeOrderStrokesAreNumberedPerCharacter) {
    frm->WordPages->WordListLoad(WriteFile("山川\n"));
    ASSERT_EQ(frm->Doc.CharTable.Columns.size(), 2u);
    frm->PenImage->DPenSet(FUDE_PEN);
    frm->PenImage->PL_UP = PE_UP_ORDER;
    const int32_t edge = frm->Doc.CharTable.Columns[0].XRight;
    std::vector<int32_t> numbers;
    for (int x : {edge - 20, edge - 20, edge + 5, edge - 20}) {
        Stroke(x, 60, x, 120);
        numbers.push_back(PenCounter);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 1, 3}));
}

TEST_F(WordPagesTest, LassoAndEraserPressesTakeNoStrokeNumber) {
    frm->WordPages->WordListLoad(WriteFile("山川\n"));
    frm->PenImage->DPenSet(FUDE_PEN);
    frm->PenImage->PL_UP = PE_UP_ORDER;
    const int32_t x = frm->Doc.CharTable.Columns[0].XRight - 20;
    Stroke(x, 60, x, 120);
    for (const uint8_t mode : {kModeLasso, kModeEraser}) {
        frm->PenImage->SetMMode(mode, true);
        Stroke(x - 10, 50, x + 10, 130);
    }
    frm->PenImage->DPenSet(FUDE_PEN);
    frm->PenImage->SetMMode(kModePen, true);
    frm->PenImage->PL_UP = PE_UP_ORDER;
    Stroke(x, 60, x, 120);
    EXPECT_EQ(PenCounter, 2);
    EXPECT_EQ(frm->Doc.CharTable.Columns[0].StrokeCount, 2);
}

TEST_F(WordPagesTest, EraseAllClearsStrokesAndCounters) {
    frm->WordPages->WordListLoad(WriteFile("山川\n"));
    frm->PenImage->DPenSet(FUDE_PEN);
    Stroke(20, 60, 20, 120);
    frm->WordPages->PageErase();
    EXPECT_EQ(frm->PenImage->PenList->Count(), 0);
    EXPECT_EQ(frm->Doc.CharTable.Columns[0].StrokeCount, 0);
}

TEST_F(WordPagesTest, CloseShowsABlankPageAndKeepsTheStrokes) {
    frm->WordPages->WordListLoad(WriteFile("山川\n日本\n"));
    Stroke(30, 30, 200, 150);
    frm->WordPages->ActFileCloseExecute();
    EXPECT_EQ(GreyPixels(), 0);
    EXPECT_GT(frm->Doc.PenLists[0]->Count(), 0);
    EXPECT_EQ(frm->WordList.size(), 2);
}

// The strip's page indicator follows every page shown: the words' position and count, the
// whiteboard, a word page reached from the whiteboard, the blank page of a closed file.
TEST_F(WordPagesTest, PageIndicatorFollowsThePageOnShow) {
    const QLabel& indicator = *frm->Panel1->PageIndicator;
    EXPECT_EQ(indicator.text(), QString()); // the first blank page: no words
    TWordPages& pages = *frm->WordPages;
    const QStringList lesson{QStringLiteral("日"), QStringLiteral("月")};
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* expected;
    } steps[] = {
        {"opened", [&] { pages.WordListLoad(WriteFile("十\n十\n山川\n")); }, "1 / 3"},
        {"next", [&] { pages.ActImgFExecute(); }, "2 / 3"},
        {"next to the last", [&] { pages.ActImgFExecute(); }, "3 / 3"},
        {"next wraps to the first", [&] { pages.ActImgFExecute(); }, "1 / 3"},
        {"previous wraps to the last", [&] { pages.ActImgBExecute(); }, "3 / 3"},
        {"whiteboard", [&] { pages.ActWBrdExecute(); }, "ホワイトボード"},
        {"erase-all on the whiteboard", [&] { pages.PageErase(); }, "ホワイトボード"},
        {"next from the whiteboard shows a word page", [&] { pages.ActImgFExecute(); }, "1 / 3"},
        {"whiteboard toggle back", [&] { pages.ActWBrdExecute(); }, "1 / 3"},
        {"closed: a blank page", [&] { pages.ActFileCloseExecute(); }, ""},
        {"whiteboard after closing", [&] { pages.ActWBrdExecute(); }, "ホワイトボード"},
        {"a lesson's words", [&] { pages.LessonShow(lesson, 1); }, "2 / 2"},
        {"one word", [&] { pages.WordListLoad(WriteFile("山\n", "one.txt")); }, "1 / 1"},
        {"a lesson without words", [&] { pages.LessonShow({}, 0); }, ""},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(indicator.text(), QString::fromUtf8(step.expected)) << step.name;
        EXPECT_EQ(indicator.isVisibleTo(frm->Panel1), *step.expected != 0) << step.name;
    }
}

// Which characters of a word the template shows: all of a word that fits at a twelfth of the
// page's shorter side or larger, else as many as fit across the page at that size.
TEST(TemplateCharsShown, CutsAWordWhoseCharactersWouldBeTooSmall) {
    // n characters width wide each (in a row 100 high).
    const auto squares = [](int n, int width = 100) {
        std::vector<int32_t> ends;
        for (int i = 1; i <= n; ++i) ends.push_back(width * i);
        return ends;
    };
    const struct {
        const char* name;
        std::vector<int32_t> ends;
        int32_t w, h;
        int32_t expected;
    } cases[] = {
        // 1000 x 500: characters at least 500 / 12 high, a row 0.9 * 1000 wide holds
        // 900 / (500 / 12) = 21.6 of them.
        {"thirty on a wide page", squares(30), 1000, 500, 21},
        {"twenty-one fit", squares(21), 1000, 500, 21},
        {"five fit", squares(5), 1000, 500, 5},
        // 500 x 1000: the shorter side is the width: 450 / (500 / 12) = 10.8.
        {"thirty on a tall page", squares(30), 500, 1000, 10},
        // Narrow characters: 50 wide each, twice as many.
        {"narrow", squares(23, 50), 500, 1000, 21},
        // One character wider than the page allows still shows.
        {"one wide character", {5000, 5100}, 1000, 500, 1},
        {"nothing", {}, 1000, 500, 0},
        {"no page", squares(30), 0, 0, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateCharsShown(c.ends, 100, c.w, c.h), c.expected) << c.name;
}

TEST(TemplateCutNote, SaysHowManyOfHowManyOnlyWhenCut) {
    EXPECT_EQ(TemplateCutNote({20, 10000}),
              QStringLiteral("長すぎる語のため初めの20字だけ表示（全10000字）"));
    EXPECT_EQ(TemplateCutNote({3, 3}), QString());
    EXPECT_EQ(TemplateCutNote({0, 0}), QString());
}

TEST_F(WordPagesTest, AWordTooLongForThePageShowsItsBeginningWithANote) {
    // Ten thousand characters, half of them outside the BMP (two UTF-16 units each).
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i) bytes += "永𠮷";
    bytes += "\n山川\n";
    TWordPages& pages = *frm->WordPages;
    pages.WordListLoad(WriteFile(bytes));
    const QLabel& note = *frm->WordNote;

    const TTemplateShown shown = pages.TemplateShown();
    EXPECT_EQ(shown.total, 10000);
    ASSERT_GE(shown.chars, 1);
    EXPECT_LT(shown.chars, 100);
    // The word stays whole; the page's columns are those of the characters shown, each
    // about a twelfth of the page's shorter side high (the face's row at a small size is
    // not exactly proportional to the cell).
    EXPECT_EQ(frm->WordList[0].size(), 15000);
    EXPECT_EQ(frm->Doc.CharTable.Row.chars.size(), static_cast<size_t>(shown.chars));
    // (A character outside the BMP gives the columns an extra last one, by their rule.)
    EXPECT_LT(frm->Doc.CharTable.Columns.size(), 100u);
    const int side = std::min(frm->PICT.Width(), frm->PICT.Height());
    EXPECT_GE(frm->Doc.CharTable.Row.height * 12, side * 9 / 10);
    EXPECT_LE(frm->Doc.CharTable.Row.height * 12, side * 2);
    EXPECT_TRUE(note.isVisibleTo(frm.get()));
    EXPECT_EQ(note.text(), TemplateCutNote(shown));

    // The next word fits: no note; back on the long one it is there again.
    pages.ActImgFExecute();
    EXPECT_FALSE(pages.TemplateShown().Cut());
    EXPECT_FALSE(note.isVisibleTo(frm.get()));
    pages.ActImgBExecute();
    EXPECT_TRUE(note.isVisibleTo(frm.get()));
    pages.ActWBrdExecute();
    EXPECT_FALSE(note.isVisibleTo(frm.get()));
}

} // namespace
