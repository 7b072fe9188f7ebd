#include "platform/system/PlatformHelpers.h"

#include "platform/io/SystemInfo.h"
#include "platform/io/UserFolders.h"
#include "platform/ui/Display.h"
#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QFileInfo>

int32_t OSVersion = 0;

// The generation this program treats every non-Windows system as: the current one.
static constexpr int32_t kCurrentGeneration = 60;

int32_t OSVersionGet() {
    if (const std::optional<plat::TSystemVersion> version = plat::WindowsVersion())
        return version->major * 10 + version->minor;
    return kCurrentGeneration;
}

void OSVersionInit() {
    OSVersion = OSVersionGet();
}

QString ReplaceAll(QString text, const QString& search, const QString& replacement) {
    if (search.isEmpty()) return text;
    // Continue after each replacement, so a replacement that contains the search text
    // cannot make the loop endless.
    for (qsizetype at = text.indexOf(search); at >= 0;
         at = text.indexOf(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
    return text;
}

bool FileDialogExecute(QWidget* owner, int32_t filterIndex, const QString& defaultExt,
                       const QString& filter, const QString& initialDir, const QString& title,
                       QString& fileName, bool fileMustExist, bool overwritePrompt,
                       bool noChangeDir, bool noDereferenceLinks, bool isOpen) {
    // The dialog never changes the working folder here, so noChangeDir needs nothing.
    (void)noChangeDir;
    plat::FileDialogRequest request;
    request.owner = owner;
    request.isOpen = isOpen;
    // Descriptions and patterns alternate between the bars; the packed list the dialog
    // takes is made of those parts.
    const QString packed = ReplaceAll(filter, QStringLiteral("|"), QString(QChar(0)));
    request.nameFilters = plat::NameFiltersFromParts(packed.split(QChar(0)));
    request.filterIndex = filterIndex;
    request.defaultExt = defaultExt;
    request.initialDir = initialDir;
    request.title = title;
    request.fileName = fileName;
    request.fileMustExist = fileMustExist;
    request.overwritePrompt = overwritePrompt;
    request.noDereferenceLinks = noDereferenceLinks;
    const std::optional<QString> chosen = plat::FileDialogRun(request);
    if (!chosen) return false;
    fileName = *chosen;
    return true;
}

QString SaveExtGet(int32_t saveFileType) {
    switch (saveFileType) {
    case 0: return QStringLiteral("jpg");
    case 1: return QStringLiteral("bmp");
    case 2: return QStringLiteral("png");
    default: return {};
    }
}

bool IsPaletteDisplay() {
    return plat::IsPaletteDisplay();
}

QString PersonalFolderGet() {
    return QDir::toNativeSeparators(plat::DocumentsFolder() + QLatin1Char('/'));
}

QString DataFolderGet() {
    const QString folder = PersonalFolderGet() + QStringLiteral("Inkwarde");
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    return folder;
}
