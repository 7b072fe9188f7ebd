// Crash safety: the journal writer keeps what it is given through failures and rewrites;
// a window whose program ended without closing is restored at the next start exactly as it
// was; 破棄, damaged, foreign, newer and owned journals; a normal end removes the journal,
// a lesson save does not; a folder that cannot be written only shows a notice.

#include "MainWindowFixture.h"
#include "app/JournalWriter.h"
#include "app/Lessons.h"
#include "app/Recovery.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "platform/io/InstanceLock.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "strokes/PenList.h"
#include "strokes/RecoveryJournal.h"
#include "strokes/Undo.h"
#include "support/PageLists.h"
#include "support/RunsAsRoot.h"
#include "support/SameJournalState.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TJournalRead ReadJournal(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    return JournalRead(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
}

std::vector<TPenE> StrokeElements(int32_t x, int32_t n) {
    std::vector<TPenE> out;
    TPenE dn{};
    dn.x = PE_DN;
    dn.c = 0x112233;
    dn.m = 2;
    dn.w = 4;
    dn.a = 255;
    out.push_back(dn);
    for (int32_t i = 0; i < n; ++i) out.push_back(TPenE{x + i, 10 + i, 512});
    out.push_back(TPenE{PE_UP, 0, 0});
    return out;
}

TJournalState TwoWords() {
    TJournalState state;
    state.lesson.words = {"山", "川"};
    state.lesson.pages.resize(2);
    return state;
}

TJournalWriter::TTiming QuickTiming() {
    TJournalWriter::TTiming timing;
    timing.syncInterval = 20ms;
    timing.retryInterval = 30ms;
    return timing;
}

// Once writing works again: within a few retries the writer flushes, stops failing and
// the journal holds expected.
void ExpectWrittenOnRetry(TJournalWriter& writer, const QString& path,
                          const TJournalState& expected) {
    bool written = false;
    for (int i = 0; i < 200 && !written; ++i) {
        std::this_thread::sleep_for(10ms);
        written = writer.Flush();
    }
    ASSERT_TRUE(written);
    EXPECT_FALSE(writer.Failing());
    const TJournalRead read = ReadJournal(path);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_TRUE(SameJournalState(read.state, expected));
}

// --- the writer ---

TEST(JournalWriter, WhatWasPostedReadsBackAfterFlushAndAfterTheWriterEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("j.journal");
    TJournalState expected = TwoWords();
    {
        TJournalWriter writer(path, QuickTiming());
        writer.Post({TJournalRecord{expected}});
        std::vector<TJournalRecord> records;
        for (int i = 0; i < 50; ++i) {
            TJournalPageTail tail;
            tail.page = static_cast<uint32_t>(i % 3); // 2: the whiteboard
            std::vector<TPenE>& list =
                tail.page == 2 ? expected.lesson.whiteBoard : expected.lesson.pages[tail.page];
            tail.keep = static_cast<uint32_t>(list.size());
            tail.tail = StrokeElements(i, 5);
            list.insert(list.end(), tail.tail.begin(), tail.tail.end());
            writer.Post({TJournalRecord{tail}});
        }
        writer.Post({TJournalRecord{TJournalShown{1, true}}});
        expected.lesson.current = 1;
        expected.whiteShown = true;
        ASSERT_TRUE(writer.Flush());
        EXPECT_FALSE(writer.Failing());
        const TJournalRead read = ReadJournal(path);
        ASSERT_EQ(read.status, TJournalReadStatus::Ok);
        EXPECT_TRUE(SameJournalState(read.state, expected));
        EXPECT_EQ(writer.FileBytes(), static_cast<uint64_t>(QFileInfo(path).size()));

        // Posted and never flushed: the end of the writer still writes it.
        writer.Post({TJournalRecord{TJournalNames{"lesson.inkwarde", "words.txt"}}});
        expected.lessonFile = "lesson.inkwarde";
        expected.wordFile = "words.txt";
    }
    const TJournalRead read = ReadJournal(path);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_TRUE(SameJournalState(read.state, expected));
}

