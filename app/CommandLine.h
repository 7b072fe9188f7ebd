#pragma once
// The program's one command-line argument: a word-list file or a lesson file.

#include <QString>
#include <QStringList>

// True when path names an existing file (not a folder) whose extension, upper-cased,
// is ".TXT".
bool IsWordFileArgument(const QString& path);

// The word file named by the arguments after the program name: the first argument when it
// passes IsWordFileArgument, otherwise an empty string. Further arguments are ignored.
QString WordFileFromArguments(const QStringList& arguments);

// True when path names an existing file (not a folder) with the lesson extension
// ".inkwarde", in any case.
bool IsLessonFileArgument(const QString& path);

// The lesson file named by the first argument after the program name, when it passes
// IsLessonFileArgument; otherwise an empty string.
QString LessonFileFromArguments(const QStringList& arguments);
