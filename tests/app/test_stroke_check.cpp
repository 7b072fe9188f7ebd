// The stroke-order check and the model strokes on the word pages of the main window,
// with the committed reference data.

#include "StrokeOrderWindowFixture.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/ModelDraw.h"
#include "app/ModelPlayback.h"
#include "app/ModelSchedule.h"
#include "app/StrokeCheck.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "pages/CharColumns.h"
#include "pens/PenModel.h"
#include "platform/raster/Color.h"
#include "platform/ui/Action.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "strokes/PenList.h"
#include "strokes/StrokeOrderData.h"
#include "strokes/Undo.h"
#include "support/BitmapBytes.h"
#include "surface/Compose.h"
#include "surface/DemoReplay.h"
#include "surface/OrderNumbering.h"
#include "surface/PenImage.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const uint32_t kMarkGreen = plat::ColorToPixel32(0x00A000);
const uint32_t kMarkRed = plat::ColorToPixel32(0x0000E0);
const uint32_t kHighlight = plat::ColorToPixel32(0x1E8CFF);

class StrokeCheckTest : public StrokeOrderWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        WindowOpen(INKWARDE_STROKE_DATA);
    }

    // Writes reference stroke k (0-based) of the character in column i with a little
    // wobble, or backwards.
    void Write(size_t column, size_t k, bool reversed = false) {
        const std::span<const TRefPoint> ref =
            StrokeOrderRef()->Find(frm->Doc.CharTable.Row.chars[column]).Stroke(k);
        const TCellBox box = CharCellBox(frm->Doc.CharTable, column);
        const TCharFit fit = CharFitOf(frm->Doc.CharTable, column);
        TPointD a = fit.Map(ref.front());
        TPointD b = fit.Map(ref.back());
        if (reversed) std::swap(a, b);
        const auto at = [&](double t) {
            const double side = 0.02 * box.size * std::sin(t * 9);
            return plat::Point{static_cast<int32_t>(std::lround(a.x + (b.x - a.x) * t + side)),
                               static_cast<int32_t>(std::lround(a.y + (b.y - a.y) * t - side))};
        };
        const plat::Point p0 = at(0);
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, p0.x, p0.y);
        for (int i = 1; i <= 12; ++i) {
            const plat::Point p = at(i / 12.0);
            surface->MouseMove(plat::ssLeft, p.x, p.y);
        }
        const plat::Point p1 = at(1);
        surface->MouseUp(plat::MouseButton::Left, 0, p1.x, p1.y);
    }

    // Writes reference stroke k of the character in column i along its whole path, where
    // the model shows it (bent strokes too).
    void Trace(size_t column, size_t k) {
        const TRefChar ref = StrokeOrderRef()->Find(frm->Doc.CharTable.Row.chars[column]);
        const TCharFit fit = StrokeFitOf(ref, CharFitOf(frm->Doc.CharTable, column), k);
        std::vector<plat::Point> path;
        for (const TRefPoint& p : ref.Stroke(k)) {
            const TPointD q = fit.Map(p);
            path.push_back(
                {static_cast<int32_t>(std::lround(q.x)), static_cast<int32_t>(std::lround(q.y))});
        }
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i)
            surface->MouseMove(plat::ssLeft, path[i].x, path[i].y);
        surface->MouseUp(plat::MouseButton::Left, 0, path.back().x, path.back().y);
    }

    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (const TScreenMark& m : surface->ScreenMarks()) out.push_back(m.right);
        return out;
    }
    static int32_t Count(const plat::Bitmap& b, uint32_t word) {
        int32_t n = 0;
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x) n += (b.Row32(y)[x] & 0xFFFFFF) == word;
        return n;
    }
    QString Status() const { return frm->Panel1->OrderStatus->text(); }
};