TEST(JournalWriter, AGrownJournalIsRewrittenAsOneSnapshotOfTheSameState) {
    QTemporaryDir dir;
    const QString path = dir.filePath("j.journal");
    TJournalWriter::TTiming timing = QuickTiming();
    timing.compactFloorBytes = 4096;
    TJournalWriter writer(path, timing);
    TJournalState expected = TwoWords();
    writer.Post({TJournalRecord{expected}});
    // Strokes added and taken back again and again: the content stays small.
    for (int i = 0; i < 400; ++i) {
        TJournalPageTail tail;
        tail.page = 0;
        tail.keep = 0;
        tail.tail = StrokeElements(i, i % 2 == 0 ? 20 : 3);
        writer.Post({TJournalRecord{tail}});
        expected.lesson.pages[0] = tail.tail;
    }
    ASSERT_TRUE(writer.Flush());
    const qint64 size = QFileInfo(path).size();
    EXPECT_LT(size, 4 * 4096) << "never rewritten";
    const TJournalRead read = ReadJournal(path);
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_TRUE(SameJournalState(read.state, expected));
}

TEST(JournalWriter, AFolderThatCannotBeWrittenFailsQuietlyAndLaterGetsTheWholeState) {
    if (!PosixPermissionsHold())
        GTEST_SKIP() << "the folder's mode stops neither root nor anyone on Windows";
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString path = QDir(folder).filePath("j.journal");

    TJournalWriter writer(path, QuickTiming());
    TJournalState expected = TwoWords();
    writer.Post({TJournalRecord{expected}});
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.Failing());
    // Records keep coming while it fails; none is lost.
    TJournalPageTail tail;
    tail.page = 1;
    tail.tail = StrokeElements(7, 4);
    writer.Post({TJournalRecord{tail}});
    expected.lesson.pages[1] = tail.tail;

    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ExpectWrittenOnRetry(writer, path, expected);

    writer.Remove();
    EXPECT_FALSE(QFileInfo::exists(path));
}

#ifndef _WIN32
// A disk that fills: the strokes journalled before stay in the journal while nothing more
// can be written (the retry must not truncate the good file to start afresh), and the
// whole state arrives once there is room again. The file size limit stands in for the full
// disk: writes past it fail as on a full disk.
TEST(JournalWriter, AFullDiskKeepsWhatWasJournalledAndLaterGetsTheWholeState) {
    QTemporaryDir dir;
    const QString path = dir.filePath("j.journal");
    TJournalWriter writer(path, QuickTiming());
    TJournalState expected = TwoWords();
    writer.Post({TJournalRecord{expected}});
    for (int i = 0; i < 3; ++i) {
        TJournalPageTail tail;
        tail.page = 0;
        tail.keep = static_cast<uint32_t>(expected.lesson.pages[0].size());
        tail.tail = StrokeElements(10 * i, 6);
        expected.lesson.pages[0].insert(expected.lesson.pages[0].end(), tail.tail.begin(),
                                        tail.tail.end());
        writer.Post({TJournalRecord{tail}});
    }
    ASSERT_TRUE(writer.Flush());
    const TJournalState safe = expected;
    const qint64 safeSize = QFileInfo(path).size();

    // The disk is full: nothing more fits.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(safeSize);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    for (int i = 3; i < 5; ++i) {
        TJournalPageTail tail;
        tail.page = 1;
        tail.keep = static_cast<uint32_t>(expected.lesson.pages[1].size());
        tail.tail = StrokeElements(10 * i, 40);
        expected.lesson.pages[1].insert(expected.lesson.pages[1].end(), tail.tail.begin(),
                                        tail.tail.end());
        writer.Post({TJournalRecord{tail}});
    }
    const bool flushedWhileFull = writer.Flush();
    // Several retries come and go while the disk stays full.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(40ms);
        writer.Flush();
    }
    const TJournalRead whileFull = ReadJournal(path);
    const bool failing = writer.Failing();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_FALSE(flushedWhileFull);
    EXPECT_TRUE(failing);
    ASSERT_EQ(whileFull.status, TJournalReadStatus::Ok) << "the journal was cut while the disk was full";
    EXPECT_TRUE(SameJournalState(whileFull.state, safe));
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));

    // Room again: the whole state, the strokes written while full included.
    ExpectWrittenOnRetry(writer, path, expected);
}
#endif

