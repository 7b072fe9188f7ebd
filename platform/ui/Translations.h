#pragma once
// The program's language: Qt's translators for the user's locale. Qt's own texts (file
// dialogs, message box buttons) come from the Qt installation's translations; the
// program's own from compiled translation files in a folder of the program's choice.

#include <QLocale>
#include <QString>

namespace plat {

// Replaces the installed translators by those for locale's languages: Qt's own
// ("qtbase_<language>.qm" in Qt's translations folder) and the program's
// ("<programName>_<language>.qm" in programFolder). A language without a file stays in the
// source language. Returns whether the program's translation was found.
bool TranslationsInstall(const QLocale& locale, const QString& programFolder,
                         const QString& programName);
// Removes the translators TranslationsInstall installed: the source texts again.
void TranslationsRemove();

} // namespace plat