TEST_F(StrokeCheckTest, CellsOfOneTwoAndThreeCharacterWords) {
    for (const char* word : {"山", "山川", "森林木"}) {
        frm->WordPages->WordDisp(QString::fromUtf8(word));
        const size_t n = frm->Doc.CharTable.Row.chars.size();
        ASSERT_EQ(n, QString::fromUtf8(word).size()) << word;
        double lastRight = -1;
        for (size_t i = 0; i < n; ++i) {
            const TCellBox box = CharCellBox(frm->Doc.CharTable, i);
            const int32_t left = frm->Doc.CharTable.ColumnLeft(i);
            const int32_t right = frm->Doc.CharTable.Columns[i].XRight;
            SCOPED_TRACE(std::string(word) + " column " + std::to_string(i));
            // The largest square of the cell, centred in the column and the line.
            EXPECT_DOUBLE_EQ(box.size, std::min(right - left, frm->Doc.CharTable.Row.height));
            EXPECT_NEAR(box.x + box.size / 2, (left + right) / 2.0, 0.51);
            EXPECT_NEAR(box.y + box.size / 2,
                        frm->Doc.CharTable.Row.top + frm->Doc.CharTable.Row.height / 2.0, 0.51);
            EXPECT_GE(box.x, lastRight);
            lastRight = box.x + box.size;
            EXPECT_EQ(frm->Doc.CharTable.ColumnAt(static_cast<int32_t>(box.x + box.size / 2)),
                      static_cast<int32_t>(i));
            EXPECT_GT(box.size, 40);
        }
        EXPECT_EQ(CharCellBox(frm->Doc.CharTable, n).size, 0) << word;
    }
}

TEST_F(StrokeCheckTest, ReferenceOrderGivesOnlyCirclesAndSwapsGiveCrosses) {
    Load("川\n木\n山川\n");
    Toggle(frm->Commands->ActOrderCheck);
    ASSERT_TRUE(OrderCheck);
    EXPECT_EQ(Status(), QStringLiteral("川 3画: ○0 ✕0  次は1画目"));
    for (size_t k = 0; k < 3; ++k) Write(0, k);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Status(), QStringLiteral("川 3画: ○3 ✕0  ○ 正しい筆順"));
    EXPECT_GT(Count(surface->Picture(), kMarkGreen), 50);
    EXPECT_EQ(Count(surface->Composite(), kMarkGreen), 0); // never in the picture that is saved

    frm->WordPages->ActImgFExecute(); // 木, strokes 3 and 4 swapped
    EXPECT_TRUE(surface->ScreenMarks().empty());
    EXPECT_EQ(Count(surface->Picture(), kMarkGreen), 0);
    Write(0, 0);
    Write(0, 1);
    Write(0, 3);
    EXPECT_EQ(Status(), QStringLiteral("木 4画: ○2 ✕1 (3画目)  ✕ 4画目を書いた（3画目の番）"));
    // The third stroke is still due: written now, it is right.
    Write(0, 2);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(surface->ScreenMarks()[2].number, 3);
    EXPECT_EQ(surface->ScreenMarks()[3].number, 3);
    EXPECT_EQ(surface->ScreenMarks()[2].reason, QStringLiteral("3画目の番"));
    EXPECT_TRUE(surface->ScreenMarks()[3].reason.isEmpty());
    EXPECT_TRUE(surface->ScreenMarks()[1].reason.isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("木 4画: ○3 ✕1 (3画目)  ○ 正しい筆順"));
    EXPECT_GT(Count(surface->Picture(), kMarkRed), 50);
    EXPECT_EQ(Count(surface->Composite(), kMarkRed), 0);
    // A reversed stroke, the strokes after it while the first is due, the first again, and a
    // fifth stroke.
    frm->WordPages->PageErase();
    EXPECT_TRUE(surface->ScreenMarks().empty());
    Write(0, 0, true);
    EXPECT_EQ(Status(), QStringLiteral("木 4画: ○0 ✕1 (1画目)  ✕ 1画目の向きが逆"));
    Write(0, 1);
    EXPECT_EQ(Status(), QStringLiteral("木 4画: ○0 ✕2 (1画目)  ✕ 2画目を書いた（1画目の番）"));
    for (size_t k = 0; k < 4; ++k) Write(0, k);
    Write(0, 3);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, true, true, true, false}));
    EXPECT_EQ(Status(), QStringLiteral("木 4画: ○4 ✕3 (1画目)  ✕ 画数が多すぎる"));
    EXPECT_EQ(surface->ScreenMarks().front().reason, QStringLiteral("向きが逆"));
    EXPECT_EQ(surface->ScreenMarks().back().reason, QStringLiteral("多すぎる"));

    // Two characters: each has its own stroke due.
    frm->WordPages->ActImgFExecute();
    Write(1, 0);
    Write(0, 0);
    Write(1, 1);
    EXPECT_EQ(Status(), QStringLiteral("川 3画: ○2 ✕0  ○ 正しい筆順"));
    Write(0, 2);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Status(), QStringLiteral("山 3画: ○1 ✕1 (2画目)  ✕ 3画目を書いた（2画目の番）"));
}

