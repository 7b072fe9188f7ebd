// Lessons: every page saved and opened again looks exactly as before; damaged, foreign and
// later files are refused with a message and change nothing; a failed save keeps the old
// file; the exit question; the PDF of every page.

#include "AppFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/Lessons.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/PaintBox.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/LessonFile.h"
#include "strokes/PenList.h"
#include "strokes/Undo.h"
#include "support/PageLists.h"
#include "support/PdfPages.h"
#include "surface/PenImage.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using plat::MouseButton;

// What one page shows: the composite picture, and the selection box's picture when shown.
struct PageShot {
    std::vector<uint8_t> composite;
    std::vector<uint8_t> selection;
    bool operator==(const PageShot&) const = default;
};

std::vector<uint8_t> Pixels(const plat::Bitmap& b) {
    std::vector<uint8_t> out(static_cast<size_t>(b.Stride()) * static_cast<size_t>(b.Height()));
    if (!out.empty()) std::memcpy(out.data(), b.ScanLine(0), out.size());
    return out;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// alike here.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT returns only from this helper on failure, and the caller carries on. Truncate makes
// shorter content replace a longer old file completely.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Each test gets a main window started as at program start, with the file dialogs, the message box
// and the exit question routed to fields that the test sets and reads.
class LessonsTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        Start();
        // Every file dialog comes here: the request is kept in lastRequest so tests can check the
        // proposed name and extension, and dialogAnswer is returned, where nullopt acts as a
        // cancelled dialog.
        plat::SetFileDialogRunner([this](const plat::FileDialogRequest& request) {
            lastRequest = request;
            return dialogAnswer;
        });
    }
    void TearDown() override {
        // The runner is cleared before the window and fixture go, since its lambda captures this
        // fixture.
        plat::SetFileDialogRunner({});
        frm.reset();
        AppStateTest::TearDown();
    }

    // A fresh window, as at program start, optionally with command-line arguments.
    void Start(const QStringList& arguments = {}) {
        // The old window is destroyed before the new one is built, so at most one window exists at
        // a time.
        frm.reset();
        frm = std::make_unique<TMainFrm>(arguments);
        frm->resize(360, 260);
        // Messages are collected rather than shown, so tests can count them and match their text.
        frm->MessageShow = [this](const QString& text) { messages << text; };
        // The exit question counts each time it is asked and gives the answer the case set in
        // exitAnswer.
        frm->Lessons->ExitAsk = [this] {
            ++questions;
            return exitAnswer;
        };
        // Runs the first-show step at once instead of waiting for the timer, so the first page
        // exists when Start returns.
        frm->Timer1Timer();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Rewrites words.txt in the temporary folder each time, then loads it as the word list.
    void LoadWords(const QByteArray& words) {
        WriteAll(Path("words.txt"), words);
        frm->WordPages->WordListLoad(Path("words.txt"));
    }

    TPenImage& Surface() { return *frm->PenImage; }

    // Presses at the first point, moves through the middle ones and releases at the last. While
    // pressed, the shift state carries the button bit, for example ssCtrl | ssRight for a right
    // drag with Ctrl. The release gets only the modifiers. The list must not be empty.
    void Drag(std::initializer_list<plat::Point> points, MouseButton button = MouseButton::Left,
              plat::ShiftState shift = 0) {
        const plat::ShiftState held =
            shift | (button == MouseButton::Left ? plat::ssLeft : plat::ssRight);
        auto it = points.begin();
        Surface().MouseDown(button, held, it->x, it->y);
        for (++it; it != points.end(); ++it) Surface().MouseMove(held, it->x, it->y);
        // With a single point, the press and release fall on the same spot with no move between
        // them.
        const plat::Point last = *(points.end() - 1);
        Surface().MouseUp(button, shift, last.x, last.y);
    }
    // Sets both the global current pen and the surface's pen, then switches to pen mode, so the
    // next Drag draws even after a lasso.
    void UsePen(const TPenType& pen) {
        CrPen = pen;
        Surface().DPenSet(pen);
        Surface().SetMMode(kModePen, true);
    }

    // Strokes of every kind over two words and the whiteboard; the second word is on show
    // with a selection shown.
    void DrawEveryKind() {
        // Two words, 山川 and 海, so pages 0 and 1 plus the whiteboard.
        LoadWords("山川\n海\n");
        // Word 0: freehand, rainbow, the stroke-order pen, the eraser, shapes.
        UsePen({0x0000FF, 8, PEN_KIND_PEN});
        Drag({{20, 30}, {60, 50}, {90, 40}, {120, 90}});
        UsePen({RAINBOW, 16, PEN_KIND_HIGHLIGHTER});
        Drag({{30, 120}, {80, 110}, {140, 140}, {200, 100}});
        // The drags that follow use the stroke-order pen, and each one counts as a stroke of the
        // character under it.
        frm->Commands->ActFude->Execute();
        Drag({{60, 60}, {70, 120}});
        Drag({{80, 60}, {90, 120}});
        Drag({{250, 60}, {260, 150}});                     // the second character
        Drag({{50, 100}, {150, 100}}, MouseButton::Right); // erases through the ink
        UsePen({0x00AA00, 4, PEN_KIND_PEN});
        Drag({{200, 30}, {300, 60}}, MouseButton::Left, plat::ssCtrl);                 // line
        Drag({{250, 150}, {280, 170}}, MouseButton::Left, plat::ssCtrl | plat::ssAlt); // circle
        Drag({{40, 150}, {120, 190}}, MouseButton::Left, plat::ssAlt | plat::ssShift); // ellipse
        // Word 1: ink.
        frm->WordPages->ActImgFExecute();
        UsePen({0x000000, 2, PEN_KIND_PEN});
        Drag({{40, 40}, {80, 80}, {120, 40}});
        Drag({{200, 150}, {260, 170}});
        // The whiteboard.
        frm->WordPages->ActWBrdExecute();
        UsePen({0xFF00FF, 4, PEN_KIND_PEN});
        Drag({{100, 100}, {150, 120}, {200, 80}});
        frm->WordPages->ActWBrdExecute();
        // The second whiteboard command turns the whiteboard off again, so word 1 is back on show.
        ASSERT_FALSE(frm->isWhite);
        // Back on word 1, a lasso around part of its ink (a page switch would end it).
        Surface().SetMMode(kModeLasso, true);
        // The lasso polygon ends one pixel from where it started, which closes it around the top
        // part of word 1's ink.
        Drag({{20, 20}, {140, 20}, {140, 100}, {20, 100}, {20, 21}});
        ASSERT_TRUE(frm->Doc.PenLists[1]->Selected);

        // Every kind is really there: the stroke-order pen's counter and numbered pen-ups,
        // a rainbow stroke, an eraser stroke, the selection bit.
        const auto has = [](const TPenList& list, const std::function<bool(const TPenE&)>& is) {
            return std::any_of(list.Elements().begin(), list.Elements().end(), is);
        };
        const TPenList& first = *frm->Doc.PenLists[0];
        EXPECT_TRUE(has(first, [](const TPenE& e) { return e.x == PE_RCOUNT; }));
        EXPECT_TRUE(has(first, [](const TPenE& e) { return e.x == PE_UP_ORDER; }));
        EXPECT_TRUE(has(first, [](const TPenE& e) { return e.x == PE_DN && e.c == RAINBOW; }));
        // The stroke-order pen's strokes are recorded in FUDE_COLOR.
        EXPECT_TRUE(has(first, [](const TPenE& e) { return e.x == PE_DN && e.c == FUDE_COLOR; }));
        EXPECT_TRUE(has(first, [](const TPenE& e) {
            return e.x == PE_DN && (e.m & PE_MODE_MASK) == kModeEraser;
        }));
        // Both a selected and an unselected pen-down on word 1, so the lasso caught only part of
        // the ink.
        EXPECT_TRUE(has(*frm->Doc.PenLists[1],
                        [](const TPenE& e) { return e.x == PE_DN && (e.m & PE_SELECTED) != 0; }));
        EXPECT_TRUE(has(*frm->Doc.PenLists[1],
                        [](const TPenE& e) { return e.x == PE_DN && (e.m & PE_SELECTED) == 0; }));
        EXPECT_GT(frm->Doc.WBPenList->Count(), 0);
    }

    // The selection picture is taken only while the region box is visible and has a bitmap;
    // otherwise it stays empty.
    PageShot Shot() {
        PageShot shot{Pixels(Surface().Composite()), {}};
        if (Surface().RgnPBox->Visible() && Surface().RgnBitmap)
            shot.selection = Pixels(*Surface().RgnBitmap);
        return shot;
    }
    // Every page as a page switch shows it; the current word is shown again afterwards.
    std::vector<PageShot> Shots() {
        // At least one word page is visited even with an empty word list, then the whiteboard
        // last. Two words give 2 + 1 = 3 shots.
        const int32_t current = frm->CrSt;
        std::vector<PageShot> shots;
        for (int32_t i = 0; i < std::max<int32_t>(frm->WordList.size(), 1); ++i) {
            frm->CrSt = i;
            // ToPICT shows page CrSt; as the test says, the first switch ends any selection.
            frm->WordPages->ToPICT();
            shots.push_back(Shot());
        }
        frm->WordPages->ToWhiteBoard();
        shots.push_back(Shot());
        // Restores the word that was on show, so later checks see the same current page.
        frm->CrSt = current;
        frm->WordPages->ToPICT();
        return shots;
    }
    // A snapshot of every page's elements, for comparison with SameLists.
    std::vector<std::vector<TPenE>> Lists() const { return PageLists(frm->Doc); }

    QTemporaryDir dir;
    std::unique_ptr<TMainFrm> frm;
    QStringList messages;
    // Starts as nullopt, so a dialog is treated as cancelled unless the test sets an answer.
    std::optional<QString> dialogAnswer;
    plat::FileDialogRequest lastRequest;
    // Cancel by default, so an unexpected exit question keeps the window open.
    TExitAnswer exitAnswer = TExitAnswer::Cancel;
    int questions = 0;
};

