#include "platform/io/AppendFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <algorithm>
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plat {

namespace {

QString TempPathOf(const QString& path) {
    return path + QStringLiteral(".tmp");
}

#ifdef _WIN32

std::wstring NativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Opened for writing at the end; others may read it, and the name may be replaced or removed
// while it is open (ReplaceWith renames over it). Shared for writing too: Create truncates the
// file through a new handle while the old one may still be open on the same name (the
// journal's writer starts its file afresh that way), which a handle without write sharing
// refuses.
HANDLE OpenForAppend(const QString& path, DWORD disposition) {
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, kShare, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE handle, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// Cuts the file back to size and puts the write position there.
bool CutTo(HANDLE handle, uint64_t size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

uint64_t SizeOf(HANDLE handle) {
    LARGE_INTEGER size;
    return GetFileSizeEx(handle, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

#else

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

int OpenForAppend(const QString& path, int extraFlags) {
    int fd;
    do {
        fd = ::open(NativePath(path).constData(),
                    O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | extraFlags, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // No progress without an error (not expected of a regular file) ends the loop too.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFd(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

uint64_t SizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

void CloseFd(int fd) {
    // Not retried after EINTR: on Linux the descriptor is gone either way.
    ::close(fd);
}

// Makes a change of the folder's entries (a new or renamed file) durable.
bool SyncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    int fd;
    do {
        fd = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const bool synced = SyncFd(fd) || errno == EINVAL; // EINVAL: folders are not synced here
    CloseFd(fd);
    return synced;
}

#endif

} // namespace

TAppendFile::~TAppendFile() {
    Close();
}

bool TAppendFile::IsOpen() const {
#ifdef _WIN32
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

void TAppendFile::Close() {
#ifdef _WIN32
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
#else
    if (fd_ >= 0) CloseFd(fd_);
    fd_ = -1;
#endif
    size_ = 0;
    folderSyncDue_ = false;
}

bool TAppendFile::Create(const QString& path) {
    if (path.isEmpty()) return false;
#ifdef _WIN32
    HANDLE handle = OpenForAppend(path, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) return false;
    Close();
    handle_ = handle;
#else
    const int fd = OpenForAppend(path, O_TRUNC);
    if (fd < 0) return false;
    Close();
    fd_ = fd;
#endif
    path_ = path;
    size_ = 0;
    folderSyncDue_ = true;
    return true;
}

bool TAppendFile::Append(std::span<const uint8_t> bytes) {
    if (!IsOpen()) return false;
    if (bytes.empty()) return true;
#ifdef _WIN32
    if (WriteAll(handle_, bytes)) {
        size_ += bytes.size();
        return true;
    }
    // A part written before the failure would stand between the intact content and the next
    // append: cut it off again.
    if (!CutTo(handle_, size_)) size_ = SizeOf(handle_);
#else
    if (WriteAll(fd_, bytes)) {
        size_ += bytes.size();
        return true;
    }
    // A part written before the failure would stand between the intact content and the next
    // append: cut it off again (appends go to the end, wherever that now is).
    int cut;
    do {
        cut = ::ftruncate(fd_, static_cast<off_t>(size_));
    } while (cut != 0 && errno == EINTR);
    if (cut != 0) size_ = SizeOf(fd_);
#endif
    return false;
}

bool TAppendFile::Sync() {
    if (!IsOpen()) return false;
#ifdef _WIN32
    // Windows has no sync of a folder; this writes the file's metadata with its data.
    return FlushFileBuffers(handle_) != 0;
#else
    if (!SyncFd(fd_)) return false;
    if (folderSyncDue_) {
        if (!SyncFolderOf(path_)) return false;
        folderSyncDue_ = false;
    }
    return true;
#endif
}

bool TAppendFile::ReplaceWith(std::span<const uint8_t> bytes) {
    if (!IsOpen()) return false;
    const QString temp = TempPathOf(path_);
#ifdef _WIN32
    const std::wstring tempName = NativePath(temp);
    const std::wstring name = NativePath(path_);
    HANDLE handle = OpenForAppend(temp, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) return false;
    if (!WriteAll(handle, bytes) || !FlushFileBuffers(handle)) {
        CloseHandle(handle);
        DeleteFileW(tempName.c_str());
        return false;
    }
    constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!MoveFileExW(tempName.c_str(), name.c_str(), kMove)) {
        // Some systems refuse to replace a file that is still open: close it, try once more,
        // and open it again when the move still fails.
        CloseHandle(handle_);
        handle_ = nullptr;
        const bool moved = MoveFileExW(tempName.c_str(), name.c_str(), kMove) != 0;
        if (!moved) {
            CloseHandle(handle);
            DeleteFileW(tempName.c_str());
            HANDLE old = OpenForAppend(path_, OPEN_EXISTING);
            if (old != INVALID_HANDLE_VALUE && CutTo(old, SizeOf(old))) {
                handle_ = old;
                size_ = SizeOf(old);
            } else {
                if (old != INVALID_HANDLE_VALUE) CloseHandle(old);
                size_ = 0;
            }
            return false;
        }
    } else {
        CloseHandle(handle_);
    }
    handle_ = handle;
    size_ = bytes.size();
    folderSyncDue_ = false;
    return true;
#else
    const QByteArray tempName = NativePath(temp);
    const int fd = OpenForAppend(temp, O_TRUNC);
    if (fd < 0) return false;
    if (!WriteAll(fd, bytes) || !SyncFd(fd) ||
        ::rename(tempName.constData(), NativePath(path_).constData()) != 0) {
        CloseFd(fd);
        ::unlink(tempName.constData());
        return false;
    }
    // The new content is in place under the file's name from here on.
    CloseFd(fd_);
    fd_ = fd;
    size_ = bytes.size();
    folderSyncDue_ = !SyncFolderOf(path_);
    return true;
#endif
}

bool FileRemove(const QString& path) {
    if (path.isEmpty()) return false;
#ifdef _WIN32
    if (DeleteFileW(NativePath(path).c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
#else
    return ::unlink(NativePath(path).constData()) == 0 || errno == ENOENT;
#endif
}

} // namespace plat
