/*
 * Reads two things from Windows: the running version, through Qt's QOperatingSystemVersion, and a
 * program file's FileVersion text from its version resource. On other systems both return nothing.
 * FileVersionResource loads the whole resource block, reads its translation table, builds the
 * string query from the first language and code page there, and cuts the text at its first NUL.
 */
#include "platform/io/SystemInfo.h"

#ifdef _WIN32
#include <QDir>
#include <QOperatingSystemVersion>
#include <QVarLengthArray>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace plat {

std::optional<TSystemVersion> WindowsVersion() {
#ifdef _WIN32
    // Qt asks RtlGetVersion, which, unlike GetVersionEx, is not held at Windows 8 for
    // programs without a compatibility manifest.
    const QOperatingSystemVersion version = QOperatingSystemVersion::current();
    return TSystemVersion{version.majorVersion(), version.minorVersion()};
#else
    return std::nullopt;
#endif
}

std::optional<QString> FileVersionResource(const QString& path) {
#ifdef _WIN32
    if (path.isEmpty()) return std::nullopt;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
    if (size == 0) return std::nullopt;
    // Sized to what GetFileVersionInfoSizeW reported; blocks up to 4096 bytes stay on the stack.
    QVarLengthArray<char, 4096> block(static_cast<qsizetype>(size));
    if (!GetFileVersionInfoW(name.c_str(), 0, size, block.data())) return std::nullopt;

    // The translation table: pairs of a language and a code page.
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    // Here length counts bytes, so a table shorter than one pair is treated as missing.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return std::nullopt;
    // Each part is four lower-case hex digits, zero-padded: language 0x409 and code page 0x4b0
    // give "\StringFileInfo\040904b0\FileVersion".
    const std::wstring query = QStringLiteral("\\StringFileInfo\\%1%2\\FileVersion")
                                   .arg(translations[0].language, 4, 16, QLatin1Char('0'))
                                   .arg(translations[0].codePage, 4, 16, QLatin1Char('0'))
                                   .toStdWString();
    wchar_t* text = nullptr;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) ||
        text == nullptr || length == 0)
        return std::nullopt;
    // length counts the characters with the terminating NUL, which some tools leave out.
    QString version = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    // Cuts at the first NUL, so a counted terminator and anything after it are dropped.
    const qsizetype nul = version.indexOf(QChar(0));
    if (nul >= 0) version.truncate(nul);
    if (version.isEmpty()) return std::nullopt;
    return version;
#else
    (void)path;
    return std::nullopt;
#endif
}

} // namespace plat
