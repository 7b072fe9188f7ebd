#pragma once
// The program's name as the window's title and the PDF's title show it.

#include <QString>

inline const QString kProgramCaption = QStringLiteral("インクワード 筆順");