TEST(JournalWriter, ARecordThatDoesNotFitAsksForASnapshot) {
    QTemporaryDir dir;
    TJournalWriter writer(dir.filePath("j.journal"), QuickTiming());
    writer.Post({TJournalRecord{TwoWords()}});
    TJournalPageTail tail;
    tail.page = 9; // no such page
    writer.Post({TJournalRecord{tail}});
    ASSERT_TRUE(writer.Flush());
    EXPECT_TRUE(writer.SnapshotWanted());
    EXPECT_FALSE(writer.SnapshotWanted());
}

// --- the window ---

class RecoveryTest : public MainWindowTest {
protected:
    void TearDown() override {
        frm.reset();
        MainWindowTest::TearDown();
    }

    // A window started as the program starts it, with the journals in folder.
    void Start(const QStringList& arguments = {}) {
        frm.reset();
        frm = std::make_unique<TMainFrm>(arguments);
        frm->resize(360, 260);
        frm->RecoveryEnable(folder);
        frm->Recovery->Timing = QuickTiming();
        frm->MessageShow = [this](const QString& text) { messages << text; };
        frm->Recovery->MessageShow = [this](const QString& text) { messages << text; };
        frm->Recovery->RestoreAsk = [this] {
            ++questions;
            journalsAsked.push_back(static_cast<int>(Journals().size()));
            if (restoreAnswers.empty()) return restore;
            const bool answer = restoreAnswers.front();
            restoreAnswers.pop_front();
            return answer;
        };
        frm->Recovery->DiscardAsk = [this] {
            ++discardQuestions;
            return discard;
        };
        frm->Lessons->ExitAsk = [] { return TExitAnswer::Exit; };
        frm->Timer1Timer();
    }
    // The program ends without closing its window (killed): the writer finishes what it
    // was given (as the system does with data already written) and nothing is removed.
    void Crash() {
        if (frm && frm->Recovery && frm->Recovery->Writer()) {
            ASSERT_TRUE(frm->Recovery->Writer()->Flush());
        }
        frm.reset();
    }
    QStringList Journals() const {
        return QDir(folder).entryList({"recovery-*.journal"}, QDir::Files);
    }
    QString OnlyJournal() const {
        const QStringList names = Journals();
        return names.size() == 1 ? QDir(folder).filePath(names[0]) : QString();
    }

    // Ink on both words and the whiteboard; the whiteboard on show at the end.
    void WriteTwoWordsAndTheBoard() {
        frm->WordPages->WordListLoad(WriteFile("山\n川\n"));
        Stroke(40, 40, 200, 60);
        Stroke(60, 120, 90, 200);
        frm->WordPages->ActImgFExecute();
        Stroke(100, 30, 110, 200);
        frm->WordPages->ActWBrdExecute();
        Stroke(20, 20, 300, 220);
    }
    std::vector<std::vector<TPenE>> Lists() const { return PageLists(frm->Doc); }
    // Every page's composite as a page switch shows it, the page on show again last.
    std::vector<std::vector<uint8_t>> Pages() {
        const int32_t current = frm->CrSt;
        const bool white = frm->isWhite;
        std::vector<std::vector<uint8_t>> pages;
        for (int32_t i = 0; i < std::max<int32_t>(frm->WordList.size(), 1); ++i) {
            frm->CrSt = i;
            frm->WordPages->ToPICT();
            pages.push_back(Composite());
        }
        frm->WordPages->ToWhiteBoard();
        pages.push_back(Composite());
        frm->CrSt = current;
        if (white)
            frm->WordPages->ToWhiteBoard();
        else
            frm->WordPages->ToPICT();
        return pages;
    }

