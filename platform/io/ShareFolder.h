#pragma once
// Where the program's shipped files lie (the help page, the sample word file): a folder given
// relative to the program's own folder, so that an installation under any prefix (and a
// package unpacked into a temporary root) finds them, and a build, which lays the same files
// out beside its program in the same shape, finds its own.

#include <QString>

namespace plat {

// The shipped-files folder of a program whose executable lies in programFolder, for the
// relative path from the executable's folder to the shipped files ("../share/inkwarde" for
// <prefix>/bin and <prefix>/share/inkwarde). Clean and absolute when programFolder is absolute.
QString ShareFolderOf(const QString& programFolder, const QString& relative);

// The shipped-files folder of the running program, unless tests have put another in its place.
QString ShareFolder();

// Puts folder in place of the running program's shipped-files folder; an empty folder goes
// back to the program's own.
void ShareFolderSet(const QString& folder);

// The full path of the shipped file relativePath ("help/index.html"), or empty when it is not
// there as a readable file.
QString ShareFile(const QString& relativePath);

} // namespace plat
