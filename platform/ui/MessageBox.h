#pragma once
// Message boxes, and the size of the program's dialogs.

#include <QStringList>

class QString;
class QWidget;

namespace plat {

// The size of the program's questions, messages and file dialogs: 1 normal, 2 large (with
// the large tool bar, so that a pen on a pen display hits their buttons as easily as the
// tool buttons). Anything else counts as 1.
void DialogScaleSet(int scale);
int DialogScale();
// Push buttons of a dialog are at least this large at scale 1; the scale multiplies it.
constexpr int kDialogButtonWidth = 80;
constexpr int kDialogButtonHeight = 24;
// Sizes dialog for DialogScale(): at 2 its font is twice as large and its push buttons at
// least twice kDialogButtonWidth x kDialogButtonHeight; at 1 it is left as it is. Call it
// once the buttons are in place.
void DialogScaleApply(QWidget& dialog);

// A plain modal message with an OK button, titled with the application's title.
void MessageShow(QWidget* owner, const QString& text);

// A modal question with one button per caption, left to right, titled with the
// application's title; button defaultIndex is the default (the first when out of range).
// Returns the index of the button chosen; closing the box or Escape count as escapeIndex.
int QuestionAsk(QWidget* owner, const QString& text, const QStringList& buttons, int escapeIndex,
                int defaultIndex = 0);

} // namespace plat
