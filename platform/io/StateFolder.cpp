#include "platform/io/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#endif

namespace plat {

QString StateFolder() {
#ifdef _WIN32
    // GenericDataLocation is the local (not roaming) application-data folder on Windows.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(base + QStringLiteral("/inkwarde"));
#else
    // A relative XDG_STATE_HOME is invalid and ignored, as the base-directory rules say.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return QDir::cleanPath(state + QStringLiteral("/inkwarde"));
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/state/inkwarde"));
#endif
}

bool FolderEnsure(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir()) return true;
#ifdef _WIN32
    // The folders under the user's profile are the user's own already.
    QDir().mkpath(path);
#else
    // Each missing folder from the top down, made private at once: mkpath would give the
    // permissions the umask leaves.
    qsizetype at = path.indexOf(QLatin1Char('/'), 1);
    for (;;) {
        const QString part = at < 0 ? path : path.left(at);
        const QByteArray name = QFile::encodeName(part);
        if (::mkdir(name.constData(), 0700) == 0) {
            ::chmod(name.constData(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
        if (at < 0) break;
        at = path.indexOf(QLatin1Char('/'), at + 1);
    }
#endif
    return QFileInfo(path).isDir();
}

QStringList FilesNewestFirst(const QString& folder, const QString& pattern) {
    if (folder.isEmpty() || pattern.isEmpty()) return {};
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
#ifndef _WIN32
    filters |= QDir::CaseSensitive;
#endif
    return QDir(folder).entryList({pattern}, filters, QDir::Time);
}

} // namespace plat
