#include "app/PageDocument.h"

#include <algorithm>

TPageDocument::TPageDocument() {
    PenLists.push_back(std::make_unique<TPenList>());
}

void TPageDocument::PenListsSet(int32_t n) {
    // The new lists are made first: when memory runs out, the old ones stay in place.
    const int32_t count = std::max(n, 1);
    std::vector<std::unique_ptr<TPenList>> lists;
    lists.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) lists.push_back(std::make_unique<TPenList>());
    PenLists.swap(lists);
}

void TPageDocument::PenListsFree() {
    WBPenList.reset();
    PenLists.clear();
}

TPenList* TPageDocument::PageList(int32_t i) const {
    return PenLists[std::min<size_t>(static_cast<size_t>(std::max(i, 0)), PenLists.size() - 1)]
        .get();
}
