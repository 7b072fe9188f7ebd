#include "platform/io/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace plat {

namespace {

QString& DocumentsFolderOverride() {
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

} // namespace plat
