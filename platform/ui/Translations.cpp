#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace plat {

namespace {

std::unique_ptr<QTranslator> qtTranslator;
std::unique_ptr<QTranslator> programTranslator;

// A translator for locale from folder, installed; nullptr when there is no file for it.
std::unique_ptr<QTranslator> Install(const QLocale& locale, const QString& name,
                                     const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

bool TranslationsInstall(const QLocale& locale, const QString& programFolder,
                         const QString& programName) {
    TranslationsRemove();
    qtTranslator = Install(locale, QStringLiteral("qtbase"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    programTranslator = Install(locale, programName, programFolder);
    return programTranslator != nullptr;
}

void TranslationsRemove() {
    for (std::unique_ptr<QTranslator>* t : {&qtTranslator, &programTranslator}) {
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
}

} // namespace plat
