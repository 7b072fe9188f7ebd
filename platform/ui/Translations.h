#pragma once
// The program's language: Qt's translators for the user's locale. Qt's own texts (file
// dialogs, message box buttons) come from the Qt installation's translations, or, where that
// has none (the Windows zip's Qt), from translations/ among the program's shipped files; the
// program's own from compiled translation files in a folder of the program's choice.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace plat {

// The folders Qt's own translations are looked for in, in order: the Qt installation's
// translations folder, then "translations" in the shipped-files folder (ShareFolder).
QStringList QtTranslationFolders();

// The file "<name>_<language>.qm" for locale's languages from the first folder that has one
// a translator can load, or empty when none has.
QString TranslationFileFind(const QLocale& locale, const QString& name, const QStringList& folders);

// Replaces the installed translators by those for locale's languages: Qt's own
// ("qtbase_<language>.qm" from QtTranslationFolders) and the program's
// ("<programName>_<language>.qm" in programFolder). A language without a file stays in the
// source language. Returns whether the program's translation was found.
bool TranslationsInstall(const QLocale& locale, const QString& programFolder,
                         const QString& programName);
// Removes the translators TranslationsInstall installed: the source texts again.
void TranslationsRemove();

} // namespace plat
