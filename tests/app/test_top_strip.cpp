// The top strip: one flat caption button per menu, fixed sizes.

#include "app/TopStrip.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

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

} // namespace
