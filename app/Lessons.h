#pragma once
// Lessons of the main window: saving every page to a lesson file and opening one again,
// exporting every page to one PDF, and the question before the window closes with strokes
// that are in no saved lesson file.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct TLesson;
struct TPenE;
class QWidget;
class TPageDocument;
class TPenImage;
class TWordPages;

// The answers to the exit question, in the order of its buttons.
enum class TExitAnswer : uint8_t { SaveAndExit, Exit, Cancel };
// The answers to the question before a word file or lesson replaces the pages.
enum class TOpenAnswer : uint8_t { SaveAndOpen, Open, Cancel };

class TLessons {
public:
    // doc: the pages; pages: shows an opened lesson and knows the word file; surface: the
    // page pictures take its size; window: owns the dialogs and gives the whiteboard's size.
    TLessons(TPageDocument& doc, TWordPages& pages, const TPenImage& surface, QWidget& window)
        : doc_(doc), pages_(pages), surface_(surface), window_(window) {}

    // Commands: a file dialog, then Open / Save / PdfExport. LessonSaveExecute returns
    // whether the lesson was saved. Opening asks first (OpenAllowed).
    void LessonOpenExecute();
    bool LessonSaveExecute();
    void PdfExportExecute();

    // Opens a lesson file and shows its current word. Anything wrong with the file is
    // reported and leaves every page as it was. True when the lesson was opened.
    bool Open(const QString& fileName);
    // Saves every page as a lesson file (through a temporary file: a failure leaves an
    // existing file as it was); a failure is reported. True when it was written; the pages
    // are then the lesson's, from no word file.
    bool Save(const QString& fileName);
    // Writes every page to one PDF; says so with its name and page count, or reports the
    // failure. True when it was written.
    bool PdfExport(const QString& fileName);
    // The file whose name the PDF dialog proposes: the word file on show or the lesson,
    // whichever was opened (a lesson: or saved) last; empty for neither.
    QString PdfSourceFile() const;

    // Some page has strokes, and the pages differ from the lesson last saved or opened.
    bool HasUnsavedStrokes() const;
    // Whether the window may close now: asks first when there are unsaved strokes and
    // ExitConfirm is on; "save and exit" closes only when the lesson was saved.
    bool CloseAllowed();
    // Whether a word file or lesson may replace the pages now: asks first when there are
    // unsaved strokes and ExitConfirm is on; "save and open" goes on only when the lesson
    // was saved.
    bool OpenAllowed();

    // Replaces every page by the lesson's and shows its current word; fileName becomes the
    // lesson's name. saved: the pages count as saved (an opened file), else as unsaved (pages
    // brought back after a crash). Throws, changing nothing, when memory runs out.
    void PagesShow(TLesson lesson, const QString& fileName, bool saved);

    // The lesson file last saved or opened (proposed by the next save).
    QString FileName;
    // The exit question (a three-button box; tests replace it).
    std::function<TExitAnswer()> ExitAsk;
    // The question before opening (tests replace it).
    std::function<TOpenAnswer()> OpenAsk;
    // Reports a failure or a written PDF to the user.
    std::function<void(const QString&)> MessageShow;

    // Lesson files larger than this are refused before they are read.
    static constexpr qint64 kMaxLessonBytes = 512LL * 1024 * 1024;

private:
    // The stroke lists of every page, then the whiteboard's.
    std::vector<std::vector<TPenE>> ListsTake() const;

    void MessageReport(const QString& text) const {
        if (MessageShow) MessageShow(text);
    }

    TPageDocument& doc_;
    TWordPages& pages_;
    const TPenImage& surface_;
    QWidget& window_;
    std::vector<std::vector<TPenE>> saved_; // the pages as last saved or opened
};

// What is said after a PDF was written: its page count and file name.
QString PdfWrittenText(const QString& fileName, int32_t pages);

// The name of the lesson file type and its extension (without the dot).
inline const QString kLessonExt = QStringLiteral("inkwarde");