// A stroke judged wrong leaves its character's stroke due: the highlight and the status stay
// on it, the next stroke is judged against it (so writing it then is right), and undo
// takes verdicts back with their strokes. The pen's own numbers go on as they always did.
// In a word of one character (numbered by the running counter) and of two (numbered per
// column), after a stroke of the wrong turn and after one of no stroke's shape.
TEST_F(StrokeCheckTest, TheStrokeDueStaysDueAfterACross) {
    Load("右\nさ\n右さ\n");
    Toggle(frm->Commands->ActOrderCheck);
    Toggle(frm->Commands->ActOrderModel);
    struct Case {
        int32_t page;
        size_t column;
        bool shapeless; // a loop that is no stroke of the character, else its second stroke
        QString reason, verdict;
    };
    const Case cases[] = {
        {0, 0, false, QStringLiteral("1画目の番"), QStringLiteral("✕ 2画目を書いた（1画目の番）")},
        {1, 0, true, QStringLiteral("形が違う"), QStringLiteral("✕ 1画目と違う")},
        {2, 0, false, QStringLiteral("1画目の番"), QStringLiteral("✕ 2画目を書いた（1画目の番）")},
        {2, 1, true, QStringLiteral("形が違う"), QStringLiteral("✕ 1画目と違う")},
    };
    for (const Case& c : cases) {
        frm->CrSt = c.page;
        frm->WordPages->ToPICT();
        frm->Commands->ActFudeExecute(*frm->Commands->ActFude);
        const char32_t ch = frm->Doc.CharTable.Row.chars[c.column];
        const TRefChar ref = StrokeOrderRef()->Find(ch);
        const QString name =
            QString::fromUcs4(&ch, 1) + QStringLiteral(" %1画: ").arg(ref.StrokeCount());
        SCOPED_TRACE(name.toStdString() + std::to_string(c.page));
        // The background as it must be with stroke `due` of the character under test and
        // stroke 1 of any other highlighted, under the ink written so far.
        const auto highlighted = [&](int32_t due) {
            const TCharTable& table = frm->Doc.CharTable;
            plat::Bitmap page(plat::PixelFormat::Rgb32);
            page.SetSize(frm->PICT.Width(), frm->PICT.Height());
            page.GetCanvas().Draw(0, 0, frm->PICT);
            for (size_t i = 0; i < table.Row.chars.size(); ++i)
                ModelStrokeDraw(page.GetCanvas(), StrokeOrderRef()->Find(table.Row.chars[i]),
                                CharFitOf(table, i),
                                static_cast<size_t>(i == c.column ? due - 1 : 0), 1, true);
            const plat::Bitmap& ink = surface->PBitmap;
            for (int32_t y = 0; y < ink.Height(); ++y)
                for (int32_t x = 0; x < ink.Width(); ++x)
                    if ((ink.Row32(y)[x] & 0xFFFFFF) != surface::kNoInk)
                        page.Row32(y)[x] = frm->PICT.Row32(y)[x];
            return BitmapBytes(page) == BitmapBytes(surface->BBitmap);
        };
        ASSERT_TRUE(highlighted(1));

        if (c.shapeless) {
            // A small loop in the middle of the character.
            const TCellBox box = CharCellBox(frm->Doc.CharTable, c.column);
            const double cx = box.x + box.size / 2, cy = box.y + box.size / 2, r = box.size / 8;
            const auto at = [&](int i) {
                return plat::Point{static_cast<int32_t>(std::lround(cx + r * std::cos(i * 0.4))),
                                   static_cast<int32_t>(std::lround(cy + r * std::sin(i * 0.4)))};
            };
            surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, at(0).x, at(0).y);
            for (int i = 1; i <= 16; ++i) surface->MouseMove(plat::ssLeft, at(i).x, at(i).y);
            surface->MouseUp(plat::MouseButton::Left, 0, at(16).x, at(16).y);
        } else {
            Write(c.column, 1);
        }
        ASSERT_EQ(surface->ScreenMarks().size(), 1u);
        EXPECT_FALSE(surface->ScreenMarks()[0].right);
        EXPECT_EQ(surface->ScreenMarks()[0].number, 1);
        EXPECT_EQ(surface->ScreenMarks()[0].reason, c.reason);
        EXPECT_EQ(Status(), name + QStringLiteral("○0 ✕1 (1画目)  ") + c.verdict);
        // Stroke 1 stays highlighted, exactly as before the cross.
        EXPECT_TRUE(highlighted(1));

        // The model played to its end leaves the page highlighted as it was.
        {
            const std::vector<uint8_t> shown = BitmapBytes(surface->Picture());
            int64_t now = 0;
            TModelPlayback player(*surface, [&] { return now; });
            ASSERT_TRUE(player.Start(ModelCharsOnShow(frm->Doc.CharTable), kReplayFast));
            now += 1000;
            player.Step();
            EXPECT_TRUE(highlighted(1));
            now += 600000;
            player.Step();
            EXPECT_FALSE(player.Running());
            EXPECT_TRUE(highlighted(1));
            EXPECT_EQ(BitmapBytes(surface->Picture()), shown);
        }

        // Stroke 1 written now is right, and stroke 2 is due; the disc numbers went on.
        Trace(c.column, 0);
        EXPECT_EQ(Marks(), (std::vector<bool>{false, true}));
        EXPECT_EQ(Status(), name + QStringLiteral("○1 ✕1 (1画目)  ○ 正しい筆順"));
        EXPECT_TRUE(highlighted(2));
        EXPECT_EQ(surface::StrokeOrderStarts(surface->PenList->Elements()).size(), 2u);
        if (frm->Doc.CharTable.Columns.size() == 1) {
            EXPECT_EQ(PenCounter, 2);
        } else {
            EXPECT_EQ(frm->Doc.CharTable.Columns[c.column].StrokeCount, 2);
        }

        // Stroke 1 again, over its own ink: it is stroke 1 written twice, and 2 stays due.
        Trace(c.column, 0);
        EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(Status(),
                  name + QStringLiteral("○1 ✕2 (1, 2画目)  ✕ 1画目を書いた（2画目の番）"));
        EXPECT_TRUE(highlighted(2));

        // Undo takes the verdicts back with their strokes.
        frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
        EXPECT_EQ(Status(), name + QStringLiteral("○1 ✕1 (1画目)  次は2画目"));
        EXPECT_TRUE(highlighted(2));
        frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
        EXPECT_EQ(Status(), name + QStringLiteral("○0 ✕1 (1画目)  次は1画目"));
        EXPECT_TRUE(highlighted(1));
        frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
        EXPECT_EQ(Status(), name + QStringLiteral("○0 ✕0  次は1画目"));
        EXPECT_TRUE(highlighted(1));
        frm->WordPages->PageErase();
    }
}

