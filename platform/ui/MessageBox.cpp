#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

void MessageShow(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, owner);
    box.exec();
}

int QuestionAsk(QWidget* owner, const QString& text, const QStringList& buttons, int escapeIndex) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, owner);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    if (added.isEmpty()) return escapeIndex;
    box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    if (escapeIndex >= 0 && escapeIndex < added.size()) box.setEscapeButton(added[escapeIndex]);
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen >= 0 ? static_cast<int>(chosen) : escapeIndex;
}

} // namespace plat
