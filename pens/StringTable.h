#pragma once
// The program's own texts that are shown in menus, captions and dialogs and are meant to
// be localised (the colour names, pen kinds and sizes). English is the source language;
// StringGet gives the text in the language of the installed translators.

#include <QString>

enum class TStringId {
    Rainbow,
    Cyan,
    Blue,
    Black,
    Magenta,
    Green,
    Red,
    Yellow,
    White,
    Pen,
    Highlighter,
    Width,
    SuperThin,
    Thin,
    Middle,
    Thick,
    SuperThick,
    SaveFailed, // picture export failed
};

// The number of entries.
inline constexpr int kStringCount = static_cast<int>(TStringId::SaveFailed) + 1;

QString StringGet(TStringId id);
// The English source text of an entry, whatever the translators say.
QString StringSource(TStringId id);
