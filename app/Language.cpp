#include "app/Language.h"

#include "app/OpenSaveDlg.h"
#include "platform/ui/Translations.h"
#include "pens/PenModel.h"

// The compiled translation files are built into the program as resources under this
// folder (see app/CMakeLists.txt).
static const char* const kTranslationsFolder = ":/i18n";

bool LanguageSet(const QLocale& locale) {
    const bool found = plat::TranslationsInstall(locale, QString::fromLatin1(kTranslationsFolder),
                                                 QStringLiteral("inkwarde"));
    // Texts made from the string table before the translators were there.
    PenColorNamesSet();
    OpenSaveDlgDefaultsSet();
    return found;
}