TEST_F(LessonsTest, AnOpenedLessonLooksExactlyAsItWasSaved) {
    DrawEveryKind();
    const PageShot shown = Shot();
    // The shot taken before saving includes the lasso's selection picture.
    EXPECT_FALSE(shown.selection.empty()); // the selection is part of what is compared
    const auto lists = Lists();
    const QStringList words = frm->WordList;
    const int32_t current = frm->CrSt;
    ASSERT_TRUE(frm->Lessons->Save(Path("lesson.inkwarde")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // Every page; the first page switch ends the selection.
    const std::vector<PageShot> before = Shots();
    // Two word pages plus the whiteboard.
    ASSERT_EQ(before.size(), 3u);
    // The two word pages differ, so mixing pages up on open would show as a mismatch.
    EXPECT_NE(before[0], before[1]);

    // A new start, opening the lesson: the page on show with its selection.
    Start();
    ASSERT_TRUE(frm->Lessons->Open(Path("lesson.inkwarde")));
    EXPECT_EQ(frm->WordList, words);
    EXPECT_EQ(frm->CrSt, current);
    EXPECT_FALSE(frm->isWhite);
    EXPECT_TRUE(SameLists(Lists(), lists));
    // The first shot after opening equals the one before saving, selection picture included, so
    // the selection comes back with the lesson.
    EXPECT_TRUE(Shot() == shown);
    // The surface draws into the current word's own stroke list, not into a copy.
    EXPECT_EQ(Surface().PenList, frm->Doc.PenLists[static_cast<size_t>(current)].get());
    // Word 1 (海) has no stroke-order strokes, so every character column on show counts from zero.
    for (const TCharColumn& column : frm->Doc.CharTable.Columns) EXPECT_EQ(column.StrokeCount, 0);
    const std::vector<PageShot> after = Shots();
    ASSERT_EQ(after.size(), before.size());
    // Compared page by page, so a failure names the page.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i] == before[i]) << "page " << i;
    // A lesson just opened has nothing unsaved.
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LessonsTest, ALessonOnTheCommandLineOpensAtTheFirstShow) {
    DrawEveryKind();
    // From word 1 of two, the next-word command comes back to word 0.
    frm->WordPages->ActImgFExecute(); // current word 0 again (two words)
    const auto lists = Lists();
    // An upper-case extension, which must still open from the command line.
    ASSERT_TRUE(frm->Lessons->Save(Path("class.INKWARDE")));
    // The path as a program argument; Start's first-show step opens it.
    Start({Path("class.INKWARDE")});
    EXPECT_EQ(frm->WordList, (QStringList{"山川", "海"}));
    EXPECT_EQ(frm->CrSt, 0);
    EXPECT_TRUE(SameLists(Lists(), lists));
    EXPECT_EQ(frm->Lessons->FileName, Path("class.INKWARDE"));
    // Each character counts on from the stroke-order strokes of the page: two of 山, one
    // of 川 (the right-button press erased and numbered nothing).
    ASSERT_EQ(frm->Doc.CharTable.Columns.size(), 2u);
    // DrawEveryKind drew two stroke-order strokes over the first character (x 60 to 90) and one
    // over the second (x 250).
    EXPECT_EQ(frm->Doc.CharTable.Columns[0].StrokeCount, 2);
    EXPECT_EQ(frm->Doc.CharTable.Columns[1].StrokeCount, 1);
}

TEST_F(LessonsTest, ADamagedLessonOnTheCommandLineIsReportedAndTheBlankPageStays) {
    // A file of only a few bytes, opened at start, must be refused as damaged.
    WriteAll(Path("bad.inkwarde"), QByteArray("INKWLSN\x1a\x01\x00"));
    Start({Path("bad.inkwarde")});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("壊れている")));
    EXPECT_TRUE(frm->WordList.isEmpty());
    // The blank single page from start stays, with no strokes.
    EXPECT_EQ(frm->Doc.PenLists.size(), 1u);
    EXPECT_EQ(frm->Doc.PenLists[0]->Count(), 0);
    EXPECT_TRUE(frm->Lessons->FileName.isEmpty());
}