// The status tally of a character: its strokes, the circles and crosses, the numbers that
// were due at the crosses.
TEST(CharTallyText, CountsAndNamesTheCrossedStrokes) {
    struct Case {
        size_t strokes;
        int32_t right;
        std::vector<int32_t> crossed;
        QString text;
    };
    const Case cases[] = {
        {5, 0, {}, QStringLiteral("右 5画: ○0 ✕0")},
        {5, 3, {2, 1, 1}, QStringLiteral("右 5画: ○3 ✕3 (1, 2画目)")},
        {5, 5, {6}, QStringLiteral("右 5画: ○5 ✕1")}, // past the strokes: counted, not named
        {12, 2, {9, 3, 12, 5, 11}, QStringLiteral("右 12画: ○2 ✕5 (3, 5, 9, 11…画目)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharTallyText(U'右', c.strokes, c.right, c.crossed), c.text)
            << c.text.toStdString();
}

// The reason beside a cross, per verdict: short enough to read at a glance.
TEST(VerdictReason, EachWrongVerdictSaysWhyInShort) {
    struct Case {
        TStrokeJudgement judgement;
        QString reason;
    };
    const Case cases[] = {
        {{TStrokeVerdict::Right, 3, 0}, QString()},
        {{TStrokeVerdict::WrongOrder, 2, 4}, QStringLiteral("2画目の番")},
        {{TStrokeVerdict::WrongOrder, 12, 13}, QStringLiteral("12画目の番")},
        {{TStrokeVerdict::WrongDirection, 5, 0}, QStringLiteral("向きが逆")},
        {{TStrokeVerdict::TooMany, 6, 0}, QStringLiteral("多すぎる")},
        {{TStrokeVerdict::NotRecognised, 1, 0}, QStringLiteral("形が違う")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerdictReason(c.judgement), c.reason) << c.reason.toStdString();
        EXPECT_LE(VerdictReason(c.judgement).size(), 6);
    }
}

TEST_F(StrokeCheckTest, MarksGoWithUndoRedoEraseAllAndPageSwitches) {
    Load("川\n木\n");
    Toggle(frm->Commands->ActOrderCheck);
    struct Case {
        const char* what;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"undo", [&] { frm->Commands->ActUndoExecute(*frm->Commands->ActUndo); }},
        {"redo",
         [&] {
             frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
             surface->BitmapDisp();
             ASSERT_TRUE(surface->ScreenMarks().empty());
             frm->Commands->ActRedoExecute(*frm->Commands->ActRedo);
         }},
        {"erase all", [&] { frm->WordPages->PageErase(); }},
        {"next word", [&] { frm->WordPages->ActImgFExecute(); }},
        {"whiteboard", [&] { frm->WordPages->ToWhiteBoard(); }},
    };
    for (const Case& c : cases) {
        if (frm->isWhite) frm->WordPages->ToPICT();
        frm->CrSt = 0;
        frm->WordPages->ToPICT();
        frm->Commands->ActFudeExecute(*frm->Commands->ActFude);
        Write(0, 0);
        Write(0, 2);
        ASSERT_EQ(surface->ScreenMarks().size(), 2u) << c.what;
        c.step();
        surface->BitmapDisp();
        EXPECT_TRUE(surface->ScreenMarks().empty()) << c.what;
        EXPECT_EQ(Count(surface->Picture(), kMarkGreen), 0) << c.what;
        EXPECT_EQ(Count(surface->Picture(), kMarkRed), 0) << c.what;
    }
    EXPECT_EQ(Status(), QStringLiteral("文字がありません"));
}

// The numbers go on from the strokes the page holds: stroke 2 of 山 written after leaving
// the page and coming back is the second stroke, and 本's fifth stroke written again
// after an undo is the fifth. The status and the highlighted next stroke follow.
TEST_F(StrokeCheckTest, TheCheckJudgesByTheStrokesThePageHolds) {
    Load("山川\n日本\n");
    Toggle(frm->Commands->ActOrderCheck);
    Toggle(frm->Commands->ActOrderModel);
    Trace(0, 0);
    EXPECT_EQ(Status(), QStringLiteral("山 3画: ○1 ✕0  ○ 正しい筆順"));
    frm->WordPages->ActImgFExecute();
    frm->WordPages->ActImgBExecute();
    EXPECT_EQ(Status(), QStringLiteral("山 3画: ○1 ✕0  次は2画目"));
    Trace(0, 1);
    EXPECT_EQ(Marks(), (std::vector<bool>{true}));
    ASSERT_EQ(surface->ScreenMarks().size(), 1u);
    EXPECT_EQ(surface->ScreenMarks()[0].number, 2);
    EXPECT_EQ(Status(), QStringLiteral("山 3画: ○2 ✕0  ○ 正しい筆順"));

    frm->WordPages->ActImgFExecute(); // 日本
    for (size_t k = 0; k < 4; ++k) Trace(1, k);
    const std::vector<uint8_t> beforeFifth = BitmapBytes(surface->BBitmap);
    Trace(1, 4);
    EXPECT_EQ(Status(), QStringLiteral("本 5画: ○5 ✕0  ○ 正しい筆順"));
    frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
    // The fifth stroke is highlighted as the next one again.
    EXPECT_EQ(BitmapBytes(surface->BBitmap), beforeFifth);
    EXPECT_EQ(Status(), QStringLiteral("本 5画: ○4 ✕0  次は5画目"));
    Trace(1, 4);
    EXPECT_EQ(surface->ScreenMarks().back().number, 5);
    EXPECT_EQ(Status(), QStringLiteral("本 5画: ○5 ✕0  ○ 正しい筆順"));
}

TEST_F(StrokeCheckTest, SwitchedOffNothingChanges) {
    Load("木\n");
    const std::vector<uint8_t> plain = BitmapBytes(frm->PICT);
    Write(0, 2);
    Write(0, 3);
    EXPECT_TRUE(surface->ScreenMarks().empty());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_FALSE(frm->Panel1->OrderStatus->isVisibleTo(frm->Panel1));
    EXPECT_EQ(Count(surface->Picture(), kMarkRed) + Count(surface->Picture(), kMarkGreen), 0);

    // The model on and off again: the template is as it was, the strokes stay.
    const int32_t strokes = surface->PenList->Count();
    const std::vector<uint8_t> inked = BitmapBytes(surface->Composite());
    Toggle(frm->Commands->ActOrderModel);
    EXPECT_TRUE(frm->Commands->ActOrderModel->Checked());
    EXPECT_NE(BitmapBytes(frm->PICT), plain);
    EXPECT_EQ(surface->PenList->Count(), strokes);
    Toggle(frm->Commands->ActOrderModel);
    EXPECT_FALSE(frm->Commands->ActOrderModel->Checked());
    EXPECT_EQ(BitmapBytes(frm->PICT), plain);
    EXPECT_EQ(BitmapBytes(surface->Composite()), inked);
    EXPECT_TRUE(UdoEnabled); // the history was kept
}

TEST_F(StrokeCheckTest, ModelArrowsLieInTheCellsAndTheNextOneIsHighlighted) {
    Load("木\n〇\n");
    const std::vector<uint8_t> plain = BitmapBytes(frm->PICT);
    Toggle(frm->Commands->ActOrderModel);
    // Changes only near the character's box.
    const TCellBox box = CharCellBox(frm->Doc.CharTable, 0);
    const std::vector<uint8_t> model = BitmapBytes(frm->PICT);
    const int32_t stride = frm->PICT.Stride();
    int32_t changed = 0;
    for (size_t i = 0; i < model.size(); ++i) {
        if (model[i] == plain[i]) continue;
        ++changed;
        const double x = static_cast<double>(i % static_cast<size_t>(stride) / 4);
        const double y = static_cast<double>(i / static_cast<size_t>(stride));
        EXPECT_TRUE(x > box.x - 0.15 * box.size && x < box.x + 1.15 * box.size &&
                    y > box.y - 0.15 * box.size && y < box.y + 1.15 * box.size)
            << x << "," << y;
        if (HasFailure()) break;
    }
    EXPECT_GT(changed, 100);
    EXPECT_EQ(Count(frm->PICT, kHighlight), 0);

    // With the check on as well the next stroke's arrow is highlighted under the ink.
    Toggle(frm->Commands->ActOrderCheck);
    const TRefChar ki = StrokeOrderRef()->Find(U'木');
    const TCharFit fit = CharFitOf(frm->Doc.CharTable, 0);
    const auto highlightNear = [&](size_t k) {
        const TPointD a = fit.Map(ki.Stroke(k).front());
        const TPointD b = fit.Map(ki.Stroke(k).back());
        const int32_t x = static_cast<int32_t>(std::lround(a.x * 0.4 + b.x * 0.6));
        const int32_t y = static_cast<int32_t>(std::lround(a.y * 0.4 + b.y * 0.6));
        int32_t n = 0;
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx)
                n += (surface->BBitmap.Row32(y + dy)[x + dx] & 0xFFFFFF) == kHighlight;
        return n;
    };
    EXPECT_GT(highlightNear(0), 0);
    EXPECT_EQ(highlightNear(1), 0);
    Write(0, 0);
    EXPECT_EQ(highlightNear(0), 0);
    EXPECT_GT(highlightNear(1), 0);
    EXPECT_EQ(Count(frm->PICT, kHighlight), 0); // the template page itself stays plain
    // Undo and redo move the highlight with the stroke taken back and given back.
    frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
    EXPECT_GT(highlightNear(0), 0);
    EXPECT_EQ(highlightNear(1), 0);
    frm->Commands->ActRedoExecute(*frm->Commands->ActRedo);
    EXPECT_EQ(highlightNear(0), 0);
    EXPECT_GT(highlightNear(1), 0);
    frm->WordPages->PageErase();
    EXPECT_GT(highlightNear(0), 0);
    // The whiteboard's background stays its own, and the template comes back highlighted.
    frm->WordPages->ToWhiteBoard();
    EXPECT_EQ(Count(surface->BBitmap, kHighlight), 0);
    EXPECT_EQ(Count(surface->BBitmap, plat::ColorToPixel32(0xC0C0C0)), 0);
    frm->WordPages->ToPICT();
    EXPECT_GT(highlightNear(0), 0);

    // A character without reference data: no arrows, no verdict, the status says so.
    frm->WordPages->ActImgFExecute();
    Toggle(frm->Commands->ActOrderModel);
    const std::vector<uint8_t> kanaModel = BitmapBytes(frm->PICT);
    Toggle(frm->Commands->ActOrderModel);
    EXPECT_EQ(BitmapBytes(frm->PICT), kanaModel);
    EXPECT_EQ(Status(), QStringLiteral("〇：筆順データなし"));
    surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, 150, 100);
    surface->MouseMove(plat::ssLeft, 160, 140);
    surface->MouseUp(plat::MouseButton::Left, 0, 160, 140);
    EXPECT_TRUE(surface->ScreenMarks().empty());
    EXPECT_EQ(Status(), QStringLiteral("〇：筆順データなし"));
}

