#pragma once
// The stroke lists of every word page, then the whiteboard's, as a page document holds
// them, and their comparison byte for byte.

#include "SameLesson.h" // beside this file
#include "app/PageDocument.h"
#include "strokes/PenList.h"

#include <vector>

inline std::vector<std::vector<TPenE>> PageLists(const TPageDocument& doc) {
    std::vector<std::vector<TPenE>> lists;
    for (const auto& list : doc.PenLists) lists.push_back(list->Elements());
    lists.push_back(doc.WBPenList ? doc.WBPenList->Elements() : std::vector<TPenE>{});
    return lists;
}

inline bool SameLists(const std::vector<std::vector<TPenE>>& a,
                      const std::vector<std::vector<TPenE>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameElements(a[i], b[i])) return false;
    return true;
}
