#pragma once
// The program's texts in the user's language: Japanese under a Japanese locale, the
// English source texts otherwise (the menus and most dialog texts are Japanese in every
// locale). Runs before the main window is created, so that the texts built from the
// string table (colour names, dialog titles and filters) are made in that language.

#include <QLocale>

// Installs the translators for locale and rebuilds the texts that module start-up made
// from the string table. Returns whether the program has a translation for locale.
bool LanguageSet(const QLocale& locale);
