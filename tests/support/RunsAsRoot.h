#pragma once
// Whether the tests run as the superuser, whom folder and file permissions do not stop.
// Windows has no such user: there the answer is no.

#ifdef _WIN32
inline bool RunsAsRoot() {
    return false;
}
#else
#include <unistd.h>

inline bool RunsAsRoot() {
    return ::geteuid() == 0;
}
#endif
