/*
 * Saves the pages to a lesson file, opens one again, exports every page to a PDF and asks before
 * unsaved strokes are replaced or the window closes. saved_ holds the stroke lists as last saved
 * or opened, in the layout ListsTake builds: one list per page, then the whiteboard's.
 * HasUnsavedStrokes compares the current lists with it, ignoring selection marks. Save and
 * PagesShow each reset saved_ only once their work has succeeded. Every failure is reported
 * through MessageReport and leaves the pages and saved_ as they were.
 */
#include "app/Lessons.h"

#include "app/PageDocument.h"
#include "app/PagePictures.h"
#include "app/ProgramName.h"
#include "app/WordPages.h"
#include "platform/io/PdfFile.h"
#include "platform/io/WholeFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "settings/Settings.h"
#include "strokes/LessonFile.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

namespace {

const QString kLessonFilter = QStringLiteral("授業ファイル (*.inkwarde)");
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");

// The path goes on its own line with the platform's separators, so on Windows "C:/a/b.inkwarde" is
// shown as "C:\a\b.inkwarde".
QString WithFile(const QString& text, const QString& fileName) {
    return text + QStringLiteral("\n") + QDir::toNativeSeparators(fileName);
}

// Open calls this only for an error other than None, so None shares the damaged-file message only
// to keep the switch complete.
QString OpenMessage(TLessonError error) {
    switch (error) {
    case TLessonError::Empty:
        return QStringLiteral("ファイルが空です。授業ファイルではありません。");
    case TLessonError::Foreign:
        return QStringLiteral("授業ファイルではありません。");
    case TLessonError::Newer:
        return QStringLiteral("新しい版のインクワード 筆順で保存された授業です。"
                              "この版では開けません。");
    case TLessonError::Damaged:
    case TLessonError::None:
        break;
    }
    return QStringLiteral("授業ファイルが壊れているため開けませんでした。");
}

// A stroke selected or not is the same stroke: a selection, and its end at a page switch,
// leave nothing unsaved.
TPenE Unmarked(TPenE e) {
    // Only pen-down elements carry the selection bit, so every other element is returned
    // unchanged.
    if (e.x == PE_DN) e.m = static_cast<uint8_t>(e.m & ~PE_SELECTED);
    return e;
}

// A list whose bytes are all equal passes with one memcmp. Only a differing list is compared
// element by element with the selection bit cleared, so a page where one PE_DN element is now
// selected still counts as the same.
bool SameLists(const std::vector<std::vector<TPenE>>& a, const std::vector<std::vector<TPenE>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        if (a[i].empty() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(TPenE)) == 0)
            continue;
        for (size_t k = 0; k < a[i].size(); ++k) {
            const TPenE x = Unmarked(a[i][k]);
            const TPenE y = Unmarked(b[i][k]);
            if (std::memcmp(&x, &y, sizeof(TPenE)) != 0) return false;
        }
    }
    return true;
}

// The proposed name of a new file: the base name of the file the pages came from, beside
// it when that folder can be written (a word file may be one of the installed examples),
// else a time stamp.
QString ProposedName(const QString& sourceFile, const QString& ext) {
    // For "/w/kanji.txt" and "pdf" this gives "/w/kanji.pdf" when /w is writable, else just
    // "kanji.pdf". completeBaseName keeps inner dots, so "a.b.txt" becomes "a.b".
    if (!sourceFile.isEmpty()) {
        const QFileInfo info(sourceFile);
        const QString name = info.completeBaseName() + QStringLiteral(".") + ext;
        const QFileInfo folder(info.absolutePath());
        return folder.isDir() && folder.isWritable() ? info.dir().filePath(name) : name;
    }
    // With no source file, the name is a time stamp down to the second, such as
    // yyyyMMdd_HHmmss.pdf.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".") + ext;
}

} // namespace

// A missing page list becomes an empty list, so the count always equals doc_.PenLists.size() plus
// one for the whiteboard.
std::vector<std::vector<TPenE>> TLessons::ListsTake() const {
    std::vector<std::vector<TPenE>> lists;
    lists.reserve(doc_.PenLists.size() + 1);
    for (const std::unique_ptr<TPenList>& list : doc_.PenLists)
        lists.push_back(list ? list->Elements() : std::vector<TPenE>{});
    lists.push_back(doc_.WBPenList ? doc_.WBPenList->Elements() : std::vector<TPenE>{});
    return lists;
}

// When every page and the whiteboard are empty, there is nothing to lose, whatever saved_ holds.
// Erasing everything therefore never triggers a question.
bool TLessons::HasUnsavedStrokes() const {
    bool any = false;
    for (const std::unique_ptr<TPenList>& list : doc_.PenLists)
        any = any || (list && list->Count() > 0);
    any = any || (doc_.WBPenList && doc_.WBPenList->Count() > 0);
    if (!any) return false;
    try {
        return !SameLists(ListsTake(), saved_);
    } catch (const std::exception&) {
        return true; // no memory to compare: better to ask
    }
}

