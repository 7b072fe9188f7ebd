#pragma once
// A lock that says a running instance owns something (its recovery journal): taken on a lock
// file through the operating system, so it ends with the process however the process ends.

#include <QString>
#include <memory>

namespace plat {

// Held until the object is destroyed or the process ends in any way (killed included); a
// second process, or a second TInstanceLock in the same process, cannot take it meanwhile.
class TInstanceLock {
public:
    // Creates the file when missing; nullptr when another holder has it or it cannot be made.
    // Never waits for the lock.
    static std::unique_ptr<TInstanceLock> TryAcquire(const QString& path);
    ~TInstanceLock(); // releases; does not remove the file
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

private:
#ifdef _WIN32
    explicit TInstanceLock(void* handle) : handle_(handle) {}
    void* handle_; // HANDLE
#else
    explicit TInstanceLock(int fd) : fd_(fd) {}
    int fd_;
#endif
};

} // namespace plat
