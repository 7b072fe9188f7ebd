#pragma once
// While it lives, no file of this process can grow beyond limit bytes: writes past it fail
// as they do on a full disk (the signal that would end the process is ignored).
// Windows has no per-process file-size limit: there Ok() is false and the tests that need
// one cannot make the disk look full.

// Skips the running test where no limit can be set (a Google Test body only).
#define SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                              \
    if (!FileSizeLimit::kAvailable) GTEST_SKIP() << "no per-process file-size limit on this system"

#ifdef _WIN32
using rlim_t = unsigned long long;

class FileSizeLimit {
public:
    static constexpr bool kAvailable = false;
    explicit FileSizeLimit(rlim_t) {}
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Ok() const { return false; }
};
#else
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    static constexpr bool kAvailable = true;
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = limit;
        ok_ = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};
#endif
