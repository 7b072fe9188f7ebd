// The model (お手本) on the word pages of the main window: the next stroke highlighted under
// the ink written so far, and the PDF's pages showing the model exactly when the screen does;
// each PDF page made from its own word, whichever page is on show.

#include "StrokeOrderWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "app/ModelDraw.h"
#include "app/PagePictures.h"
#include "app/StrokeCheck.h"
#include "app/TemplateFit.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "platform/raster/Color.h"
#include "platform/ui/Action.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "strokes/PenList.h"
#include "strokes/StrokeOrderData.h"
#include "support/BitmapBytes.h"
#include "surface/Compose.h"
#include "surface/PenImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const uint32_t kHighlight = plat::ColorToPixel32(0x1E8CFF);

class ModelPagesTest : public StrokeOrderWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        WindowOpen(INKWARDE_STROKE_DATA);
    }
    // Writes stroke k of the character in column 0 along its reference path.
    void Write(size_t k) {
        const std::span<const TRefPoint> ref =
            StrokeOrderRef()->Find(frm->Doc.CharTable.Row.chars[0]).Stroke(k);
        const TCharFit fit = CharFitOf(frm->Doc.CharTable, 0);
        const auto at = [&](TRefPoint p) {
            const TPointD q = fit.Map(p);
            return plat::Point{static_cast<int32_t>(std::lround(q.x)),
                               static_cast<int32_t>(std::lround(q.y))};
        };
        const plat::Point p0 = at(ref.front());
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, p0.x, p0.y);
        for (const TRefPoint p : ref.subspan(1)) surface->MouseMove(plat::ssLeft, at(p).x, at(p).y);
        const plat::Point p1 = at(ref.back());
        surface->MouseUp(plat::MouseButton::Left, 0, p1.x, p1.y);
    }
    // The page pictures the PDF gets.
    std::vector<std::vector<uint8_t>> Pictures() {
        std::vector<std::vector<uint8_t>> out;
        EXPECT_TRUE(PagePicturesRender(frm->Doc, PageLookOf(*frm->PenImage, *frm),
                                       [&out](const plat::Bitmap& page) {
                                           out.push_back(BitmapBytes(page));
                                           return true;
                                       }));
        return out;
    }
};

// 教室表示 from the 筆順 menu: stored at once, the large tool bar, the page drawn again with
// the stroke-order ink opaque in the strong colours and the model's numbers 1.5 times as
// large; off again, the page as before. No stroke is lost on the way.
TEST_F(ModelPagesTest, ClassroomDisplayFromTheMenuRedrawsThePageInTheOtherLook) {
    Load("木\n");
    Toggle(frm->Commands->ActOrderModel);
    Write(0);
    const int32_t elements = surface->PenList->Count();
    // A point in the middle of the stroke written, in page coordinates.
    std::vector<plat::Point> points;
    for (const TPenE& e : surface->PenList->Elements())
        if (PenEIsPoint(e.x)) points.push_back({e.x, e.y});
    ASSERT_FALSE(points.empty());
    const plat::Point mid = points[points.size() / 2];
    // The height of number 1 as a part of the character's size.
    const auto numberHeight = [&] {
        const TRefChar ref = StrokeOrderRef()->Find(frm->Doc.CharTable.Row.chars[0]);
        const TCharFit fit = CharFitOf(frm->Doc.CharTable, 0);
        return ModelNumberBoxes(ref, fit).at(0).Height() / fit.Size();
    };
    struct Look {
        int32_t strip;
        uint32_t ink;
        int32_t coverage;
        double number;
    };
    const auto look = [&] {
        return Look{frm->Panel1->height(), surface->PBitmap.Row32(mid.y)[mid.x],
                    surface->ABitmap.ScanLine(2 * mid.y + 1)[2 * mid.x + 1], numberHeight()};
    };
    const Look plain = look();
    EXPECT_EQ(plain.ink, plat::ColorToPixel32(RainbowColors[1]));
    EXPECT_EQ(plain.coverage, MarkerPenAlpha);

    Toggle(frm->Commands->ActClassroom);
    EXPECT_TRUE(ClassroomDisplay);
    EXPECT_TRUE(frm->Commands->ActClassroom->Checked());
    EXPECT_EQ(surface->PenList->Count(), elements);
    const Look classroom = look();
    EXPECT_GT(classroom.strip, plain.strip * 3 / 2);
    EXPECT_EQ(classroom.ink, plat::ColorToPixel32(ClassroomColors[1]));
    EXPECT_EQ(classroom.coverage, 255);
    EXPECT_NEAR(classroom.number / plain.number, 1.5, 0.25);
    // Stored at once: a fresh load finds it on.
    ClassroomDisplay = false;
    SettingsLoad();
    EXPECT_TRUE(ClassroomDisplay);

    Toggle(frm->Commands->ActClassroom);
    EXPECT_FALSE(ClassroomDisplay);
    EXPECT_FALSE(frm->Commands->ActClassroom->Checked());
    const Look again = look();
    EXPECT_EQ(again.strip, plain.strip);
    EXPECT_EQ(again.ink, plain.ink);
    EXPECT_EQ(again.coverage, plain.coverage);
    EXPECT_DOUBLE_EQ(again.number, plain.number);
    EXPECT_EQ(surface->PenList->Count(), elements);
    SettingsLoad();
    EXPECT_FALSE(ClassroomDisplay);
}