TEST_F(LessonsTest, BadFilesAreRefusedWithAMessageAndChangeNothing) {
    DrawEveryKind();
    ASSERT_TRUE(frm->Lessons->Save(Path("good.inkwarde")));
    const QByteArray good = ReadAll(Path("good.inkwarde"));
    QByteArray newer = good;
    // The last four bytes hold a CRC-32 of everything before them, least significant byte first.
    // Writing it again means only the version can make the file fail. For example, 0x11223344 is
    // stored as 44 33 22 11.
    newer[8] = 2; // the version, checksum made right again
    {
        std::vector<uint8_t> bytes(newer.begin(), newer.end());
        const uint32_t crc = Crc32(std::span(bytes).first(bytes.size() - 4));
        for (int i = 0; i < 4; ++i) newer[newer.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    }
    QByteArray flipped = good;
    // One bit flipped mid-file while the stored checksum stays, so the file must read as damaged.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    // A directory with the lesson extension must fail to open, as a missing file does.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.inkwarde"));

    struct Case {
        const char* name;
        std::optional<QByteArray> content; // nothing: the path is used as it is
        const char* message;
    };
    const Case cases[] = {
        {"empty.inkwarde", QByteArray(), "ファイルが空です"},
        {"words.inkwarde", QByteArray("山川\n海\n"), "授業ファイルではありません"},
        {"cut.inkwarde", good.left(good.size() - 1), "壊れている"},
        {"half.inkwarde", good.left(good.size() / 2), "壊れている"},
        {"flipped.inkwarde", flipped, "壊れている"},
        {"newer.inkwarde", newer, "新しい版"},
        {"missing.inkwarde", std::nullopt, "開けませんでした"},
        {"folder.inkwarde", std::nullopt, "開けませんでした"},
    };
    // Another page on show, so that "nothing changed" covers the page as well.
    frm->WordPages->ActImgFExecute();
    // Taken on the page now on show, before the unsaved stroke, to prove that stroke made a
    // difference.
    const auto lists = Lists();
    const std::vector<uint8_t> shown = Pixels(Surface().Composite());
    const QStringList words = frm->WordList;
    const int32_t current = frm->CrSt;
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Drag({{10, 10}, {30, 30}}); // unsaved
    const auto drawn = Lists();
    const std::vector<uint8_t> drawnShown = Pixels(Surface().Composite());
    // The undo stack's top before the failed opens, which must not move.
    const int32_t undoTop = UdoTopGet();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without content write nothing, so the missing file stays missing and the folder
        // stays a folder.
        if (c.content) WriteAll(Path(c.name), *c.content);
        messages.clear();
        EXPECT_FALSE(frm->Lessons->Open(Path(c.name)));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message)))
            << messages[0].toStdString();
        // Each message names the file that was refused.
        EXPECT_TRUE(messages[0].contains(c.name));
        EXPECT_TRUE(SameLists(Lists(), drawn));
        EXPECT_EQ(frm->WordList, words);
        EXPECT_EQ(frm->CrSt, current);
        EXPECT_EQ(Pixels(Surface().Composite()), drawnShown);
        EXPECT_EQ(UdoTopGet(), undoTop);
        // The lesson's file name stays the one saved earlier, not the refused one.
        EXPECT_EQ(frm->Lessons->FileName, Path("good.inkwarde"));
        EXPECT_TRUE(frm->Lessons->HasUnsavedStrokes());
    }
    // The unsaved stroke did change the lists and the picture, so the unchanged checks in the loop
    // prove something.
    EXPECT_FALSE(SameLists(lists, drawn));
    EXPECT_NE(shown, drawnShown);
}

