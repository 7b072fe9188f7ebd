#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace plat {

namespace {

// Where a message box wraps its text at the normal size (Qt's own soft limit).
constexpr int kMessageWrapWidth = 500;

int& Scale() {
    static int scale = 1;
    return scale;
}

// The box's picture (warning, information, ...) at scale times the style's size.
void ScaleIcon(QMessageBox& box, int scale) {
    QStyle::StandardPixmap standard = QStyle::SP_MessageBoxWarning;
    switch (box.icon()) {
    case QMessageBox::NoIcon:
        return;
    case QMessageBox::Information:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case QMessageBox::Warning:
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case QMessageBox::Critical:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case QMessageBox::Question:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    }
    const int size = scale * box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    // An icon is never drawn larger than its largest picture: that one is enlarged.
    QPixmap pixmap = box.style()->standardIcon(standard, nullptr, &box).pixmap(size, size);
    if (!pixmap.isNull() && pixmap.width() < size)
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box.setIconPixmap(pixmap);
}

} // namespace

void DialogScaleSet(int scale) {
    Scale() = scale == 2 ? 2 : 1;
}

int DialogScale() {
    return Scale();
}

void DialogScaleApply(QWidget& dialog) {
    const int scale = DialogScale();
    if (scale == 1) return;
    QFont font = QApplication::font(&dialog);
    if (font.pixelSize() > 0)
        font.setPixelSize(scale * font.pixelSize());
    else
        font.setPointSizeF(scale * font.pointSizeF());
    dialog.setFont(font);
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) ScaleIcon(*box, scale);
    // A message box wraps its text at a width meant for the normal font: the text of twice
    // the size keeps its lines up to twice that width.
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        label->setMinimumWidth(std::min(widest + 2, scale * kMessageWrapWidth));
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Never smaller than the doubled font makes them, never smaller than the floor.
        const QSize hint = button->sizeHint();
        button->setMinimumSize(std::max(hint.width(), scale * kDialogButtonWidth),
                               std::max(hint.height(), scale * kDialogButtonHeight));
    }
}

void MessageShow(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, owner);
    DialogScaleApply(box);
    box.exec();
}

int QuestionAsk(QWidget* owner, const QString& text, const QStringList& buttons, int escapeIndex,
                int defaultIndex) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, owner);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    if (added.isEmpty()) return escapeIndex;
    if (defaultIndex < 0 || defaultIndex >= added.size()) defaultIndex = 0;
    box.setDefaultButton(qobject_cast<QPushButton*>(added[defaultIndex]));
    if (escapeIndex >= 0 && escapeIndex < added.size()) box.setEscapeButton(added[escapeIndex]);
    DialogScaleApply(box);
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen >= 0 ? static_cast<int>(chosen) : escapeIndex;
}

} // namespace plat
