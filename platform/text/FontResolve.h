#pragma once
// Font families by name, as the settings store them, resolved to fonts installed here.

#include <QString>
#include <QStringList>

namespace plat {

// The names of the installed font families.
QStringList InstalledFontFamilies();
bool IsFontInstalled(const QString& family);

// An installed family for the one asked for: the family itself when it is installed;
// for a Mincho (明朝) or Gothic (ゴシック) face that is not, an installed face of the same
// kind (Windows' "ＭＳ 明朝" becomes IPA明朝 on Debian); otherwise the family unchanged,
// which leaves the choice to the system's font matching.
QString ResolveFontFamily(const QString& family);
// The same among the given installed families.
QString ResolveFontFamilyIn(const QString& family, const QStringList& installed);

// A plain sans-serif face for digits, the same whatever the locale: the first installed
// of a fixed list (DejaVu Sans first), else the generic "sans-serif". Under a Japanese
// locale the unnamed default face resolves to a Mincho, whose serif digits read worse.
QString SansSerifFamily();

} // namespace plat