TEST_F(LessonsTest, AFailedSaveKeepsTheOldFileAndTheStrokesCountAsUnsaved) {
    // Skipped where the test cannot set a file size limit.
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    LoadWords("山\n");
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Drag({{10, 10}, {30, 30}});
    ASSERT_TRUE(frm->Lessons->Save(Path("lesson.inkwarde")));
    const QByteArray old = ReadAll(Path("lesson.inkwarde"));
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());

    // Many more strokes, so that the new file is larger than the disk allows.
    for (int i = 0; i < 40; ++i) Drag({{10, 10 + i}, {100, 20 + i}, {200, 10 + i}, {300, 30 + i}});
    ASSERT_TRUE(frm->Lessons->HasUnsavedStrokes());
    {
        // The limit sits just 100 bytes above the first saved file, which the 40 long strokes
        // outgrow. The block ends the limit object's life before the checks that follow.
        FileSizeLimit full(static_cast<rlim_t>(old.size()) + 100);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(frm->Lessons->Save(Path("lesson.inkwarde")));
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("授業を保存できませんでした")));
    // The old file is byte for byte as before the failed save.
    EXPECT_EQ(ReadAll(Path("lesson.inkwarde")), old);
    EXPECT_TRUE(frm->Lessons->HasUnsavedStrokes());
    // Only one file matching *.inkwarde* is left in the folder, so the failed save left nothing
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.inkwarde*"}, QDir::Files).size(), 1);

    // A folder that does not exist.
    messages.clear();
    // Saving into a folder that does not exist fails with exactly one message.
    EXPECT_FALSE(frm->Lessons->Save(Path("no/such/folder/lesson.inkwarde")));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(frm->Lessons->HasUnsavedStrokes());
}

