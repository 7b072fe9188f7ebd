#pragma once
// The word pages of the main window: the word list of the open file, the grey template of
// the current word, stepping through the words, the whiteboard page, and which stroke
// list the surface draws into. Each page keeps its own strokes; every page switch replays
// that page's list and restarts the undo history from it.

#include "platform/ui/Input.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace plat {
class Bitmap;
}
class QWidget;
struct TCharTable;
class TPageDocument;
class TPenImage;
class TPenList;

// How much of its word a template page shows: chars of total characters.
struct TTemplateShown {
    int32_t chars = 0;
    int32_t total = 0;
    bool Cut() const { return chars < total; }
};

class TWordPages {
public:
    // doc: the pages; surface: where the page on show is drawn; window: the window the
    // whiteboard fills, kept from input while a page is rebuilt.
    TWordPages(TPageDocument& doc, TPenImage& surface, QWidget& window)
        : doc_(doc), surface_(surface), window_(window) {}

    // Loads a word file and shows its first word; a missing, unreadable, empty, binary or
    // enormous file is reported (MessageShow) and leaves the pages, their words and
    // strokes as they are. A UTF-8 file with a few damaged places is opened with each
    // place shown as U+FFFD, and that is reported too.
    void WordListLoad(const QString& fileName);
    // Renders the template page of word (blank for none or an empty word) and makes it the
    // surface's background.
    void WordDisp(const std::optional<QString>& word);
    // Renders the template page of word into the document's PICT (with the model strokes
    // when they are on) and sets its character columns; touches nothing else.
    void TemplateRender(const std::optional<QString>& word);
    // Renders the template of the word on show again and puts it under the ink, keeping
    // the strokes, the marks and the undo history (the model strokes switched on or off).
    void TemplateRefresh();
    void ToPICT();
    // Shows an opened lesson: its words, then the page of word current (the stroke lists
    // are already in place). The words come from no word file.
    void LessonShow(const QStringList& words, int32_t current);
    void ToWhiteBoard();
    void PageErase();
    // The surface's pen-down handler: numbers a stroke of the stroke-order pen within the
    // character under the pen.
    void MSDown(plat::MouseButton button, plat::ShiftState shift, int32_t x, int32_t y);
    // The strokes of the page on show changed other than by writing (undo, redo, strokes
    // moved): the character counts follow them, and PageShown is told.
    void PageStrokesChanged();
    // The index of the word whose page is on show (CrSt); none on the whiteboard or on a
    // blank page.
    std::optional<int32_t> WordOnShow() const;
    // How much of its word the page on show draws (nothing of nothing on the whiteboard and
    // on a blank page).
    TTemplateShown TemplateShown() const { return wordOnShow_ ? templateShown_ : TTemplateShown{}; }

    // Commands.
    void ActImgFExecute();
    void ActImgBExecute();
    void ActWBrdExecute();
    void ActFileOpenExecute();
    void ActFileCloseExecute();

    // Leaving the stroke-order pen for the whiteboard: the main window selects the current
    // pen and repaints its colour pictures.
    std::function<void()> StrokeOrderPenLeave;
    // After a page has been loaded, shown again or erased (the stroke-order check updates
    // its status and its highlighted model strokes).
    std::function<void()> PageShown;
    // Draws the model strokes into the freshly rendered template page.
    std::function<void(plat::Bitmap& pict)> TemplateDecorate;
    // The word file the words came from; empty for a lesson's words (opened or saved) or none.
    QString FileName;
    // The open dialog: the chosen file, or nothing when cancelled.
    std::function<std::optional<QString>()> WordFileChoose;
    // Tells the teacher why a word file was not opened, or that parts of it were unreadable.
    std::function<void(const QString&)> MessageShow;

    // Word files larger than this are not word lists; they are refused like unreadable
    // files instead of being split into millions of pages.
    static constexpr int64_t kMaxWordFileBytes = 32 * 1024 * 1024;
    // Nor are files of more words than this (lines, however short): each word is a page
    // with its own stroke list, and no lesson steps through more.
    static constexpr int64_t kMaxWords = 100000;

private:
    // Shows word CrSt's page with its strokes (the rest of next and previous).
    void CurrentWordShow();
    void SurfaceListSet(TPenList* list);

    // With OrderNumberContinue, each character's count becomes the number of its
    // stroke-order strokes on the word page on show.
    void CharCountsFollow();
    void PageShownNotify() {
        CharCountsFollow();
        if (PageShown) PageShown();
    }

    TPageDocument& doc_;
    TPenImage& surface_;
    QWidget& window_;
    std::optional<QString> shownWord_; // the word of the template on show
    bool wordOnShow_ = false;          // a word's page is on show (not a blank one)
    TTemplateShown templateShown_;     // how much of shownWord_ the template draws
};

// Renders the template page of word (blank for none or an empty word) into pict at w x h;
// with columns the character columns of the stroke-order pen are set from it too (its row
// is left as it was when no text is drawn). A word too long for the page shows only its
// beginning (TemplateCharsShown); shown, when given, says how much. Says whether any text
// was drawn.
bool TemplateRender(plat::Bitmap& pict, int32_t w, int32_t h, const std::optional<QString>& word,
                    TCharTable* columns, TTemplateShown* shown = nullptr);

// How many characters of a word the template of a w x h page shows. The word fills the page
// at one size; characters smaller than a twelfth of the page's shorter side cannot be
// written over, so a word that would be drawn smaller shows only its beginning: as many
// characters as fit across the page at that size, at least one. ends: the advance of the
// word's first 1, 2, ... characters (one per character) in a font whose row is rowHeight
// pixels high.
int32_t TemplateCharsShown(std::span<const int32_t> ends, int32_t rowHeight, int32_t w, int32_t h);

// The note for a word cut short (empty when shown holds the whole word).
QString TemplateCutNote(const TTemplateShown& shown);

struct TWordFileRead;
// What the teacher is told about a word file read: why it was not opened, or how many
// damaged places it had; empty for a file read whole. Ends with the file's name.
QString WordFileReport(const TWordFileRead& read, const QString& fileName, int64_t maxWords);

// The undo history of a page that has just been shown: an empty state before its strokes
// (when it has any) and the page itself.
void UndoSeed(const TPenList& list);
