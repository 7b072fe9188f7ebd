#include "platform/io/InstanceLock.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plat {

std::unique_ptr<TInstanceLock> TInstanceLock::TryAcquire(const QString& path) {
    if (path.isEmpty()) return nullptr;
#ifdef _WIN32
    // Locks taken through a handle belong to that handle: a second handle of the same
    // process is refused too, and the system releases them when the process ends.
    HANDLE handle = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                                GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    OVERLAPPED at{};
    // One byte at offset 0, which may lie past the end of the (empty) file.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        CloseHandle(handle);
        return nullptr;
    }
    return std::unique_ptr<TInstanceLock>(new TInstanceLock(handle, path));
#else
    // flock belongs to the open file description: a second open of the file, in this process
    // or another, is refused, and the lock ends when the last descriptor closes, which the
    // kernel does when the process ends in any way. Not inherited by programs started later.
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TInstanceLock>(new TInstanceLock(fd, path));
#endif
}

bool TInstanceLock::StillInPlace() const {
#ifdef _WIN32
    // The same file has the same volume and file index; a name removed (or pending removal)
    // cannot be opened.
    BY_HANDLE_FILE_INFORMATION held{};
    if (!GetFileInformationByHandle(handle_, &held)) return false;
    HANDLE there = CreateFileW(QDir::toNativeSeparators(path_).toStdWString().c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (there == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION found{};
    const bool read = GetFileInformationByHandle(there, &found) != 0;
    CloseHandle(there);
    return read && found.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
           found.nFileIndexHigh == held.nFileIndexHigh && found.nFileIndexLow == held.nFileIndexLow;
#else
    struct stat held{};
    struct stat found{};
    if (::fstat(fd_, &held) != 0) return false;
    if (::stat(QFile::encodeName(path_).constData(), &found) != 0) return false;
    return held.st_dev == found.st_dev && held.st_ino == found.st_ino;
#endif
}

TInstanceLock::~TInstanceLock() {
#ifdef _WIN32
    OVERLAPPED at{};
    UnlockFileEx(handle_, 0, 1, 0, &at);
    CloseHandle(handle_);
#else
    // Closing the only descriptor of the description releases the lock.
    ::close(fd_);
#endif
}

} // namespace plat