TEST_F(LessonsTest, TheExitQuestion) {
    struct Case {
        const char* name;
        bool strokes;
        bool confirm; // ExitConfirm
        TExitAnswer answer;
        std::optional<QString> saveAs; // the save dialog's answer
        bool asked;
        bool closed;
        bool saved;
    };
    const QString target = dir.filePath("exit.inkwarde");
    // Columns: strokes drawn, question on, answer, save dialog answer, then whether the question
    // was asked, the window closed and the file saved. Saving into a missing folder neither closes
    // nor saves.
    const Case cases[] = {
        {"nothing drawn", false, true, TExitAnswer::Cancel, {}, false, true, false},
        {"cancel", true, true, TExitAnswer::Cancel, {}, true, false, false},
        {"exit", true, true, TExitAnswer::Exit, {}, true, true, false},
        {"save and exit", true, true, TExitAnswer::SaveAndExit, target, true, true, true},
        {"save cancelled", true, true, TExitAnswer::SaveAndExit, {}, true, false, false},
        {"save failed", true, true, TExitAnswer::SaveAndExit, dir.filePath("no/x.inkwarde"), true,
         false, false},
        {"question switched off", true, false, TExitAnswer::Cancel, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so QFile::exists reflects only this case.
        QFile::remove(target);
        Start();
        ExitConfirm = c.confirm;
        questions = 0;
        exitAnswer = c.answer;
        dialogAnswer = c.saveAs;
        // Shown, so that isVisible tells whether close really closed the window.
        frm->show();
        if (c.strokes) {
            UsePen({0x0000FF, 4, PEN_KIND_PEN});
            Drag({{10, 10}, {30, 30}});
        }
        const auto lists = Lists();
        EXPECT_EQ(frm->close(), c.closed);
        EXPECT_EQ(questions, c.asked ? 1 : 0);
        EXPECT_EQ(frm->isVisible(), !c.closed);
        EXPECT_EQ(QFile::exists(target), c.saved);
        EXPECT_TRUE(SameLists(Lists(), lists)); // the pages stay, whatever was answered
        if (c.answer == TExitAnswer::SaveAndExit) {
            // Whenever saving was chosen, the save dialog asked for the lesson extension.
            EXPECT_EQ(lastRequest.defaultExt, QStringLiteral("inkwarde"));
        }
    }
}

TEST_F(LessonsTest, OpeningAWordFileOrLessonOverUnsavedStrokesAsksFirst) {
    // What is opened: a word file and a lesson, both of the one word 海.
    WriteAll(Path("open.txt"), "海\n");
    LoadWords("海\n");
    ASSERT_TRUE(frm->Lessons->Save(Path("open.inkwarde")));
    struct Case {
        const char* name;
        bool strokes;
        bool confirm; // ExitConfirm
        TOpenAnswer answer;
        std::optional<QString> saveAs; // the save dialog's answer
        bool asked;
        bool opened;
        bool saved;
    };
    const QString target = dir.filePath("before.inkwarde");
    const Case cases[] = {
        {"nothing drawn", false, true, TOpenAnswer::Cancel, {}, false, true, false},
        {"cancel", true, true, TOpenAnswer::Cancel, {}, true, false, false},
        {"open", true, true, TOpenAnswer::Open, {}, true, true, false},
        {"save and open", true, true, TOpenAnswer::SaveAndOpen, target, true, true, true},
        {"save cancelled", true, true, TOpenAnswer::SaveAndOpen, {}, true, false, false},
        {"question switched off", true, false, TOpenAnswer::Cancel, {}, false, true, false},
    };
    // Every case runs once through the word-file command and once through the lesson command.
    for (const bool lesson : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lesson ? "lesson: " : "word file: ") + c.name);
            QFile::remove(target);
            Start();
            ExitConfirm = c.confirm;
            int asked = 0;
            frm->Lessons->OpenAsk = [&] {
                ++asked;
                return c.answer;
            };
            // Open requests get the file to open; save requests get the case's answer, where
            // nullopt cancels.
            plat::SetFileDialogRunner([&](const plat::FileDialogRequest& request) {
                if (request.isOpen)
                    return std::optional<QString>(Path(lesson ? "open.inkwarde" : "open.txt"));
                return c.saveAs;
            });
            // 山 and 川 on show beforehand, so an open shows as the list changing to 海.
            LoadWords("山\n川\n");
            if (c.strokes) {
                UsePen({0x0000FF, 4, PEN_KIND_PEN});
                Drag({{10, 10}, {30, 30}});
            }
            const auto lists = Lists();
            if (lesson)
                frm->Commands->ActLessonOpen->Execute();
            else
                frm->Commands->ActFileOpen->Execute();
            EXPECT_EQ(asked, c.asked ? 1 : 0);
            EXPECT_EQ(QFile::exists(target), c.saved);
            if (c.opened) {
                EXPECT_EQ(frm->WordList, QStringList{"海"});
            } else {
                EXPECT_EQ(frm->WordList, (QStringList{"山", "川"}));
                EXPECT_TRUE(SameLists(Lists(), lists));
            }
        }
    }
}

