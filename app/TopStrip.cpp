#include "app/TopStrip.h"

#include "platform/text/FontResolve.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

QFont MenuFont(int scale) {
    // A cell height of 16 pixels: about 13 pixels from baseline to ascent.
    QFont font = plat::InterfaceFont(QFont(QStringLiteral("メイリオ")));
    font.setPixelSize(13 * scale);
    return font;
}

int ScaleValid(int scale) {
    return scale == 2 ? 2 : 1;
}

// The application's style with menu pictures (the small icon size) and the margins around
// a menu item's text twice as large. Its base is a fresh instance of the application's
// style, so only the menus given it change.
class TDoubleMenuStyle : public QProxyStyle {
public:
    TDoubleMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_SmallIconSize ? 2 * value : value;
    }

    // Margins sized for the normal font leave a long caption of the doubled one no slack:
    // the style then cuts it short ("PDFに書き…"), measuring and drawing it a little apart.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type != CT_MenuItem) return size;
        return size + QSize(std::max(0, size.width() - contents.width()),
                            std::max(0, size.height() - contents.height()));
    }
};

// One instance for all menus, living as long as the application; the menus hold it through
// a guarded pointer, so its end leaves them on the application's style.
QStyle* DoubleMenuStyle() {
    static QPointer<QStyle> style;
    if (style == nullptr) {
        style = new TDoubleMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QString PageIndicatorText(bool whiteboard, std::optional<int32_t> word, int32_t count) {
    if (word && *word >= 0 && *word < count)
        return QStringLiteral("%1 / %2").arg(*word + 1).arg(count);
    if (whiteboard) return QStringLiteral("ホワイトボード");
    return {};
}

void MenuScaleSet(QMenu* menu, int scale) {
    if (menu == nullptr) return;
    if (ScaleValid(scale) == 1) {
        // Back to the fonts and the style the application gives every menu.
        if (menu->testAttribute(Qt::WA_SetFont)) menu->setFont(QFont());
        if (menu->testAttribute(Qt::WA_SetStyle)) menu->setStyle(nullptr);
        return;
    }
    QFont font = QApplication::font(menu);
    if (font.pixelSize() > 0)
        font.setPixelSize(2 * font.pixelSize());
    else
        font.setPointSizeF(2 * font.pointSizeF());
    menu->setFont(font);
    if (menu->style() != DoubleMenuStyle()) menu->setStyle(DoubleMenuStyle());
}

TMenuToolBar::TMenuToolBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFixedHeight(kButtonHeight);
}

void TMenuToolBar::SetScale(int scale) {
    scale = ScaleValid(scale);
    if (scale == scale_) return;
    scale_ = scale;
    setFixedHeight(kButtonHeight * scale_);
    ButtonsSize();
}

void TMenuToolBar::ButtonsSize() {
    int width = 0;
    for (QToolButton* button : buttons_) {
        MenuScaleSet(button->menu(), scale_);
        button->setFont(MenuFont(scale_));
        // 67 wide, wider when a caption in the font at hand needs more room.
        const int textWidth = button->fontMetrics().horizontalAdvance(
            QString(button->text()).remove(QLatin1Char('&')));
        button->setFixedSize(std::max(kButtonWidth * scale_, textWidth + 12 * scale_),
                             kButtonHeight * scale_);
        width += button->width();
    }
    setFixedWidth(width);
}

void TMenuToolBar::SetMenus(const QList<QMenu*>& menus) {
    for (QToolButton* button : buttons_) delete button;
    buttons_.clear();
    for (QMenu* menu : menus) {
        auto* button = new QToolButton(this);
        button->setText(menu->title());
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setAutoRaise(true); // flat until the pointer is over it
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::NoFocus);
        // No drop-down arrow: the caption alone is the menu's button.
        button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        layout()->addWidget(button);
        buttons_.push_back(button);
    }
    ButtonsSize();
}

QToolButton* TMenuToolBar::Button(int index) const {
    if (index < 0 || index >= ButtonCount()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

TTopStrip::TTopStrip(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MenuBar1 = new TMenuToolBar(this);
    layout->addWidget(MenuBar1, 0, Qt::AlignLeft | Qt::AlignVCenter);

    PageIndicator = new QLabel(this);
    PageIndicator->setObjectName(QStringLiteral("PageIndicator"));
    PageIndicator->setFont(MenuFont(1));
    PageIndicator->setContentsMargins(12, 0, 12, 0);
    PageIndicator->hide();
    layout->addWidget(PageIndicator, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);

    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setFont(MenuFont(1));
    Notice->setContentsMargins(6, 0, 6, 0);
    Notice->hide();
    layout->addWidget(Notice, 0, Qt::AlignRight | Qt::AlignVCenter);

    OrderStatus = new QLabel(this);
    OrderStatus->setObjectName(QStringLiteral("OrderStatus"));
    OrderStatus->setFont(MenuFont(1));
    OrderStatus->setContentsMargins(6, 0, 6, 0);
    OrderStatus->hide();
    layout->addWidget(OrderStatus, 0, Qt::AlignRight | Qt::AlignVCenter);

    // The command buttons are added by the commands' set-up; the bar sizes itself to them.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { border: none; spacing: 0px; padding: 0px; }"));
    layout->addWidget(ToolBar1, 0, Qt::AlignRight | Qt::AlignVCenter);
    SetScale(1);
}

void TTopStrip::SetScale(int scale) {
    scale_ = ScaleValid(scale);
    const int height = kHeight * scale_;
    setFixedHeight(height);
    MenuBar1->SetScale(scale_);
    OrderStatus->setFont(MenuFont(scale_));
    Notice->setFont(MenuFont(scale_));
    PageIndicator->setFont(MenuFont(scale_));
    PageIndicator->setContentsMargins(12 * scale_, 0, 12 * scale_, 0);
    ToolBar1->setIconSize(QSize(kToolImageSize * scale_, kToolImageSize * scale_));
    ToolBar1->setFixedHeight(height);
    ButtonsSize();
}

void TTopStrip::ButtonsSize() {
    const int height = kHeight * scale_;
    // The buttons placed on the bar (not the bar's own extension arrow).
    for (QAction* item : ToolBar1->actions()) {
        auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(item));
        if (button == nullptr) continue;
        MenuScaleSet(button->menu(), scale_);
        // At 36 x 36 the icons take the pictures' double-size drawings, so they stay sharp.
        button->setIconSize(ToolBar1->iconSize());
        const int width = button->popupMode() == QToolButton::MenuButtonPopup ? kDropDownButtonWidth
                                                                              : kToolButtonWidth;
        button->setFixedSize(width * scale_, height);
    }
}

void TTopStrip::OrderStatusSet(const QString& text) {
    OrderStatus->setText(text);
    OrderStatus->setVisible(!text.isEmpty());
}

void TTopStrip::NoticeSet(const QString& text) {
    Notice->setText(text);
    Notice->setVisible(!text.isEmpty());
}

void TTopStrip::PageIndicatorSet(const QString& text) {
    PageIndicator->setText(text);
    PageIndicator->setVisible(!text.isEmpty());
}