TEST_F(StrokeCheckTest, SwitchesAreStoredAtOnce) {
    Load("木\n");
    Toggle(frm->Commands->ActOrderCheck);
    Toggle(frm->Commands->ActOrderModel);
    OrderCheck = false;
    OrderModel = false;
    SettingsLoad();
    EXPECT_TRUE(OrderCheck);
    EXPECT_TRUE(OrderModel);
    Toggle(frm->Commands->ActOrderCheck);
    SettingsLoad();
    EXPECT_FALSE(OrderCheck);
    EXPECT_TRUE(OrderModel);
}

TEST_F(StrokeCheckTest, WithoutReferenceDataBothSwitchesStayOff) {
    // A damaged copy of the data file: cut short.
    QFile whole(QStringLiteral(INKWARDE_STROKE_DATA));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile damaged(dir.filePath("damaged.bin"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(whole.read(whole.size() - 100));
    damaged.close();
    for (const char* file : {"no-such-file.bin", "damaged.bin"}) {
        StrokeOrderRefReset({dir.filePath(file).toStdString()});
        Load("木\n");
        const std::vector<uint8_t> page = BitmapBytes(frm->PICT);
        plat::TAction* check = frm->Commands->ActOrderCheck;
        plat::TAction* model = frm->Commands->ActOrderModel;
        Toggle(check);
        Toggle(model);
        EXPECT_FALSE(OrderCheck) << file;
        EXPECT_FALSE(OrderModel) << file;
        EXPECT_FALSE(check->Checked());
        EXPECT_FALSE(check->Enabled());
        EXPECT_TRUE(model->Hint().contains(QStringLiteral("筆順データがありません")));
        EXPECT_EQ(Status(), QStringLiteral("筆順データがありません"));
        EXPECT_EQ(BitmapBytes(frm->PICT), page);
        // Switched on in an earlier run: still nothing happens.
        OrderCheck = true;
        OrderModel = true;
        frm->WordPages->ToPICT();
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, 150, 40);
        surface->MouseMove(plat::ssLeft, 152, 180);
        surface->MouseUp(plat::MouseButton::Left, 0, 152, 180);
        EXPECT_EQ(surface->PenList->PenE(surface->PenList->Count() - 1).x, PE_UP_ORDER);
        EXPECT_TRUE(surface->ScreenMarks().empty());
        EXPECT_EQ(BitmapBytes(frm->PICT), page);
        OrderCheck = false;
        OrderModel = false;
    }
}

} // namespace