TEST_F(LessonsTest, OnlyStrokesInNoSavedLessonAreUnsaved) {
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes()); // nothing drawn
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Drag({{10, 10}, {30, 30}});
    EXPECT_TRUE(frm->Lessons->HasUnsavedStrokes());
    ASSERT_TRUE(frm->Lessons->Save(Path("a.inkwarde")));
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
    frm->WordPages->ToWhiteBoard(); // switching pages changes no stroke
    frm->WordPages->ToPICT();
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
    // A lasso selection, and its end on the next page switch, change no stroke in the unsaved
    // sense.
    Surface().SetMMode(kModeLasso, true); // nor does a selection, nor its end
    Drag({{5, 5}, {40, 5}, {40, 40}, {5, 40}});
    ASSERT_TRUE(Surface().PenList->Selected);
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
    frm->WordPages->ToPICT();
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Drag({{40, 40}, {60, 30}});
    EXPECT_TRUE(frm->Lessons->HasUnsavedStrokes());
    // Undoing back to the strokes as saved counts as saved again.
    frm->Commands->ActUndo->Execute(); // back to what was saved
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
    // Erasing the page leaves no strokes, so there is nothing unsaved.
    frm->WordPages->PageErase(); // nothing left to lose
    EXPECT_FALSE(frm->Lessons->HasUnsavedStrokes());
}

