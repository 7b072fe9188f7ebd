/*
 * Picks the word-list file or the lesson file from the first command-line argument, checking only
 * that it is an existing file with the right extension.
 */
#include "app/CommandLine.h"

#include <QFileInfo>

bool IsWordFileArgument(const QString& path) {
    if (path.isEmpty()) return false;
    // A name such as list.Txt gives ".TXT" and passes; a name without a dot gives "." and fails.
    const QFileInfo info(path);
    // The extension is everything from the last dot of the file name on.
    return info.isFile() && ("." + info.suffix()).toUpper() == ".TXT";
}

QString WordFileFromArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    const QString& first = arguments.front();
    return IsWordFileArgument(first) ? first : QString();
}

bool IsLessonFileArgument(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isFile() &&
           info.suffix().compare(QStringLiteral("inkwarde"), Qt::CaseInsensitive) == 0;
}

QString LessonFileFromArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    const QString& first = arguments.front();
    return IsLessonFileArgument(first) ? first : QString();
}
