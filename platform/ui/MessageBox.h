#pragma once
// Message boxes.

#include <QStringList>

class QString;
class QWidget;

namespace plat {

// A plain modal message with an OK button, titled with the application's title.
void MessageShow(QWidget* owner, const QString& text);

// A modal question with one button per caption, left to right, titled with the
// application's title; the first button is the default. Returns the index of the button
// chosen; closing the box or Escape count as escapeIndex.
int QuestionAsk(QWidget* owner, const QString& text, const QStringList& buttons, int escapeIndex);

} // namespace plat