    QString folder = dir.filePath("state/inkwarde");
    QStringList messages;
    int questions = 0;
    bool restore = true;
    std::deque<bool> restoreAnswers; // answers to the restore question before restore's
    std::vector<int> journalsAsked;  // how many journals there were at each restore question
    int discardQuestions = 0;
    bool discard = true;
};

TEST_F(RecoveryTest, NothingIsWrittenBeforeTheFirstStrokeAndANormalEndRemovesTheJournal) {
    Start();
    frm->WordPages->WordListLoad(WriteFile("山\n"));
    frm->Recovery->Tick();
    EXPECT_TRUE(Journals().isEmpty());
    Stroke(40, 40, 200, 60);
    ASSERT_NE(frm->Recovery->Writer(), nullptr);
    ASSERT_TRUE(frm->Recovery->Writer()->Flush());
    EXPECT_EQ(Journals().size(), 1);
    // Saving a lesson keeps the journal going; closing removes it and its lock.
    ASSERT_TRUE(frm->Lessons->Save(dir.filePath("l.inkwarde")));
    frm->Recovery->Tick();
    ASSERT_TRUE(frm->Recovery->Writer()->Flush());
    const TJournalRead read = ReadJournal(OnlyJournal());
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_EQ(read.state.lessonFile, dir.filePath("l.inkwarde").toStdString());
    frm->close();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty())
        << QDir(folder).entryList(QDir::Files).join(" ").toStdString();
    frm.reset();
    Start();
    EXPECT_EQ(questions, 0);
}

TEST_F(RecoveryTest, TheSessionsEndClosesWithoutAQuestionAndKeepsOnlyUnsavedStrokes) {
    struct Case {
        const char* what;
        bool saved;
    } cases[] = {{"unsaved strokes", false}, {"everything saved", true}};
    for (const Case& c : cases) {
        QDir(folder).removeRecursively();
        Start();
        ExitConfirm = true;
        int asked = 0;
        frm->Lessons->ExitAsk = [&] {
            ++asked;
            return TExitAnswer::Cancel;
        };
        frm->show();
        WriteTwoWordsAndTheBoard();
        if (c.saved) {
            ASSERT_TRUE(frm->Lessons->Save(dir.filePath("l.inkwarde")));
        }
        const auto lists = Lists();

        frm->SessionEnd();
        EXPECT_EQ(asked, 0) << c.what;
        EXPECT_FALSE(frm->isVisible()) << c.what;
        if (c.saved) {
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << c.what;
        } else {
            const TJournalRead read = ReadJournal(OnlyJournal());
            ASSERT_EQ(read.status, TJournalReadStatus::Ok) << c.what;
            frm.reset();
            Start();
            EXPECT_EQ(questions, 1) << c.what;
            EXPECT_TRUE(SameLists(Lists(), lists)) << c.what;
        }
        frm.reset();
        questions = 0;
    }
}

TEST_F(RecoveryTest, RestoreBringsBackEveryPageAsItWas) {
    Start();
    WriteTwoWordsAndTheBoard();
    const auto lists = Lists();
    const auto pages = Pages();
    const QStringList words = frm->WordList;
    Crash();
    const QString oldJournal = OnlyJournal();
    ASSERT_FALSE(oldJournal.isEmpty());

    Start();
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(frm->WordList, words);
    EXPECT_EQ(frm->CrSt, 1);
    EXPECT_TRUE(frm->isWhite);
    EXPECT_EQ(frm->WordPages->FileName, dir.filePath("words.txt"));
    EXPECT_TRUE(SameLists(Lists(), lists));
    EXPECT_EQ(Pages(), pages);
    // The history starts here, as on a page shown, and the pages count as unsaved.
    EXPECT_FALSE(RedoEnabled);
    EXPECT_TRUE(frm->Lessons->HasUnsavedStrokes());
    // The old journal is gone; this instance keeps its own with the restored pages.
    EXPECT_FALSE(QFileInfo::exists(oldJournal));
    EXPECT_FALSE(QFileInfo::exists(TRecovery::LockPathOf(oldJournal)));
    const TJournalRead read = ReadJournal(OnlyJournal());
    ASSERT_EQ(read.status, TJournalReadStatus::Ok);
    EXPECT_TRUE(JournalStateHasStrokes(read.state));
}

