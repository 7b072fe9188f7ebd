#pragma once
// Whether two recovery-journal states hold the same lesson (element for element, byte for
// byte), the same whiteboard flag and the same names.

#include "SameLesson.h" // beside this file
#include "strokes/RecoveryJournal.h"

inline bool SameJournalState(const TJournalState& a, const TJournalState& b) {
    return SameLesson(a.lesson, b.lesson) && a.whiteShown == b.whiteShown &&
           a.lessonFile == b.lessonFile && a.wordFile == b.wordFile;
}