TEST_F(ModelPagesTest, TheNextStrokeLiesUnderTheInkWrittenSoFar) {
    // 木: the first stroke crosses the second, which is the next one once it is written.
    Load("木\n");
    Toggle(frm->Commands->ActOrderModel);
    Toggle(frm->Commands->ActOrderCheck);
    Write(0);
    int32_t orange = 0, inked = 0, uncovered = 0;
    for (int32_t y = 0; y < surface->sh; ++y) {
        const uint32_t* back = surface->BBitmap.Row32(y);
        const uint32_t* ink = surface->PBitmap.Row32(y);
        const uint32_t* plain = frm->PICT.Row32(y);
        for (int32_t x = 0; x < surface->sw; ++x) {
            orange += (back[x] & 0xFFFFFF) == kHighlight;
            if ((ink[x] & 0xFFFFFF) == surface::kNoInk) continue;
            ++inked;
            // Under the ink the background is the template's: the highlighter's ink shows
            // no orange through it.
            uncovered += back[x] != plain[x];
        }
    }
    EXPECT_GT(orange, 100);
    EXPECT_GT(inked, 100);
    EXPECT_EQ(uncovered, 0);
    // The second stroke, highlighted, runs under the first one's ink where they cross.
    const TCharFit fit = CharFitOf(frm->Doc.CharTable, 0);
    const TPointD top = fit.Map(StrokeOrderRef()->Find(U'木').Stroke(1).front());
    int32_t orangeAboveInk = 0;
    for (int32_t y = static_cast<int32_t>(top.y); y < surface->sh; ++y) {
        const auto x = static_cast<int32_t>(std::lround(top.x));
        if ((surface->PBitmap.Row32(y)[x] & 0xFFFFFF) != surface::kNoInk) break;
        orangeAboveInk += (surface->BBitmap.Row32(y)[x] & 0xFFFFFF) == kHighlight;
    }
    EXPECT_GT(orangeAboveInk, 0);
}

TEST_F(ModelPagesTest, PdfPagesShowTheModelExactlyWhenTheScreenDoes) {
    Load("山\n学校\n");
    const std::vector<uint8_t> plainFirst = BitmapBytes(frm->PICT);
    std::vector<std::vector<uint8_t>> pages = Pictures();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], plainFirst);

    Toggle(frm->Commands->ActOrderModel);
    const std::vector<uint8_t> modelFirst = BitmapBytes(frm->PICT);
    ASSERT_NE(modelFirst, plainFirst);
    // With the check on the screen highlights the next stroke; the pages show the model.
    Toggle(frm->Commands->ActOrderCheck);
    pages = Pictures();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], modelFirst);
    frm->WordPages->ActImgFExecute();
    EXPECT_EQ(pages[1], BitmapBytes(frm->PICT));
    // The page on show keeps its own columns.
    EXPECT_EQ(frm->Doc.CharTable.Row.chars, U"学校");
    Pictures();
    EXPECT_EQ(frm->Doc.CharTable.Row.chars, U"学校");
    EXPECT_EQ(frm->Doc.CharTable.Columns.size(), 2u);

    Toggle(frm->Commands->ActOrderModel);
    pages = Pictures();
    EXPECT_EQ(pages[0], plainFirst);
    EXPECT_EQ(pages[1], BitmapBytes(frm->PICT));
}

// With 田の字 guides each page has the squares of its own word, not of the word on show:
// the pages are the same from whichever page they are made, and each is what the screen
// shows on that page.
TEST_F(ModelPagesTest, PdfPagesDrawEachWordsOwnGuides) {
    PracticeGuides = true;
    Load("山\n学校\n一二三\n");
    for (const bool model : {false, true}) {
        if (model) Toggle(frm->Commands->ActOrderModel);
        std::vector<std::vector<uint8_t>> screens;
        std::vector<std::vector<std::vector<uint8_t>>> made; // the pages, from each page on show
        for (int32_t page = 0; page < 3; ++page) {
            while (frm->CrSt < page) frm->WordPages->ActImgFExecute();
            screens.push_back(BitmapBytes(frm->PICT));
            made.push_back(Pictures());
            EXPECT_EQ(frm->Doc.CharTable.Columns.size(), static_cast<size_t>(page + 1)) << model;
        }
        while (frm->CrSt > 0) frm->WordPages->ActImgBExecute();
        for (int32_t from = 0; from < 3; ++from) {
            ASSERT_EQ(made[from].size(), 3u);
            for (int32_t page = 0; page < 3; ++page)
                EXPECT_TRUE(made[from][page] == screens[page])
                    << "page " << page << " made while page " << from << " was on show, model "
                    << model;
        }
    }
}

} // namespace
