#pragma once
// What the system tells about itself and about program files: the running Windows version,
// and the version resource of a Windows program file.

#include <QString>
#include <optional>

namespace plat {

struct TSystemVersion {
    int major = 0;
    int minor = 0;
};

// The running Windows version (10.0 for Windows 10 and 11, 6.1 for Windows 7), as the
// system reports it whatever the program's compatibility settings; nothing on other
// systems.
std::optional<TSystemVersion> WindowsVersion();

// The "FileVersion" text of the version resource of the program file at path: the first
// language and code page its translation table names. Nothing when the file has no version
// resource or no such text, cannot be read, or on systems whose program files carry none.
std::optional<QString> FileVersionResource(const QString& path);

} // namespace plat