bool TLessons::Save(const QString& fileName) {
    const QString failed = WithFile(
        QStringLiteral("授業を保存できませんでした。前のファイルはそのまま残っています。"
                       "別のフォルダーを選んで保存し直してください。"),
        fileName);
    try {
        TLesson lesson;
        // Each word is stored as UTF-8 bytes.
        for (const QString& word : doc_.WordList)
            lesson.words.push_back(word.toUtf8().toStdString());
        // With no words, the current index is stored as 0 whatever CrSt holds.
        lesson.current = doc_.WordList.isEmpty() ? 0 : doc_.CrSt;
        std::vector<std::vector<TPenE>> lists = ListsTake();
        // The whiteboard is always the last list that ListsTake returns; it is taken off before
        // the rest become the pages.
        lesson.whiteBoard = lists.back();
        lists.pop_back();
        // The pages go with the words; a word list longer or shorter than the lists
        // (never, while the program keeps them together) is not written as a lesson.
        lesson.pages = lists;
        if (!LessonIsWellFormed(lesson)) {
            MessageReport(failed);
            return false;
        }
        const std::vector<uint8_t> bytes = LessonEncode(lesson);
        const QByteArray content(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()));
        if (!plat::FileWriteWhole(fileName, content)) {
            MessageReport(failed);
            return false;
        }
        // The whiteboard is put back so saved_ has the same layout as ListsTake, which
        // HasUnsavedStrokes compares against.
        lists.push_back(std::move(lesson.whiteBoard));
        saved_ = std::move(lists);
        FileName = fileName;
        // The pages are this lesson's now, whatever word file they started from.
        pages_.FileName.clear();
        return true;
    } catch (const std::exception&) {
        MessageReport(failed);
        return false;
    }
}

bool TLessons::Open(const QString& fileName) {
    QByteArray bytes;
    // The size limit is checked before anything is read, so an oversized file never takes memory
    // for its content.
    switch (plat::FileReadWhole(fileName, kMaxLessonBytes, bytes)) {
    case plat::FileReadStatus::Ok:
        break;
    case plat::FileReadStatus::TooLarge:
        MessageReport(
            WithFile(QStringLiteral("大きすぎるため授業ファイルとして開けません。"), fileName));
        return false;
    case plat::FileReadStatus::Unreadable:
        MessageReport(WithFile(QStringLiteral("ファイルを開けませんでした。"), fileName));
        return false;
    }
    try {
        TLesson lesson;
        const TLessonError error =
            LessonDecode({reinterpret_cast<const uint8_t*>(bytes.constData()),
                          static_cast<size_t>(bytes.size())},
                         lesson);
        if (error != TLessonError::None) {
            MessageReport(WithFile(OpenMessage(error), fileName));
            return false;
        }
        // saved is true, so saved_ equals the opened pages and the lesson counts as unsaved only
        // after a stroke changes.
        PagesShow(std::move(lesson), fileName, true);
        return true;
    } catch (const std::exception&) {
        MessageReport(
            WithFile(QStringLiteral("メモリが足りないため授業を開けませんでした。"), fileName));
        return false;
    }
}

// With saved false, saved_ becomes empty; any later comparison then fails on the list count, so
// the pages stay unsaved until a save.
void TLessons::PagesShow(TLesson lesson, const QString& fileName, bool saved) {
    // Everything is built before anything is replaced.
    QStringList words;
    for (const std::string& word : lesson.words) words.push_back(QString::fromStdString(word));
    std::vector<std::vector<TPenE>> lists;
    if (saved) {
        // The copy must be taken before the loop below moves each page out of lesson.
        lists = lesson.pages;
        lists.push_back(lesson.whiteBoard);
    }
    std::vector<std::unique_ptr<TPenList>> pages;
    for (std::vector<TPenE>& page : lesson.pages) {
        pages.push_back(std::make_unique<TPenList>());
        pages.back()->Assign(std::move(page));
    }
    auto board = std::make_unique<TPenList>();
    board->Assign(std::move(lesson.whiteBoard));

    // From here on nothing can fail.
    doc_.PenLists.swap(pages);
    doc_.WBPenList.swap(board);
    saved_.swap(lists);
    FileName = fileName;
    pages_.LessonShow(words, lesson.current);
}

bool TLessons::PdfExport(const QString& fileName) {
    const QString failed = WithFile(QStringLiteral("PDFに書き出せませんでした。"), fileName);
    try {
        plat::PdfPages pdf(kProgramCaption);
        int32_t pages = 0;
        // pages counts every page handed to the PDF, and the message after a successful save
        // reports that count.
        const bool rendered = PagePicturesRender(doc_, PageLookOf(surface_, window_),
                                                 [&pdf, &pages](const plat::Bitmap& page) {
                                                     ++pages;
                                                     return pdf.AddPage(page);
                                                 });
        // A failed render and a failed save give the same report, and no success message is shown.
        if (!rendered || !pdf.Save(fileName)) {
            MessageReport(failed);
            return false;
        }
        MessageReport(PdfWrittenText(fileName, pages));
        return true;
    } catch (const std::exception&) {
        MessageReport(failed);
        return false;
    }
}