TEST_F(LessonsTest, PdfExportHasAPagePerWordAndTheWhiteboardWhenItHasInk) {
    LoadWords("一\n二\n三\n");
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    frm->Commands->ActFude->Execute();
    Drag({{100, 100}, {200, 110}});
    Drag({{100, 130}, {200, 140}});
    // The stroke-order counter, undo position, picture and columns are snapshotted so the export
    // can be shown to leave them as they were.
    const int32_t counter = PenCounter;
    const int32_t undoIndex = UdoIndexGet();
    const std::vector<uint8_t> shown = Pixels(Surface().Composite());
    const std::vector<TCharColumn> columns = frm->Doc.CharTable.Columns;

    ASSERT_TRUE(frm->Lessons->PdfExport(Path("three.pdf")));
    // Three words and an empty whiteboard give three pages.
    EXPECT_EQ(PdfPageObjects(ReadAll(Path("three.pdf"))), 3);
    // The page on show, its undo history and its stroke-order counters are untouched.
    EXPECT_EQ(PenCounter, counter);
    EXPECT_EQ(UdoIndexGet(), undoIndex);
    EXPECT_EQ(Pixels(Surface().Composite()), shown);
    ASSERT_EQ(frm->Doc.CharTable.Columns.size(), columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(frm->Doc.CharTable.Columns[i].StrokeCount, columns[i].StrokeCount);

    // Ink on the whiteboard adds a fourth page. The whiteboard stays on show after the export.
    frm->WordPages->ActWBrdExecute();
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Drag({{10, 10}, {30, 30}});
    ASSERT_TRUE(frm->Lessons->PdfExport(Path("four.pdf")));
    EXPECT_EQ(PdfPageObjects(ReadAll(Path("four.pdf"))), 4);
    EXPECT_TRUE(frm->isWhite);

    // Each file written is said with its page count and name.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("PDFに書き出しました（3ページ）: three.pdf"),
                                     QStringLiteral("PDFに書き出しました（4ページ）: four.pdf")}));

    // A failure is reported, and only the failure; an existing file stays.
    messages.clear();
    WriteAll(Path("old.pdf"), "old");
    // A missing folder makes the export fail with exactly one message.
    EXPECT_FALSE(frm->Lessons->PdfExport(Path("no/such/four.pdf")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("PDFに書き出せませんでした")));

    // Through the command: the dialog proposes a PDF name, and the file written is said.
    messages.clear();
    dialogAnswer = Path("command.pdf");
    frm->Commands->ActPdfExport->Execute();
    // The command's dialog is a save dialog that proposes the pdf extension.
    EXPECT_EQ(lastRequest.defaultExt, QStringLiteral("pdf"));
    EXPECT_FALSE(lastRequest.isOpen);
    EXPECT_EQ(PdfPageObjects(ReadAll(Path("command.pdf"))), 4);
    EXPECT_EQ(messages, QStringList{QStringLiteral("PDFに書き出しました（4ページ）: command.pdf")});
    // Cancelled: nothing is written and nothing said.
    messages.clear();
    // A cancelled dialog writes nothing and shows no message.
    dialogAnswer = std::nullopt;
    frm->Commands->ActPdfExport->Execute();
    EXPECT_TRUE(messages.isEmpty());
}