TEST_F(RecoveryTest, TheCommandLineFileOpensAfterTheAnswer) {
    Start();
    WriteTwoWordsAndTheBoard();
    const auto lists = Lists();
    Crash();
    const QString other = WriteFile("海\n空\n森\n", "other.txt");

    // 復元: the restored pages win over the word file.
    Start({other});
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(frm->WordList, (QStringList{"山", "川"}));
    EXPECT_TRUE(SameLists(Lists(), lists));
    Crash();

    // 破棄: the journal goes and the word file opens.
    restore = false;
    Start({other});
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(Journals().isEmpty());
    EXPECT_EQ(frm->WordList, (QStringList{"海", "空", "森"}));
    EXPECT_EQ(frm->Doc.PenLists[0]->Count(), 0);
    EXPECT_EQ(frm->Doc.WBPenList->Count(), 0);
}

TEST_F(RecoveryTest, DiscardIsAskedOnceMoreAndGoingBackKeepsTheJournal) {
    Start();
    WriteTwoWordsAndTheBoard();
    const auto lists = Lists();
    Crash();

    // 破棄, then 戻る: the restore question again with the journal still there; 復元 now.
    restoreAnswers = {false, true};
    discard = false;
    Start();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(discardQuestions, 1);
    EXPECT_EQ(journalsAsked, (std::vector<int>{1, 1}));
    EXPECT_EQ(frm->WordList, (QStringList{"山", "川"}));
    EXPECT_TRUE(SameLists(Lists(), lists));
    Crash();

    // 破棄, then 破棄する: the journal goes, nothing is restored.
    questions = 0;
    discardQuestions = 0;
    restoreAnswers = {false};
    discard = true;
    Start();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(discardQuestions, 1);
    EXPECT_TRUE(Journals().isEmpty());
    EXPECT_TRUE(frm->WordList.isEmpty());
    EXPECT_EQ(frm->Doc.WBPenList->Count(), 0);
}

TEST_F(RecoveryTest, ALessonOnTheCommandLineKeepsItsNameWhenThePagesAreRestored) {
    Start();
    frm->WordPages->WordListLoad(WriteFile("山\n"));
    ASSERT_TRUE(frm->Lessons->Save(dir.filePath("class.inkwarde")));
    Stroke(40, 40, 200, 60);
    const auto lists = Lists();
    Crash();
    // The journal knew the lesson's name itself.
    Start();
    EXPECT_EQ(frm->Lessons->FileName, dir.filePath("class.inkwarde"));
    EXPECT_TRUE(SameLists(Lists(), lists));
    Crash();

    // A journal of pages that never had a lesson takes the command line's name.
    for (const QString& name : Journals()) QFile::remove(QDir(folder).filePath(name));
    Start();
    frm->WordPages->WordListLoad(WriteFile("川\n"));
    Stroke(40, 40, 200, 60);
    Crash();
    Start({dir.filePath("class.inkwarde")});
    EXPECT_EQ(frm->WordList, QStringList{"川"});
    EXPECT_EQ(frm->Lessons->FileName, dir.filePath("class.inkwarde"));
}

TEST_F(RecoveryTest, AJournalCutShortRestoresItsLastCompleteState) {
    Start();
    frm->WordPages->WordListLoad(WriteFile("山\n"));
    Stroke(40, 40, 200, 60);
    ASSERT_TRUE(frm->Recovery->Writer()->Flush());
    const auto oneStroke = Lists();
    const qint64 sizeOne = QFileInfo(OnlyJournal()).size();
    Stroke(60, 120, 90, 200);
    Crash();
    const QString path = OnlyJournal();
    // The last write torn half-way.
    const qint64 full = QFileInfo(path).size();
    ASSERT_GT(full, sizeOne);
    ASSERT_TRUE(QFile(path).resize(sizeOne + (full - sizeOne) / 2));
    const QByteArray torn = ReadAll(path);
    Start();
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(SameLists(Lists(), oneStroke));
    // The bytes that could not be read are kept aside, and the teacher is told.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("1 画を復元しました"))) << messages[0].toStdString();
    EXPECT_EQ(ReadAll(path + ".damaged"), torn);
}