QString TLessons::PdfSourceFile() const {
    // Opening or saving a lesson forgets the word file, so a word file still known came later.
    const QString wordFile = pages_.FileName;
    return wordFile.isEmpty() ? FileName : wordFile;
}

QString PdfWrittenText(const QString& fileName, int32_t pages) {
    return QStringLiteral("PDFに書き出しました（%1ページ）: %2")
        .arg(QString::number(pages), QFileInfo(fileName).fileName());
}

bool TLessons::CloseAllowed() {
    if (!ExitConfirm || !HasUnsavedStrokes()) return true;
    // Cancel is the fallback, and button index 2 is passed, which is the cancel button's position.
    // Clamping keeps any returned index within the enum's three values, whose order matches the
    // buttons.
    TExitAnswer answer = TExitAnswer::Cancel;
    if (ExitAsk) {
        answer = ExitAsk();
    } else {
        const int chosen = plat::QuestionAsk(
            &window_, QStringLiteral("保存していない筆跡があります。"),
            {QStringLiteral("保存して終了"), QStringLiteral("終了"), QStringLiteral("キャンセル")},
            2);
        answer = static_cast<TExitAnswer>(std::clamp(chosen, 0, 2));
    }
    switch (answer) {
    case TExitAnswer::SaveAndExit:
        // The window closes only if the lesson was really saved. Dismissing the save dialog, or a
        // failed write, keeps it open.
        return LessonSaveExecute();
    case TExitAnswer::Exit:
        return true;
    case TExitAnswer::Cancel:
        break;
    }
    return false;
}

// Same flow as CloseAllowed; a word file or lesson replaces the pages only after this returns
// true.
bool TLessons::OpenAllowed() {
    if (!ExitConfirm || !HasUnsavedStrokes()) return true;
    TOpenAnswer answer = TOpenAnswer::Cancel;
    if (OpenAsk) {
        answer = OpenAsk();
    } else {
        const int chosen = plat::QuestionAsk(
            &window_, QStringLiteral("保存していない筆跡があります。"),
            {QStringLiteral("保存して開く"), QStringLiteral("開く"), QStringLiteral("キャンセル")},
            2);
        answer = static_cast<TOpenAnswer>(std::clamp(chosen, 0, 2));
    }
    switch (answer) {
    case TOpenAnswer::SaveAndOpen:
        return LessonSaveExecute();
    case TOpenAnswer::Open:
        return true;
    case TOpenAnswer::Cancel:
        break;
    }
    return false;
}

void TLessons::LessonOpenExecute() {
    if (!OpenAllowed()) return;
    plat::FileDialogRequest request;
    request.owner = &window_;
    request.isOpen = true;
    request.nameFilters = {kLessonFilter, QStringLiteral("すべてのファイル (*)")};
    request.defaultExt = kLessonExt;
    request.fileMustExist = true;
    request.title = QStringLiteral("授業を開く");
    // The dialog starts in the folder of the last lesson saved or opened, when there is one.
    if (!FileName.isEmpty()) request.initialDir = QFileInfo(FileName).absolutePath();
    // Open reports its own failures, so its result is not needed here.
    if (const std::optional<QString> file = plat::FileDialogRun(request)) Open(*file);
}

bool TLessons::LessonSaveExecute() {
    plat::FileDialogRequest request;
    request.owner = &window_;
    request.isOpen = false;
    request.nameFilters = {kLessonFilter};
    request.defaultExt = kLessonExt;
    request.overwritePrompt = true;
    request.title = QStringLiteral("授業を保存");
    // A new lesson is proposed under a time stamp name, because no source file is passed.
    request.fileName = FileName.isEmpty() ? ProposedName({}, kLessonExt) : FileName;
    const std::optional<QString> file = plat::FileDialogRun(request);
    // False both when the dialog is dismissed and when the write fails; callers asking before
    // closing or opening rely on this.
    return file && Save(*file);
}

void TLessons::PdfExportExecute() {
    plat::FileDialogRequest request;
    request.owner = &window_;
    request.isOpen = false;
    request.nameFilters = {kPdfFilter};
    request.defaultExt = QStringLiteral("pdf");
    request.overwritePrompt = true;
    request.title = QStringLiteral("PDFに書き出す");
    // The proposed PDF name comes from the word file or the lesson, whichever was opened or saved
    // last.
    request.fileName = ProposedName(PdfSourceFile(), QStringLiteral("pdf"));
    if (const std::optional<QString> file = plat::FileDialogRun(request)) PdfExport(*file);
}
