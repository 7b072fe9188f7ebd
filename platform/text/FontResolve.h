#pragma once
// Font families by name, as the settings store them, resolved to fonts installed here.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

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

// The face text in family is really drawn with: ResolveFontFamily's answer when that is
// installed, else the face the system's font matching picks for it.
QString DrawnFontFamily(const QString& family);

// Whether an installed family has Japanese glyphs: the font database gives it the Japanese
// writing system, or its own font file (no fallback) has 山, あ and ア. The database goes by
// fontconfig's language coverage, which leaves out faces such as Klee One.
bool FontHasJapanese(const QString& family);

// Families split into those with Japanese glyphs and the others, each in the given order.
struct FontFamilyGroups {
    QStringList japanese;
    QStringList others;
};
FontFamilyGroups FontFamiliesSplit(const QStringList& families,
                                   const std::function<bool(const QString&)>& hasJapanese);
// The installed families split so (looked at once per run: every font file is opened).
const FontFamilyGroups& InstalledFontFamilyGroups();

// The face of the interface (menus, the strip, dialogs, the status and the check's reasons):
// Meiryo where it is installed (Windows), else an installed Japanese Gothic (IPAexGothic
// first, which the Linux package depends on); empty when there is none, which leaves the
// system's default interface face.
QString InterfaceFamily();
// The same among the given installed families.
QString InterfaceFamilyIn(const QStringList& installed);
// base in the interface's face (base unchanged when there is none).
QFont InterfaceFont(const QFont& base = QFont());

// A plain sans-serif face for digits, the same whatever the locale: the first installed
// of a fixed list (DejaVu Sans first), else the generic "sans-serif". Under a Japanese
// locale the unnamed default face resolves to a Mincho, whose serif digits read worse.
QString SansSerifFamily();

} // namespace plat
