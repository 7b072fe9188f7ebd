#pragma once
// A lock that says a running instance owns something (its recovery journal): taken on a lock
// file through the operating system, so it ends with the process however the process ends.

#include <QString>
#include <memory>
#include <utility>

namespace plat {

// Held until the object is destroyed or the process ends in any way (killed included); a
// second process, or a second TInstanceLock in the same process, cannot take it meanwhile.
class TInstanceLock {
public:
    // Creates the file when missing; nullptr when another holder has it or it cannot be made.
    // Never waits for the lock.
    static std::unique_ptr<TInstanceLock> TryAcquire(const QString& path);
    ~TInstanceLock(); // releases; does not remove the file
    // Whether the file at the path is still the one this lock holds. A lock file removed or
    // replaced under a running holder no longer says it runs: another process could create
    // the file again and take it, so the holder must claim anew.
    bool StillInPlace() const;
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

private:
#ifdef _WIN32
    TInstanceLock(void* handle, QString path) : handle_(handle), path_(std::move(path)) {}
    void* handle_; // HANDLE
#else
    TInstanceLock(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
#endif
    QString path_;
};

} // namespace plat
