/*
 * Registers the .ttf and .otf files of one folder with Qt's application font database and gathers
 * the family names they add. Files are tried in case-insensitive name order, and a file Qt cannot
 * load (a negative id) is skipped.
 */
#include "platform/text/ProgramFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace plat {

QStringList ProgramFontsLoad(const QString& folder) {
    QStringList families;
    if (folder.isEmpty()) return families;
    const QDir dir(folder);
    if (!dir.exists()) return families;
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString suffix = file.suffix().toLower();
        if (suffix != QLatin1String("ttf") && suffix != QLatin1String("otf")) continue;
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        if (id < 0) continue;
        // One family spread over several files, such as regular and bold, is listed once at its
        // first file.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family)) families.append(family);
    }
    return families;
}

} // namespace plat
