#pragma once
// Writing a whole file at once.

#include <QByteArray>
#include <QString>

namespace plat {

// Writes bytes as the whole content of fileName: to a temporary file that then replaces the
// old one, so that a failure (no space, no permission, invalid path, a folder where no
// temporary file can be made) leaves an existing file as it was; never written in place.
// Returns whether the file was written.
bool FileWriteWhole(const QString& fileName, const QByteArray& bytes);

enum class FileReadStatus { Ok, Unreadable, TooLarge };

// Reads the whole content of fileName into bytes, refusing a file of more than maxBytes
// before reading any of it. bytes is changed only on success.
FileReadStatus FileReadWhole(const QString& fileName, qint64 maxBytes, QByteArray& bytes);

} // namespace plat
