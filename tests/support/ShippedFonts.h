#pragma once
// The faces the program ships in its fonts/ folder, added for the test process as the
// program adds them at start-up, so that tests see the faces the program sees. The build
// lays the shipped files out beside its program; where it ships no faces (Linux, which uses
// the system's), nothing is added.

#include "platform/io/ShareFolder.h"
#include "platform/text/ProgramFonts.h"

#include <QDir>

#ifndef INKWARDE_BUILD_SHARE_DIR
#error "INKWARDE_BUILD_SHARE_DIR must name the build's folder of shipped files"
#endif

inline void ShippedFontsLoad() {
    plat::ProgramFontsLoad(
        QDir(QStringLiteral(INKWARDE_BUILD_SHARE_DIR)).filePath(QStringLiteral("fonts")));
}
