#pragma once
// Whether the tests run as the superuser, whom folder and file permissions do not stop.
// Windows has no such user: there the answer is no.
// PosixPermissionsHold() says whether a file or folder whose mode lacks read or write is
// refused to the tests: on Windows a mode only sets the read-only attribute, which neither
// hides a file from its owner nor keeps files out of a folder.

#ifdef _WIN32
inline bool RunsAsRoot() {
    return false;
}
inline bool PosixPermissionsHold() {
    return false;
}
#else
#include <unistd.h>

inline bool RunsAsRoot() {
    return ::geteuid() == 0;
}
inline bool PosixPermissionsHold() {
    return !RunsAsRoot();
}
#endif
