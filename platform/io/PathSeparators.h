#pragma once
// The characters that end a folder name in a path on this system.

#include <QStringView>

namespace plat {

// "/" everywhere; "\" as well on Windows.
#ifdef _WIN32
inline constexpr QStringView kPathSeparators = u"/\\";
#else
inline constexpr QStringView kPathSeparators = u"/";
#endif

} // namespace plat
