// Questions, messages and file dialogs at the normal and the large scale.

#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// What a dialog showed: its push buttons' smallest height and width, its font's size and
// the caption of its default button.
struct Shown {
    // Starts at 1 << 20 in AnswerNext, so a dialog without a visible push button leaves it at that
    // value rather than 0.
    int height = 0;
    int width = 0;
    double fontSize = 0;
    QString defaultCaption;
};

// Qt reports -1 as the pixel size of a font set in points, so this gives the pixel size of a
// pixel-sized font and the point size otherwise; a 9-point font gives 9.
double FontSize(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// Once the next dialog runs: records what it shows, then clicks the button captioned answer
// (a message box) or closes it (any other dialog).
void AnswerNext(Shown& shown, const QString& answer = {}) {
    // The dialog call blocks in its own event loop, and a zero-time timer fires inside that loop,
    // after the dialog is the active modal widget. AnswerNext must therefore come right before the
    // call that opens the dialog, and shown must outlive it.
    QTimer::singleShot(0, [&shown, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        shown.height = shown.width = 1 << 20;
        for (const QPushButton* button : buttons) {
            // Hidden buttons are skipped so that only the buttons the user sees set the smallest
            // size.
            if (!button->isVisible()) continue;
            shown.height = std::min(shown.height, button->height());
            shown.width = std::min(shown.width, button->width());
            if (button->isDefault()) shown.defaultCaption = button->text();
        }
        shown.fontSize = FontSize(dialog->font());
        // With an empty answer, or no button of that caption, the dialog is rejected instead of
        // answered.
        for (QPushButton* button : buttons)
            if (!answer.isEmpty() && button->text() == answer) {
                button->click();
                return;
            }
        dialog->reject();
    });
}

class DialogScaleTest : public testing::Test {
protected:
    // The scale is shared state, so it is reset to 1 after every test to keep later tests at the
    // normal scale.
    void TearDown() override { plat::DialogScaleSet(1); }
};

TEST_F(DialogScaleTest, OnlyTwoIsLarge) {
    // Only 2 is taken as large: 0, 1, 3 and -2 all read back as 1.
    for (const int scale : {0, 1, 3, -2}) {
        plat::DialogScaleSet(scale);
        EXPECT_EQ(plat::DialogScale(), 1) << scale;
    }
    plat::DialogScaleSet(2);
    EXPECT_EQ(plat::DialogScale(), 2);
}

TEST_F(DialogScaleTest, QuestionButtonsGrowWithTheScaleAndKeepTheirDefault) {
    Shown normal, large;
    plat::DialogScaleSet(1);
    AnswerNext(normal, QStringLiteral("戻る"));
    // The answer is the index of the clicked caption: 戻る gives 1 here and 破棄する gives 0 below.
    EXPECT_EQ(plat::QuestionAsk(nullptr, QStringLiteral("破棄しますか？"),
                                {QStringLiteral("破棄する"), QStringLiteral("戻る")}, 1, 1),
              1);
    plat::DialogScaleSet(2);
    AnswerNext(large, QStringLiteral("破棄する"));
    EXPECT_EQ(plat::QuestionAsk(nullptr, QStringLiteral("破棄しますか？"),
                                {QStringLiteral("破棄する"), QStringLiteral("戻る")}, 1, 1),
              0);

    EXPECT_EQ(normal.defaultCaption, QStringLiteral("戻る"));
    EXPECT_EQ(large.defaultCaption, QStringLiteral("戻る"));
    EXPECT_DOUBLE_EQ(large.fontSize, 2 * normal.fontSize);
    EXPECT_GE(large.height, 2 * plat::kDialogButtonHeight);
    EXPECT_GE(large.width, 2 * plat::kDialogButtonWidth);
    // The large buttons must be at least one and a half times as tall: a normal height of 30 needs
    // 45 or more.
    EXPECT_GE(large.height * 2, normal.height * 3) << normal.height << " " << large.height;
}

// Every kind of dialog the program shows, at the large scale: its buttons are as large.
TEST_F(DialogScaleTest, MessagesAndFileDialogsGrowToo) {
    const struct {
        const char* name;
        void (*run)();
    } cases[] = {
        {"message", [] { plat::MessageShow(nullptr, QStringLiteral("PDFに書き出しました")); }},
        {"open",
         [] {
             plat::FileDialogRequest request;
             request.nameFilters = {QStringLiteral("テキストファイル (*.txt)")};
             plat::FileDialogRun(request);
         }},
        {"save component",
         [] {
             plat::TSaveDialog dialog(nullptr);
             dialog.Filter = QStringLiteral("授業ファイル|*.inkwarde");
             dialog.Execute();
         }},
    };
    // Each case opens its dialog twice, at scale 1 and then 2, and AnswerNext rejects both.
    for (const auto& c : cases) {
        Shown normal, large;
        plat::DialogScaleSet(1);
        AnswerNext(normal);
        c.run();
        plat::DialogScaleSet(2);
        AnswerNext(large);
        c.run();
        EXPECT_GE(large.height, 2 * plat::kDialogButtonHeight) << c.name;
        EXPECT_GE(large.width, 2 * plat::kDialogButtonWidth) << c.name;
        EXPECT_GE(large.height * 2, normal.height * 3) << c.name;
        EXPECT_DOUBLE_EQ(large.fontSize, 2 * normal.fontSize) << c.name;
    }
}

} // namespace
