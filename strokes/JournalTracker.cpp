#include "strokes/JournalTracker.h"

#include <algorithm>
#include <cstring>

namespace {

// Elements compared at once with memcmp; only a block that differs is looked at element by
// element (to see through selection marks). 256 elements are 3 KiB.
constexpr size_t kBlockElements = 256;

TPenE Unmarked(TPenE e) {
    if (e.x == PE_DN) e.m &= static_cast<uint8_t>(~PE_SELECTED);
    return e;
}

bool SameBytes(const TPenE& a, const TPenE& b) {
    return std::memcmp(&a, &b, sizeof(TPenE)) == 0;
}

// The elements that are taken: all but a last stroke still without its pen-up, which ends
// before its header.
size_t TakenEnd(std::span<const TPenE> elements) {
    for (size_t i = elements.size(); i > 0; --i) {
        const int32_t x = elements[i - 1].x;
        if (x == PE_DN) return i - 1;
        if (x == PE_UP || x == PE_UP_ORDER) break;
    }
    return elements.size();
}

// The first index below n where held (unmarked) and now (perhaps marked) differ, else n.
size_t FirstDifference(const TPenE* held, const TPenE* now, size_t n) {
    for (size_t start = 0; start < n; start += kBlockElements) {
        const size_t count = std::min(kBlockElements, n - start);
        if (std::memcmp(held + start, now + start, count * sizeof(TPenE)) == 0) continue;
        for (size_t i = start; i < start + count; ++i)
            if (!SameBytes(held[i], now[i]) && !SameBytes(held[i], Unmarked(now[i]))) return i;
    }
    return n;
}

// Elements from..end, unmarked, up to the first of a kind no journal reader accepts (never
// made by the program; what follows it is left out rather than the whole record refused).
std::vector<TPenE> TakenRange(std::span<const TPenE> elements, size_t from, size_t end) {
    std::vector<TPenE> out;
    out.reserve(end - from);
    for (size_t i = from; i < end; ++i) {
        if (!LessonElementKnown(elements[i].x)) break;
        out.push_back(Unmarked(elements[i]));
    }
    return out;
}

size_t FirstHeaderFrom(const std::vector<TPenE>& list, size_t from) {
    for (size_t i = from; i < list.size(); ++i)
        if (list[i].x == PE_DN) return i;
    return SIZE_MAX;
}

std::span<const TPenE> ElementsOf(const TPenList* list) {
    if (list == nullptr) return {};
    return list->Elements();
}

// Text a journal reader accepts: invalid bytes become U+FFFD (texts from the program are
// UTF-8 already and pass unchanged).
std::string Utf8Of(std::string_view text) {
    const auto bytes = [](std::string_view s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    if (IsValidUtf8(bytes(text))) return std::string(text);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The shortest valid piece at i is exactly one character.
        size_t n = 1;
        while (n <= 4 && (i + n > text.size() || !IsValidUtf8(bytes(text.substr(i, n))))) ++n;
        if (n > 4) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace

std::vector<TJournalRecord> TJournalTracker::Sync(const TJournalSource& source) {
    static const std::vector<std::string> kNoWords;
    const std::vector<std::string>& words = source.words != nullptr ? *source.words : kNoWords;
    if (source.pages.size() != LessonPageCount(words.size())) return {};

    std::vector<TJournalRecord> records;
    // A long word list is compared only when its owner does not say it is unchanged.
    const bool sameWords = source.wordsRevision != 0 && source.wordsRevision == wordsRevision_
                               ? true
                               : words == words_;
    if (!synced_ || pages_.size() != source.pages.size() + 1 || !sameWords) {
        records.emplace_back(Snapshot(source, words));
        wordsRevision_ = source.wordsRevision;
        return records;
    }
    wordsRevision_ = source.wordsRevision;

    const int32_t current =
        words.empty() ? 0 : std::clamp(source.current, 0, static_cast<int32_t>(words.size() - 1));
    if (source.lessonFile != lessonFile_ || source.wordFile != wordFile_) {
        lessonFile_ = source.lessonFile;
        wordFile_ = source.wordFile;
        records.emplace_back(TJournalNames{Utf8Of(lessonFile_), Utf8Of(wordFile_)});
    }
    if (current != current_ || source.whiteShown != whiteShown_) {
        current_ = current;
        whiteShown_ = source.whiteShown;
        records.emplace_back(TJournalShown{current_, whiteShown_});
    }
    const uint32_t whiteIndex = static_cast<uint32_t>(source.pages.size());
    for (uint32_t i = 0; i < whiteIndex; ++i) PageSync(pages_[i], source.pages[i], i, records);
    PageSync(pages_.back(), source.whiteBoard, whiteIndex, records);
    return records;
}

void TJournalTracker::Reset() {
    synced_ = false;
    words_.clear();
    wordsRevision_ = 0;
    current_ = 0;
    whiteShown_ = false;
    lessonFile_.clear();
    wordFile_.clear();
    pages_.clear();
}

bool TJournalTracker::HoldsStrokes() const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [](const Page& page) { return page.firstHeader != SIZE_MAX; });
}

TJournalState TJournalTracker::Snapshot(const TJournalSource& source,
                                        const std::vector<std::string>& words) {
    words_ = words;
    current_ =
        words_.empty() ? 0 : std::clamp(source.current, 0, static_cast<int32_t>(words_.size() - 1));
    whiteShown_ = source.whiteShown;
    lessonFile_ = source.lessonFile;
    wordFile_ = source.wordFile;

    TJournalState state;
    state.lesson.words.reserve(words_.size());
    for (const std::string& word : words_) state.lesson.words.push_back(Utf8Of(word));
    state.lesson.current = current_;
    state.whiteShown = whiteShown_;
    state.lessonFile = Utf8Of(lessonFile_);
    state.wordFile = Utf8Of(wordFile_);

    pages_.assign(source.pages.size() + 1, Page{});
    for (size_t i = 0; i < pages_.size(); ++i) {
        const TPenList* list = i < source.pages.size() ? source.pages[i] : source.whiteBoard;
        const std::span<const TPenE> elements = ElementsOf(list);
        Page& page = pages_[i];
        page.held = TakenRange(elements, 0, TakenEnd(elements));
        page.firstHeader = FirstHeaderFrom(page.held, 0);
        page.seen = list;
        page.seenRevision = list != nullptr ? list->Revision() : 0;
        if (i < source.pages.size())
            state.lesson.pages.push_back(page.held);
        else
            state.lesson.whiteBoard = page.held;
    }
    synced_ = true;
    return state;
}

void TJournalTracker::PageSync(Page& page, const TPenList* list, uint32_t index,
                               std::vector<TJournalRecord>& records) {
    if (list != nullptr && list == page.seen && list->Revision() == page.seenRevision) return;
    // Only appends since the last look: what the journal holds is still the list's start,
    // and only what follows it is looked at (a pen-up on a long page compares nothing).
    const bool appendsOnly =
        list != nullptr && list == page.seen && list->RewriteRevision() <= page.seenRevision;
    page.seen = list;
    page.seenRevision = list != nullptr ? list->Revision() : 0;

    const std::span<const TPenE> elements = ElementsOf(list);
    const size_t end = TakenEnd(elements);
    const size_t kept = std::min(end, page.held.size());
    const size_t same =
        appendsOnly ? kept : FirstDifference(page.held.data(), elements.data(), kept);
    std::vector<TPenE> tail = TakenRange(elements, same, end);
    if (same == page.held.size() && tail.empty()) return;

    page.held.resize(same);
    page.held.insert(page.held.end(), tail.begin(), tail.end());
    if (page.firstHeader >= same) page.firstHeader = FirstHeaderFrom(page.held, same);
    records.emplace_back(TJournalPageTail{index, static_cast<uint32_t>(same), std::move(tail)});
}
