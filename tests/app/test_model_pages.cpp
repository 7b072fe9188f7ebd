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

// The hue of a pixel (0x00RRGGBB) in degrees; -1 for a grey.
double HueOf(uint32_t pixel) {
    const double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 1) return -1;
    double h = hi == r ? (g - b) / (hi - lo) : hi == g ? 2 + (b - r) / (hi - lo) : 4 + (r - g) / (hi - lo);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

// The stroke-order pen's translucent ink keeps its hue where it crosses the model: each of
// the seven colours over a line of the model and over the white page, in one stroke, within
// 10 degrees.
TEST_F(ModelPagesTest, InkKeepsItsColourOverTheModel) {
    Load("一\n");
    std::vector<uint32_t> plain;
    const auto rowOf = [&](int32_t row) {
        return std::vector<uint32_t>(frm->PICT.Row32(row), frm->PICT.Row32(row) + frm->PICT.Width());
    };
    Toggle(frm->Commands->ActOrderModel);
    ASSERT_TRUE(OrderModelOn());
    const TCharFit fit = CharFitOf(frm->Doc.CharTable, 0);
    const std::span<const TRefPoint> line = StrokeOrderRef()->Find(U'一').Stroke(0);
    const TPointD a = fit.Map(line.front()), b = fit.Map(line.back());
    const auto y = static_cast<int32_t>(std::lround((a.y + b.y) / 2));
    // On that row: a pixel of the model's line (not of the template alone) in the middle of
    // the stroke, and one of the white page before the character.
    const auto mid = static_cast<int32_t>(std::lround(a.x + 0.4 * (b.x - a.x)));
    Toggle(frm->Commands->ActOrderModel);
    plain = rowOf(y);
    Toggle(frm->Commands->ActOrderModel);
    ASSERT_NE(frm->PICT.Row32(y)[mid] & 0xFFFFFF, plain[static_cast<size_t>(mid)] & 0xFFFFFF);
    const int32_t white = static_cast<int32_t>(a.x - 0.15 * fit.Size());
    ASSERT_EQ(frm->PICT.Row32(y)[white] & 0xFFFFFF, 0xFFFFFFu);
    double worst = 0;
    std::string figures;
    for (int32_t colour = 0; colour < 7; ++colour) {
        frm->Commands->ActUndoExecute(*frm->Commands->ActUndo);
        PenCounter = colour;
        // From well before the white pixel to well beyond the line (clear of the discs).
        const auto end = static_cast<int32_t>(b.x + 0.2 * fit.Size());
        surface->MouseDown(plat::MouseButton::Left, plat::ssLeft, white - 60, y);
        for (int32_t x = white - 60; x <= end; x += 8) surface->MouseMove(plat::ssLeft, x, y);
        surface->MouseUp(plat::MouseButton::Left, 0, end, y);
        const plat::Bitmap& shown = surface->Composite();
        ASSERT_GT(shown.Width(), end);
        const uint32_t overWhite = shown.Row32(y)[white] & 0xFFFFFF;
        const uint32_t overModel = shown.Row32(y)[mid] & 0xFFFFFF;
        ASSERT_NE(overWhite, 0xFFFFFFu);
        const double hw = HueOf(overWhite), hm = HueOf(overModel);
        ASSERT_GE(hw, 0);
        ASSERT_GE(hm, 0) << "colour " << colour << " turns grey over the model: " << std::hex
                         << overModel << " (over white " << overWhite << ")";
        const double apart = std::min(std::abs(hw - hm), 360 - std::abs(hw - hm));
        worst = std::max(worst, apart);
        figures += std::to_string(colour) + ": " + std::to_string(static_cast<int>(hw)) + " / " +
                   std::to_string(static_cast<int>(hm)) + "; ";
        EXPECT_LE(apart, 10) << "colour " << colour << std::hex << ": over white " << overWhite
                             << ", over the model " << overModel;
    }
    std::printf("hue over white / over the model: %s\n", figures.c_str());
    RecordProperty("hues", figures);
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
