#pragma once
// Faces shipped with the program: the font files in a folder of the program's own are made
// available to this process alone, so that the template faces are there on a machine that
// has none of them installed (Windows has no Klee One or IPA Mincho).

#include <QString>
#include <QStringList>

namespace plat {

// Adds every .ttf and .otf file (suffix in any case) directly in folder to the application's
// fonts, in file-name order, and returns the families they brought, each once, in that order.
// A file that is no font is skipped; a missing or empty folder adds nothing. Must run after
// the application object is created and before any font is resolved.
QStringList ProgramFontsLoad(const QString& folder);

} // namespace plat