TEST_F(RecoveryTest, AJournalDamagedInsideRestoresWhatCameBeforeAndSaysHowMuch) {
    Start();
    frm->WordPages->WordListLoad(WriteFile("書\n"));
    for (int i = 0; i < 12; ++i) {
        Stroke(30 + 20 * i, 40, 40 + 20 * i, 300);
        ASSERT_TRUE(frm->Recovery->Writer()->Flush());
    }
    Crash();
    const QString path = OnlyJournal();
    QByteArray bytes = ReadAll(path);
    // A block in the middle of the file zeroed, as a failing disk leaves it.
    const qsizetype from = bytes.size() / 3;
    for (qsizetype i = from; i < 2 * bytes.size() / 3; ++i) bytes[i] = 0;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    Start();
    EXPECT_EQ(questions, 1);
    const auto lists = Lists();
    const auto strokes = std::count_if(lists[0].begin(), lists[0].end(),
                                       [](const TPenE& e) { return e.x == PE_DN; });
    EXPECT_GT(strokes, 0);
    EXPECT_LT(strokes, 12);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("12 画のうち %1 画を復元しました").arg(strokes)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(path + ".damaged")));
    EXPECT_EQ(ReadAll(path + ".damaged"), bytes);
    // Only this instance's own journal is left to offer, with what came back.
    ASSERT_EQ(Journals().size(), 1);
    EXPECT_NE(OnlyJournal(), path);
    Crash();
    messages.clear();
    Start();
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(SameLists(Lists(), lists));
}

TEST_F(RecoveryTest, DamagedForeignAndNewerJournalsAreSetAsideWithAMessage) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<uint8_t> header = TJournalEncoder(7).Header();
    QByteArray newer(reinterpret_cast<const char*>(header.data()),
                     static_cast<qsizetype>(header.size()));
    newer[8] = 9; // the version, then the header's checksum made to match
    {
        std::vector<uint8_t> first(newer.begin(), newer.begin() + 20);
        const uint32_t crc = Crc32(first);
        for (int i = 0; i < 4; ++i) newer[20 + i] = static_cast<char>(crc >> (8 * i));
    }
    QByteArray damaged(reinterpret_cast<const char*>(header.data()),
                       static_cast<qsizetype>(header.size()));
    damaged[3] = 'X';
    const std::vector<Case> cases = {
        {"foreign", QByteArray("not a journal at all, just text\n")},
        {"newer", newer},
        {"damaged header", damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("recovery-1-1.journal");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        messages.clear();
        questions = 0;
        Start();
        EXPECT_EQ(questions, 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(path + ".damaged")))
            << messages[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(ReadAll(path + ".damaged"), c.bytes);
        EXPECT_EQ(frm->WordList.size(), 0);
        frm.reset();
    }
}

TEST_F(RecoveryTest, AJournalOfARunningInstanceOrWithoutStrokesIsNotOffered) {
    Start();
    WriteTwoWordsAndTheBoard();
    Crash();
    const QString path = OnlyJournal(); // written by now
    ASSERT_FALSE(path.isEmpty());
    // Another running instance holds the journal's lock: nothing is asked, nothing removed.
    {
        const auto held = plat::TInstanceLock::TryAcquire(TRecovery::LockPathOf(path));
        ASSERT_NE(held, nullptr);
        Start();
        EXPECT_EQ(questions, 0);
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(frm->Doc.PenLists[0]->Count(), 0);
        frm.reset();
    }
    // Once it has ended, the pages come back; every stroke erased before the next crash:
    // nothing to offer, and the journal goes.
    Start();
    EXPECT_EQ(questions, 1);
    frm->WordPages->PageErase(); // the whiteboard, on show
    frm->WordPages->ActWBrdExecute();
    frm->WordPages->PageErase();
    frm->WordPages->ActImgBExecute();
    frm->WordPages->PageErase();
    Crash();
    const QString second = OnlyJournal();
    ASSERT_FALSE(second.isEmpty());
    Start();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(Journals().isEmpty());
}

