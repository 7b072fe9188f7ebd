#pragma once
// The strip across the top of the main window (Panel1): at its left end the menu tool bar
// (MenuBar1), which shows the top-level menus of the main menu as flat caption buttons,
// then the page indicator, and at its right end the tool bar (ToolBar1) that the commands
// fill. At scale 2 the menus that the buttons open are drawn at twice the size too.

#include <QList>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

// A row of flat caption buttons, one per menu; a button opens its menu below itself.
// Buttons are kButtonWidth wide, or wider when their caption needs it; everything is
// multiplied by the scale (1, or 2 for the large tool bar).
// The page indicator's text: "2 / 5" on the page of word index 1 of 5, else
// "ホワイトボード" on the whiteboard, else nothing (a blank page: no words, a closed word
// file). word is the index of the word whose page is on show, if any (also a word page
// shown from the whiteboard by next or previous, while the whiteboard flag stays set); an
// index outside the words counts as none.
QString PageIndicatorText(bool whiteboard, std::optional<int32_t> word, int32_t count);

// Sizes a menu's font and pictures for scale 1 (the style's own) or 2 (both doubled).
void MenuScaleSet(QMenu* menu, int scale);

class TMenuToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 67;
    static constexpr int kButtonHeight = 24;

    explicit TMenuToolBar(QWidget* parent = nullptr);
    // Replaces the buttons by one for each menu, captioned with the menu's title.
    void SetMenus(const QList<QMenu*>& menus);
    // Sizes the buttons, their font and their menus for scale 1 or 2.
    void SetScale(int scale);
    int Scale() const { return scale_; }
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // The button of menu index; nullptr when there is none.
    QToolButton* Button(int index) const;

private:
    void ButtonsSize();

    std::vector<QToolButton*> buttons_;
    int scale_ = 1;
};

// The sizes below are those of scale 1; the large tool bar (scale 2) doubles every one, and
// its buttons show the pictures' sharp double-size drawings.
class TTopStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;
    // Tool buttons of the commands: 25 wide, 24 high, 18 x 18 pictures; buttons with a
    // drop-down arrow are 38 wide.
    static constexpr int kToolButtonWidth = 25;
    static constexpr int kDropDownButtonWidth = 38;
    static constexpr int kToolImageSize = 18;

    explicit TTopStrip(QWidget* parent = nullptr);

    // Sizes the strip, the menu buttons, the tool bar, the tool buttons on it and the menus
    // of all these buttons for scale 1 or 2 (anything else is taken as 1). Call it again
    // once the buttons are placed.
    void SetScale(int scale);
    int Scale() const { return scale_; }
    // The stroke-order check's status at the left of the tool bar; hidden while empty.
    void OrderStatusSet(const QString& text);
    // A quiet notice left of the check's status (the recovery journal cannot be written);
    // hidden while empty.
    void NoticeSet(const QString& text);
    // Which page is on show, right of the menus (PageIndicatorText); hidden while empty.
    void PageIndicatorSet(const QString& text);

    TMenuToolBar* MenuBar1 = nullptr;
    QLabel* PageIndicator = nullptr;
    QLabel* OrderStatus = nullptr;
    QLabel* Notice = nullptr;
    QToolBar* ToolBar1 = nullptr;

private:
    void ButtonsSize();

    int scale_ = 1;
};
