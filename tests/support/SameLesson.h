#pragma once
// Whether two lessons hold the same words, current page and stroke lists, element for
// element and byte for byte.

#include "strokes/LessonFile.h"

#include <cstring>
#include <vector>

inline bool SameElements(const std::vector<TPenE>& a, const std::vector<TPenE>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TPenE)) == 0);
}

inline bool SameLesson(const TLesson& a, const TLesson& b) {
    if (a.words != b.words || a.current != b.current || a.pages.size() != b.pages.size())
        return false;
    for (size_t i = 0; i < a.pages.size(); ++i)
        if (!SameElements(a.pages[i], b.pages[i])) return false;
    return SameElements(a.whiteBoard, b.whiteBoard);
}
