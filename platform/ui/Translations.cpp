/*
 * Keeps at most two translators at namespace scope, one for Qt's own texts and one for the
 * program's, each owned by a unique_ptr. TranslationsInstall first removes both, then looks up and
 * installs each anew. A missing or unloadable file leaves that pointer empty and those texts
 * untranslated.
 */
#include "platform/ui/Translations.h"

#include "platform/io/ShareFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace plat {

namespace {

std::unique_ptr<QTranslator> qtTranslator;
std::unique_ptr<QTranslator> programTranslator;

// A translator for the compiled translation file, installed; nullptr for no file.
std::unique_ptr<QTranslator> Install(const QString& file) {
    // An empty path from a failed lookup, or a file that fails to load, gives nullptr and installs
    // nothing.
    if (file.isEmpty()) return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

QStringList QtTranslationFolders() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    const QString share = ShareFolder();
    if (!share.isEmpty()) folders.append(QDir(share).filePath(QStringLiteral("translations")));
    return folders;
}

QString TranslationFileFind(const QLocale& locale, const QString& name,
                            const QStringList& folders) {
    for (const QString& folder : folders) {
        QTranslator translator;
        // Tries the locale's languages with "_" between name and language, e.g. "qtbase_de.qm",
        // and takes the first folder with a loadable file. Only the path is kept, so Install loads
        // the file again.
        if (translator.load(locale, name, QStringLiteral("_"), folder))
            return translator.filePath();
    }
    return {};
}

bool TranslationsInstall(const QLocale& locale, const QString& programFolder,
                         const QString& programName) {
    TranslationsRemove();
    qtTranslator =
        Install(TranslationFileFind(locale, QStringLiteral("qtbase"), QtTranslationFolders()));
    programTranslator = Install(TranslationFileFind(locale, programName, {programFolder}));
    return programTranslator != nullptr;
}

void TranslationsRemove() {
    for (std::unique_ptr<QTranslator>* t : {&qtTranslator, &programTranslator}) {
        // Only an installed translator is removed, and it is removed before reset deletes it, so
        // Qt never keeps a pointer to a deleted translator.
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
}

} // namespace plat
