/*
 * Maps each TStringId to an English source text held in one array in enum order. StringGet passes
 * that text through Qt's translators under the "StringTable" context at call time, so it follows
 * whatever translators are installed when it is called; StringSource returns it untranslated.
 * QT_TRANSLATE_NOOP only marks the literals for extraction.
 */
#include "pens/StringTable.h"

#include <QCoreApplication>
#include <array>

namespace {

// In the order of TStringId. The English source texts; the translation for the user's
// language comes through Qt's translators (context "StringTable").
constexpr std::array<const char*, 18> kStrings = {
    QT_TRANSLATE_NOOP("StringTable", "Rainbow"),
    QT_TRANSLATE_NOOP("StringTable", "Cyan"),
    QT_TRANSLATE_NOOP("StringTable", "Blue"),
    QT_TRANSLATE_NOOP("StringTable", "Black"),
    QT_TRANSLATE_NOOP("StringTable", "Magenta"),
    QT_TRANSLATE_NOOP("StringTable", "Green"),
    QT_TRANSLATE_NOOP("StringTable", "Red"),
    QT_TRANSLATE_NOOP("StringTable", "Yellow"),
    QT_TRANSLATE_NOOP("StringTable", "White"),
    QT_TRANSLATE_NOOP("StringTable", "Pen"),
    QT_TRANSLATE_NOOP("StringTable", "Highlighter"),
    QT_TRANSLATE_NOOP("StringTable", "Width"),
    QT_TRANSLATE_NOOP("StringTable", "Super-Thin"),
    QT_TRANSLATE_NOOP("StringTable", "Thin"),
    QT_TRANSLATE_NOOP("StringTable", "Middle"),
    QT_TRANSLATE_NOOP("StringTable", "Thick"),
    QT_TRANSLATE_NOOP("StringTable", "Super-Thick"),
    // Failure of the picture export.
    QT_TRANSLATE_NOOP("StringTable", "Can't Save Image. Capacity is insufficient."),
};
// Adding an id without a text, or a text without an id, stops the build; the order still has to
// match by hand.
static_assert(kStrings.size() == static_cast<size_t>(TStringId::SaveFailed) + 1);

} // namespace

QString StringGet(TStringId id) {
    const auto i = static_cast<size_t>(id);
    // An id outside the table, such as a cast integer, yields an empty string instead of reading
    // past the array.
    return i < kStrings.size() ? QCoreApplication::translate("StringTable", kStrings[i])
                               : QString();
}

QString StringSource(TStringId id) {
    const auto i = static_cast<size_t>(id);
    return i < kStrings.size() ? QString::fromUtf8(kStrings[i]) : QString();
}
