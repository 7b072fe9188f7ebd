#include "platform/io/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace plat {

namespace {

QString& DocumentsFolderOverride() {
    static QString folder;
    return folder;
}

QString& CacheFolderOverride() {
    static QString folder;
    return folder;
}

} // namespace

QString DocumentsFolder() {
    QString folder = DocumentsFolderOverride();
    // Asked at every call: on Linux the answer follows $HOME and the user-dirs file, which
    // each run (and each test) may set.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

void DocumentsFolderSet(const QString& folder) {
    DocumentsFolderOverride() = folder;
}

QString CacheFolder() {
    const QString& folder = CacheFolderOverride();
    if (!folder.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(folder));
    const QString system = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return system.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(system));
}

void CacheFolderSet(const QString& folder) {
    CacheFolderOverride() = folder;
}

} // namespace plat
