// The top strip: one flat caption button per menu, fixed sizes; the page indicator; the
// menus of the large tool bar.

#include "app/TopStrip.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

TEST(TopStrip, MenuToolBarShowsOneButtonPerMenu) {
    TTopStrip strip;
    QMenu file(QStringLiteral("ファイル(&F)"));
    QMenu help(QStringLiteral("ヘルプ(&H)"));
    strip.MenuBar1->SetMenus({&file, &help});
    ASSERT_EQ(strip.MenuBar1->ButtonCount(), 2);
    EXPECT_EQ(strip.MenuBar1->Button(0)->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(strip.MenuBar1->Button(0)->menu(), &file);
    EXPECT_EQ(strip.MenuBar1->Button(1)->menu(), &help);
    EXPECT_EQ(strip.MenuBar1->Button(1)->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(strip.MenuBar1->Button(1)->height(), 24);
    EXPECT_GE(strip.MenuBar1->Button(1)->width(), 67);
    // The caption fits its button.
    for (int i = 0; i < 2; ++i) {
        const QToolButton* b = strip.MenuBar1->Button(i);
        EXPECT_LT(b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')), b->width());
    }
    EXPECT_EQ(strip.MenuBar1->Button(2), nullptr);
    EXPECT_EQ(strip.height(), 24);

    // Replacing the menus replaces the buttons.
    strip.MenuBar1->SetMenus({&help});
    ASSERT_EQ(strip.MenuBar1->ButtonCount(), 1);
    EXPECT_EQ(strip.MenuBar1->Button(0)->menu(), &help);
    EXPECT_EQ(strip.MenuBar1->width(), strip.MenuBar1->Button(0)->width());
}

// The large tool bar doubles the strip, the menu buttons and their font; scales other than
// 2 are the normal size.
TEST(TopStrip, ScaleDoublesTheStripAndItsButtons) {
    struct Case {
        int scale;
        int factor;
    };
    const Case cases[] = {{2, 2}, {1, 1}, {0, 1}, {3, 1}, {-2, 1}, {2, 2}};
    TTopStrip strip;
    QMenu file(QStringLiteral("ファイル(&F)"));
    QMenu help(QStringLiteral("ヘルプ(&H)"));
    strip.MenuBar1->SetMenus({&file, &help});
    const int fontAt1 = strip.MenuBar1->Button(0)->font().pixelSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        strip.SetScale(c.scale);
        EXPECT_EQ(strip.Scale(), c.factor);
        EXPECT_EQ(strip.height(), 24 * c.factor);
        EXPECT_EQ(strip.ToolBar1->height(), 24 * c.factor);
        EXPECT_EQ(strip.ToolBar1->iconSize(), QSize(18 * c.factor, 18 * c.factor));
        EXPECT_EQ(strip.MenuBar1->height(), 24 * c.factor);
        for (int i = 0; i < 2; ++i) {
            const QToolButton* b = strip.MenuBar1->Button(i);
            EXPECT_EQ(b->height(), 24 * c.factor);
            EXPECT_GE(b->width(), 67 * c.factor);
            EXPECT_EQ(b->font().pixelSize(), fontAt1 * c.factor);
            EXPECT_LT(b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')),
                      b->width());
        }
        EXPECT_EQ(strip.MenuBar1->width(),
                  strip.MenuBar1->Button(0)->width() + strip.MenuBar1->Button(1)->width());
    }
}

TEST(TopStrip, PageIndicatorTextNamesThePageOnShow) {
    struct Case {
        const char* name;
        bool whiteboard;
        std::optional<int32_t> word;
        int32_t count;
        const char* expected;
    } cases[] = {
        {"first word", false, 0, 5, "1 / 5"},
        {"middle word", false, 1, 5, "2 / 5"},
        {"last word", false, 4, 5, "5 / 5"},
        {"the only word", false, 0, 1, "1 / 1"},
        {"many words", false, 99999, 100000, "100000 / 100000"},
        {"no words", false, std::nullopt, 0, ""},
        {"words but a blank page (file closed)", false, std::nullopt, 3, ""},
        {"whiteboard", true, std::nullopt, 5, "ホワイトボード"},
        {"whiteboard without words", true, std::nullopt, 0, "ホワイトボード"},
        {"a word page shown from the whiteboard", true, 2, 5, "3 / 5"},
        {"index past the words", false, 5, 5, ""},
        {"negative index", false, -1, 5, ""},
        {"negative index on the whiteboard", true, -1, 5, "ホワイトボード"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageIndicatorText(c.whiteboard, c.word, c.count), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(TopStrip, PageIndicatorShowsItsTextAtTheStripsScale) {
    TTopStrip strip;
    QMenu file(QStringLiteral("ファイル(&F)"));
    strip.MenuBar1->SetMenus({&file});
    strip.resize(800, strip.height());
    strip.show();
    EXPECT_FALSE(strip.PageIndicator->isVisible()); // nothing before the first page
    strip.PageIndicatorSet(QStringLiteral("2 / 5"));
    EXPECT_TRUE(strip.PageIndicator->isVisible());
    EXPECT_EQ(strip.PageIndicator->text(), QStringLiteral("2 / 5"));
    // Right of the menus, in the menus' font.
    EXPECT_GE(strip.PageIndicator->x(), strip.MenuBar1->geometry().right());
    const int at1 = strip.PageIndicator->font().pixelSize();
    strip.SetScale(2);
    EXPECT_EQ(strip.PageIndicator->font().pixelSize(), 2 * at1);
    EXPECT_EQ(strip.PageIndicator->font().pixelSize(),
              strip.MenuBar1->Button(0)->font().pixelSize());
    strip.PageIndicatorSet(QString());
    EXPECT_FALSE(strip.PageIndicator->isVisible());
}

// A picture of the given size in one colour.
QIcon Swatch(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    return QIcon(QPixmap::fromImage(image));
}

// At scale 2 the menus that the strip's buttons open, those of the menu strip and those of
// the tool buttons, have twice the font and twice the pictures, and grow with them; back at
// scale 1 they are the application's menus again.
TEST(TopStrip, LargeToolBarDoublesTheMenusOfItsButtons) {
    TTopStrip strip;
    QMenu file(QStringLiteral("ファイル(&F)"));
    file.addAction(Swatch(36), QStringLiteral("開く"));
    file.addAction(QStringLiteral("終了"));
    QMenu pens;
    pens.addAction(Swatch(36), QStringLiteral("ペン1"));
    strip.MenuBar1->SetMenus({&file});
    auto* button = new QToolButton(strip.ToolBar1);
    button->setMenu(&pens);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    strip.ToolBar1->addWidget(button);

    const QStyle* app = QApplication::style();
    const int appIcon = app->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &file);
    const QFont appFont = QApplication::font(&file);
    const auto fontSize = [](const QFont& f) {
        return f.pixelSize() > 0 ? static_cast<double>(f.pixelSize()) : f.pointSizeF();
    };
    // The height of each item: the taller of its text and its picture.
    const auto itemHeights = [](QMenu& menu) {
        std::vector<int> heights;
        for (QAction* item : menu.actions()) heights.push_back(menu.actionGeometry(item).height());
        return heights;
    };
    strip.SetScale(1);
    const std::vector<int> fileAt1 = itemHeights(file);
    const std::vector<int> pensAt1 = itemHeights(pens);

    struct Case {
        int scale;
        int factor;
    };
    for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{2, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.scale);
        strip.SetScale(c.scale);
        for (QMenu* menu : {&file, &pens}) {
            EXPECT_DOUBLE_EQ(fontSize(menu->font()), c.factor * fontSize(appFont));
            EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu),
                      c.factor * appIcon);
            // Nothing else of the style changes.
            EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu),
                      app->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu));
        }
        const std::vector<int> fileNow = itemHeights(file);
        const std::vector<int> pensNow = itemHeights(pens);
        ASSERT_EQ(fileNow.size(), 2u);
        ASSERT_EQ(pensNow.size(), 1u);
        if (c.factor == 2) {
            // Items grow with their text, pictures and margins.
            for (size_t i = 0; i < fileNow.size(); ++i)
                EXPECT_GE(fileNow[i], fileAt1[i] * 17 / 10) << i;
            EXPECT_GE(pensNow[0], pensAt1[0] * 17 / 10);
        } else {
            EXPECT_EQ(fileNow, fileAt1);
            EXPECT_EQ(pensNow, pensAt1);
            EXPECT_EQ(file.style(), app);
            EXPECT_FALSE(file.testAttribute(Qt::WA_SetFont));
        }
    }
    // The style of the large menus leaves the application's own and other widgets alone.
    EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize), appIcon);
    EXPECT_EQ(strip.style(), app);
}

} // namespace
