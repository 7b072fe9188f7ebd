#include "platform/io/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace plat {

bool FileWriteWhole(const QString& fileName, const QByteArray& bytes) {
    if (fileName.isEmpty()) return false;
    QSaveFile file(fileName);
    // Never written in place: in a folder where no temporary file can be made the write
    // fails and an existing file stays as it was (a kill or a full disk half-way through an
    // in-place write would lose it).
    file.setDirectWriteFallback(false);
    // Unbuffered: a write error that only showed while flushing a buffer at commit() time
    // would not stop the commit, and a truncated file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

FileReadStatus FileReadWhole(const QString& fileName, qint64 maxBytes, QByteArray& bytes) {
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return FileReadStatus::Unreadable;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return FileReadStatus::Unreadable;
    if (file.size() > maxBytes) return FileReadStatus::TooLarge;
    // One byte more than allowed is asked for, so a file that grew since is still caught.
    QByteArray read = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return FileReadStatus::Unreadable;
    if (read.size() > maxBytes) return FileReadStatus::TooLarge;
    bytes = std::move(read);
    return FileReadStatus::Ok;
}

} // namespace plat