// The lock file removed while its owner runs: the owner claims anew under another name within
// a tick, so no later start can take the journal it goes on writing, whether the later start
// came before that tick or after it.
TEST_F(RecoveryTest, ALockFileRemovedUnderItsOwnerIsClaimedAnew) {
    {
        const QString probe = dir.filePath("probe.lock");
        const auto held = plat::TInstanceLock::TryAcquire(probe);
        ASSERT_NE(held, nullptr);
        QFile::remove(probe);
        if (!plat::TInstanceLock::TryAcquire(probe))
            GTEST_SKIP() << "the name of a held lock file stays until its holder lets go";
    }
    for (const bool takenBeforeTheTick : {false, true}) {
        SCOPED_TRACE(takenBeforeTheTick ? "taken before the tick" : "taken after the tick");
        Start();
        frm->WordPages->WordListLoad(WriteFile("山\n"));
        Stroke(40, 40, 200, 60);
        ASSERT_TRUE(frm->Recovery->Writer()->Flush());
        const QString first = frm->Recovery->JournalPath();
        ASSERT_TRUE(QFile::remove(TRecovery::LockPathOf(first)));

        std::unique_ptr<plat::TInstanceLock> taker;
        if (takenBeforeTheTick) {
            taker = plat::TInstanceLock::TryAcquire(TRecovery::LockPathOf(first));
            ASSERT_NE(taker, nullptr);
        }
        frm->Recovery->Tick();
        const QString second = frm->Recovery->JournalPath();
        EXPECT_NE(second.toStdString(), first.toStdString());
        // Held again: a later start finds the lock taken and offers nothing of it.
        EXPECT_EQ(plat::TInstanceLock::TryAcquire(TRecovery::LockPathOf(second)), nullptr);
        // The old journal goes unless the other start holds it.
        EXPECT_EQ(QFileInfo::exists(first), takenBeforeTheTick);
        taker.reset();
        QFile::remove(first);
        QFile::remove(TRecovery::LockPathOf(first));

        Stroke(60, 120, 90, 200);
        const auto lists = Lists();
        Crash();
        ASSERT_EQ(Journals(), QStringList{QFileInfo(second).fileName()});
        Start();
        EXPECT_TRUE(SameLists(Lists(), lists));
        frm->close();
        frm.reset();
        EXPECT_TRUE(Journals().isEmpty());
    }
}

TEST_F(RecoveryTest, AStateFolderThatCannotBeWrittenShowsOneNoticeAndDrawingGoesOn) {
    if (!PosixPermissionsHold())
        GTEST_SKIP() << "the folder's mode stops neither root nor anyone on Windows";
    const QString parent = dir.filePath("state");
    ASSERT_TRUE(QDir().mkpath(parent));
    QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Start();
    QStringList notices;
    frm->Recovery->NoticeShow = [&](const QString& text) {
        notices << text;
        frm->Panel1->NoticeSet(text);
    };
    frm->WordPages->WordListLoad(WriteFile("山\n"));
    Stroke(40, 40, 200, 60);
    frm->Recovery->Tick();
    Stroke(60, 120, 90, 200);
    frm->Recovery->Tick();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_FALSE(notices[0].isEmpty());
    EXPECT_TRUE(frm->Panel1->Notice->isVisibleTo(frm.get()));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_GT(frm->Doc.PenLists[0]->Count(), 0);

    // Writable again: a later tick writes the whole page and clears the notice.
    QFile::setPermissions(parent,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto lists = Lists();
    for (int i = 0; i < 100 && Journals().isEmpty(); ++i) {
        std::this_thread::sleep_for(10ms);
        frm->Recovery->Tick();
    }
    ASSERT_EQ(Journals().size(), 1);
    ASSERT_TRUE(frm->Recovery->Writer()->Flush());
    frm->Recovery->Tick();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[1].isEmpty());
    Crash();
    Start();
    EXPECT_TRUE(SameLists(Lists(), lists));
}

} // namespace
