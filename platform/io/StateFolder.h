#pragma once
// The folder of the program's state files (what it keeps between runs that is not a setting,
// such as the recovery journals): where it is, making it, and listing what it holds.

#include <QString>
#include <QStringList>

namespace plat {

// $XDG_STATE_HOME/inkwarde when XDG_STATE_HOME is an absolute path, else
// $HOME/.local/state/inkwarde; on Windows <local application data>/inkwarde. Not created.
QString StateFolder();

// Creates folder and any missing parents, each new one readable only by its owner where the
// system has such permissions (an existing folder keeps its own). True when folder exists as a
// folder afterwards.
bool FolderEnsure(const QString& folder);

// The names of the files in folder that match the glob pattern (e.g. "recovery-*.journal"),
// newest modification first. Folders and symbolic links are left out.
QStringList FilesNewestFirst(const QString& folder, const QString& pattern);

} // namespace plat
