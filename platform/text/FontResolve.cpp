#include "platform/text/FontResolve.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

namespace plat {

namespace {

// Installed faces tried in order for each kind; Debian's fonts-ipafont packages provide
// the IPA faces. A missing Mincho becomes the textbook face Klee One (fonts-klee) first:
// its shapes are those of handwriting (the first stroke of 言 a dot, not a bar), which is
// what a class copies; the print faces come after it.
const QStringList kMinchoFaces = {
    QStringLiteral("Klee One"),
    QStringLiteral("クレー One"),
    QStringLiteral("IPAMincho"),
    QStringLiteral("IPA明朝"),
    QStringLiteral("IPAexMincho"),
    QStringLiteral("IPAex明朝"),
    QStringLiteral("Noto Serif CJK JP"),
    QStringLiteral("Noto Serif JP"),
    QStringLiteral("Source Han Serif JP"),
    QStringLiteral("TakaoMincho"),
    QStringLiteral("IPAPMincho"),
};
const QStringList kGothicFaces = {
    QStringLiteral("IPAGothic"),    QStringLiteral("IPAゴシック"),
    QStringLiteral("IPAexGothic"),  QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("Noto Sans JP"), QStringLiteral("Source Han Sans JP"),
    QStringLiteral("TakaoGothic"),  QStringLiteral("VL Gothic"),
};

// The interface's face: Meiryo, Windows' own interface face, where it is there; else the
// Japanese Gothic installed with the program on Linux (fonts-ipaexfont-gothic: proportional
// Latin letters, as an interface wants), else another Gothic.
const QStringList kInterfaceFaces = [] {
    QStringList faces = {
        QStringLiteral("メイリオ"),    QStringLiteral("Meiryo"),
        QStringLiteral("Meiryo UI"),   QStringLiteral("Yu Gothic UI"),
        QStringLiteral("IPAexGothic"), QStringLiteral("IPAexゴシック"),
        QStringLiteral("IPAPGothic"),  QStringLiteral("IPAPゴシック"),
    };
    faces += kGothicFaces;
    return faces;
}();

const QStringList kSansFaces = {
    QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
    QStringLiteral("FreeSans"),    QStringLiteral("Arial"),
};

bool IsMincho(const QString& family) {
    return family.contains(QStringLiteral("明朝")) ||
           family.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
           family.contains(QStringLiteral("Serif"), Qt::CaseInsensitive);
}

bool IsGothic(const QString& family) {
    return family.contains(QStringLiteral("ゴシック")) ||
           family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) ||
           family.contains(QStringLiteral("メイリオ")) ||
           family.contains(QStringLiteral("Meiryo"), Qt::CaseInsensitive);
}

QString FirstInstalled(const QStringList& candidates, const QStringList& installed) {
    for (const QString& face : candidates)
        if (installed.contains(face, Qt::CaseInsensitive)) return face;
    return {};
}

} // namespace

QStringList InstalledFontFamilies() {
    return QFontDatabase::families();
}

bool IsFontInstalled(const QString& family) {
    return !family.isEmpty() && InstalledFontFamilies().contains(family, Qt::CaseInsensitive);
}

QString ResolveFontFamily(const QString& family) {
    return ResolveFontFamilyIn(family, InstalledFontFamilies());
}

QString ResolveFontFamilyIn(const QString& family, const QStringList& installed) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
    QString face;
    if (IsMincho(family))
        face = FirstInstalled(kMinchoFaces, installed);
    else if (IsGothic(family))
        face = FirstInstalled(kGothicFaces, installed);
    return face.isEmpty() ? family : face;
}

QString DrawnFontFamily(const QString& family) {
    const QString resolved = ResolveFontFamily(family);
    if (IsFontInstalled(resolved)) return resolved;
    return QFontInfo(QFont(resolved)).family();
}

bool FontHasJapanese(const QString& family) {
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) return true;
    // The face's own file only: a QFont would fall back to another face for what it lacks.
    // The face it resolves to is asked through QFontInfo: QRawFont::familyName() reads past
    // an empty list when no face was found (as on Windows without any font file for it).
    const QFont font(family);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0) return false;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return false;
    for (const char32_t c : {U'山', U'あ', U'ア'})
        if (!raw.supportsCharacter(c)) return false;
    return true;
}

FontFamilyGroups FontFamiliesSplit(const QStringList& families,
                                   const std::function<bool(const QString&)>& hasJapanese) {
    FontFamilyGroups groups;
    for (const QString& family : families)
        (hasJapanese(family) ? groups.japanese : groups.others).push_back(family);
    return groups;
}

const FontFamilyGroups& InstalledFontFamilyGroups() {
    // The installed faces do not change while the program runs.
    static const FontFamilyGroups groups =
        FontFamiliesSplit(InstalledFontFamilies(), FontHasJapanese);
    return groups;
}

QString InterfaceFamilyIn(const QStringList& installed) {
    return FirstInstalled(kInterfaceFaces, installed);
}

QString InterfaceFamily() {
    // The installed faces do not change while the program runs.
    static const QString face = InterfaceFamilyIn(InstalledFontFamilies());
    return face;
}

QFont InterfaceFont(const QFont& base) {
    QFont font = base;
    const QString family = InterfaceFamily();
    if (!family.isEmpty()) font.setFamilies({family});
    return font;
}

QString SansSerifFamily() {
    // The installed faces do not change while the program runs.
    static const QString face = [] {
        const QString found = FirstInstalled(kSansFaces, InstalledFontFamilies());
        return found.isEmpty() ? QStringLiteral("sans-serif") : found;
    }();
    return face;
}

} // namespace plat
