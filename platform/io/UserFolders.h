#pragma once
// The user's own folders that the system names: the documents folder, where the program
// keeps its INI files and data folder, and the cache folder, where it writes its help page.

#include <QString>

namespace plat {

// The user's documents folder, clean, with '/' separators and no trailing one: the folder the
// system names (on Windows the known folder "Documents"), else the home folder, unless tests
// have put another in its place. Not created.
QString DocumentsFolder();

// Puts folder in place of the user's documents folder; an empty folder goes back to the
// system's.
void DocumentsFolderSet(const QString& folder);

// The program's cache folder, clean, with '/' separators: the system's (on Windows under the
// local application data, elsewhere under $XDG_CACHE_HOME or ~/.cache), unless tests have put
// another in its place; empty when the system names none. Not created.
QString CacheFolder();

// Puts folder in place of the program's cache folder; an empty folder goes back to the
// system's.
void CacheFolderSet(const QString& folder);

} // namespace plat