// The PDF dialog proposes the name of the word file or lesson on show, whichever was opened
// (or the lesson saved) last, beside it; with neither, a time stamp.
TEST_F(LessonsTest, ThePdfIsNamedAfterTheWordFileOrLessonOpenedLast) {
    WriteAll(Path("unit3.txt"), "山\n川\n");
    WriteAll(Path("review.txt"), "海\n");
    LoadWords("一\n");
    // Two lessons saved beforehand for the Open steps. Each case's Start discards whatever this
    // setup opened.
    ASSERT_TRUE(frm->Lessons->Save(Path("class.inkwarde")));
    ASSERT_TRUE(frm->Lessons->Save(Path("lesson two.inkwarde")));

    // The steps are an ordered mix of loading a word file, opening a lesson and saving a lesson.
    enum Step : char { Words = 'W', Open = 'O', Save = 'S' };
    struct Case {
        const char* name;
        std::vector<std::pair<Step, const char*>> steps;
        const char* proposed; // in the folder of the files; nullptr: a time stamp
    } cases[] = {
        {"nothing opened", {}, nullptr},
        {"a word file", {{Words, "unit3.txt"}}, "unit3.pdf"},
        {"a lesson", {{Open, "class.inkwarde"}}, "class.pdf"},
        {"a lesson, then a word file",
         {{Open, "class.inkwarde"}, {Words, "unit3.txt"}},
         "unit3.pdf"},
        {"a word file, then a lesson",
         {{Words, "unit3.txt"}, {Open, "class.inkwarde"}},
         "class.pdf"},
        {"two word files", {{Words, "unit3.txt"}, {Words, "review.txt"}}, "review.pdf"},
        {"a lesson, a word file, another lesson",
         {{Open, "class.inkwarde"}, {Words, "review.txt"}, {Open, "lesson two.inkwarde"}},
         "lesson two.pdf"},
        {"a word file saved as a lesson",
         {{Words, "unit3.txt"}, {Save, "mine.inkwarde"}},
         "mine.pdf"},
        {"a word file that could not be read keeps the lesson",
         {{Open, "class.inkwarde"}, {Words, "missing.txt"}},
         "class.pdf"},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so each begins with nothing opened.
        Start();
        for (const auto& [step, file] : c.steps) {
            switch (step) {
            case Words:
                frm->WordPages->WordListLoad(Path(file));
                break;
            case Open:
                ASSERT_TRUE(frm->Lessons->Open(Path(file))) << c.name;
                break;
            case Save:
                ASSERT_TRUE(frm->Lessons->Save(Path(file))) << c.name;
                break;
            }
        }
        // The dialog is cancelled; only the name it proposed matters here.
        dialogAnswer = std::nullopt;
        frm->Commands->ActPdfExport->Execute();
        if (c.proposed != nullptr) {
            EXPECT_EQ(lastRequest.fileName, Path(c.proposed)) << c.name;
        } else {
            // A time stamp name: eight digits, an underscore, six digits and .pdf.
            const QRegularExpression stamp(QStringLiteral("^\\d{8}_\\d{6}\\.pdf$"));
            EXPECT_TRUE(stamp.match(lastRequest.fileName).hasMatch())
                << c.name << ": " << lastRequest.fileName.toStdString();
        }
    }
}

// A word file in a folder that cannot be written (an installed example) gives its name
// alone, for the dialog's own folder.
TEST_F(LessonsTest, APdfForAWordFileInAFolderThatCannotBeWrittenIsNamedAlone) {
    QDir().mkpath(Path("shared"));
    WriteAll(Path("shared/kanji.txt"), "木\n");
    // Owner read and enter only, so the folder cannot be written.
    QFile::setPermissions(Path("shared"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Where the folder is still writable, as for root, the case cannot be made and the test is
    // skipped.
    if (QFileInfo(Path("shared")).isWritable()) GTEST_SKIP() << "root writes anywhere";
    frm->WordPages->WordListLoad(Path("shared/kanji.txt"));
    ASSERT_EQ(frm->WordList, QStringList{"木"});
    frm->Commands->ActPdfExport->Execute();
    // Only the file name is proposed, with no folder, because the word file's folder cannot be
    // written.
    EXPECT_EQ(lastRequest.fileName, QStringLiteral("kanji.pdf"));
    // Write permission comes back so the temporary folder and its contents can be removed.
    QFile::setPermissions(Path("shared"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(LessonsTest, TheCommandsRunTheDialogs) {
    LoadWords("山\n");
    UsePen({0x0000FF, 4, PEN_KIND_PEN});
    Drag({{10, 10}, {30, 30}});
    dialogAnswer = Path("cmd.inkwarde");
    frm->Commands->ActLessonSave->Execute();
    EXPECT_FALSE(lastRequest.isOpen);
    // The lesson save dialog asks before overwriting and proposes a name with the lesson
    // extension.
    EXPECT_TRUE(lastRequest.overwritePrompt);
    EXPECT_TRUE(lastRequest.fileName.endsWith(".inkwarde"));
    ASSERT_TRUE(QFile::exists(Path("cmd.inkwarde")));
    // The next save proposes the same file.
    frm->Commands->ActLessonSave->Execute();
    EXPECT_EQ(lastRequest.fileName, Path("cmd.inkwarde"));

    // A fresh window with no lesson, so the open command has something to change.
    Start();
    dialogAnswer = std::nullopt; // cancelled: nothing happens
    frm->Commands->ActLessonOpen->Execute();
    EXPECT_TRUE(lastRequest.isOpen);
    EXPECT_TRUE(frm->WordList.isEmpty());
    dialogAnswer = Path("cmd.inkwarde");
    frm->Commands->ActLessonOpen->Execute();
    EXPECT_EQ(frm->WordList, QStringList{"山"});
    // The single two-point stroke saved earlier comes back as four elements in page 0's list.
    EXPECT_EQ(frm->Doc.PenLists[0]->Count(), 4);
}

} // namespace
