#include "platform/io/ShareFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef INKWARDE_SHARE_RELATIVE
#error "INKWARDE_SHARE_RELATIVE must name the shipped files' folder relative to the program's"
#endif

namespace plat {

namespace {

QString& ShareFolderOverride() {
    static QString folder;
    return folder;
}

} // namespace

QString ShareFolderOf(const QString& programFolder, const QString& relative) {
    return QDir::cleanPath(QDir(programFolder).filePath(relative));
}

QString ShareFolder() {
    const QString& folder = ShareFolderOverride();
    if (!folder.isEmpty()) return folder;
    // A program started through a symbolic link still finds the files beside its real
    // location: applicationDirPath follows the link on Linux (/proc/self/exe).
    return ShareFolderOf(QCoreApplication::applicationDirPath(),
                         QStringLiteral(INKWARDE_SHARE_RELATIVE));
}

void ShareFolderSet(const QString& folder) {
    ShareFolderOverride() = folder;
}

QString ShareFile(const QString& relativePath) {
    const QString folder = ShareFolder();
    if (folder.isEmpty() || relativePath.isEmpty()) return {};
    const QFileInfo info(QDir(folder).filePath(relativePath));
    if (!info.isFile() || !info.isReadable()) return {};
    return info.absoluteFilePath();
}

} // namespace plat
