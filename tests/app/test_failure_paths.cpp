// The failures that reach a teacher, through the main window: word files the program
// cannot take (missing, unreadable, binary, enormous, or with no memory for their stroke
// lists), a picture save into an unwritable or full folder, a settings store that cannot be
// written, a help page that cannot be written, and the express-key channel's address taken
// by a file left behind. Each gives its message, or falls back without one, and leaves the
// open pages and their strokes as they were. This test program replaces the global
// operator new so that one allocation size can be made to fail.

#include "MainWindowFixture.h"
#include "app/CintiqButton.h"
#include "app/Commands.h"
#include "app/JournalWriter.h"
#include "app/MainFrm.h"
#include "app/Recovery.h"
#include "app/TopStrip.h"
#include "app/WordPages.h"
#include "platform/messages/NamedChannel.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Action.h"
#include "platform/ui/FileDialogs.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "app/SetupDlg.h"
#include "strokes/PenList.h"
#include "support/FileSizeLimit.h"
#include "support/RunsAsRoot.h"
#include "support/SendAside.h"
#include "support/WaitFor.h"
#include "surface/PenImage.h"
#ifdef Q_OS_UNIX
#include "support/StaleSocket.h"
#endif

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Allocations of exactly this many bytes fail while it is not 0.
std::atomic<std::size_t> failingSize{0};

} // namespace

void* operator new(std::size_t size) {
    if (size != 0 && size == failingSize.load()) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class FailurePathsTest : public MainWindowTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        frm->MessageShow = [this](const QString& text) { messages << text; };
    }
    void TearDown() override {
        failingSize = 0;
        frm.reset();
        AppStateTest::TearDown();
    }
    QStringList messages;
};

TEST_F(FailurePathsTest, WordFilesThatCannotBeTakenChangeNothing) {
    constexpr int kManyWords = 4099;
    struct Case {
        const char* what;
        std::function<QString()> file; // also arranges the failure
        const char* message;
    } cases[] = {
        {"missing file", [&] { return dir.filePath("missing.txt"); }, "ファイルを開けませんでした。"},
        {"above the size limit",
         [&] {
             const QString path = WriteFile("山\n", "huge.txt");
             QFile::resize(path, TWordPages::kMaxWordFileBytes + 1); // sparse
             return path;
         },
         "大きすぎるため単語ファイルとして開けません。"},
        {"no memory for the stroke lists",
         [&] {
             QByteArray words;
             for (int i = 0; i < kManyWords; ++i) words += "川\n";
             failingSize = kManyWords * sizeof(std::unique_ptr<TPenList>);
             return WriteFile(words, "many.txt");
         },
         "メモリが足りないため単語ファイルを開けませんでした。"},
    };
    for (const Case& c : cases) {
        frm->WordPages->WordListLoad(WriteFile("山\n川\n", "open.txt"));
        frm->WordPages->ActImgFExecute(); // on the second page
        Stroke(40, 40, 120, 60);
        const auto picture = Composite();
        const QStringList words = frm->WordList;
        std::vector<TPenList*> lists;
        for (const auto& l : frm->Doc.PenLists) lists.push_back(l.get());
        const int32_t strokes = frm->PenImage->PenList->Count();

        messages.clear();
        const QString file = c.file();
        frm->WordPages->WordListLoad(file);
        failingSize = 0;

        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message) + QStringLiteral("\n") +
                                        QDir::toNativeSeparators(file)})
            << c.what;
        EXPECT_EQ(frm->WordList, words) << c.what;
        EXPECT_EQ(frm->CrSt, 1) << c.what;
        ASSERT_EQ(frm->Doc.PenLists.size(), lists.size()) << c.what;
        for (size_t i = 0; i < lists.size(); ++i)
            EXPECT_EQ(frm->Doc.PenLists[i].get(), lists[i]) << c.what;
        EXPECT_EQ(frm->PenImage->PenList, lists[1]) << c.what;
        EXPECT_EQ(frm->PenImage->PenList->Count(), strokes) << c.what;
        EXPECT_EQ(Composite(), picture) << c.what;
        // The pages still work: back to the first and forth again shows the strokes.
        frm->WordPages->ActImgBExecute();
        frm->WordPages->ActImgFExecute();
        EXPECT_EQ(Composite(), picture) << c.what;
    }
}

// ---- the table of failures ----

// Everything of the open pages a failure must leave alone.
struct PagesState {
    QStringList words;
    int32_t current = 0;
    bool white = false;
    std::vector<TPenList*> lists;
    std::vector<std::vector<TPenE>> strokes; // of every word page, then the whiteboard
    TPenList* shown = nullptr;
    std::vector<uint8_t> picture;
};

bool SameElements(const std::vector<TPenE>& a, const std::vector<TPenE>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TPenE)) == 0);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef Q_OS_UNIX
QString ChannelAddress() {
    return plat::NamedChannelAddress(QString::fromLatin1(plat::kExpressKeyMessageName));
}
#endif

class FailureTableTest;

struct FailureRow {
    const char* name;
    // Needs file permissions to hold: skipped under root, run by the unprivileged runner.
    bool permissions = false;
    // Arranged before the main window is made.
    std::function<void(FailureTableTest&)> before;
    // Arranges the failure and meets it through the program's commands.
    std::function<void(FailureTableTest&)> act;
    // What the teacher is told, exactly (asked after the failure, in the test's own home);
    // none: the program falls back without a word.
    std::function<QStringList(const FailureTableTest&)> messages;
    // What else must hold afterwards.
    std::function<void(FailureTableTest&)> check;
    // Needs a disk that looks full (a file-size limit): skipped where there is none.
    bool fullDisk = false;
};

class FailureTableTest : public MainWindowTest, public ::testing::WithParamInterface<FailureRow> {
public:
    // The table's rows act on the window through these.
    using AppStateTest::folders;
    using AppStateTest::privateDir;
    using MainWindowTest::dir;
    using MainWindowTest::frm;
    using MainWindowTest::WriteFile;
    void SetUp() override {
        AppStateTest::SetUp();
        if (GetParam().permissions && RunsAsRoot())
            GTEST_SKIP() << "root ignores file permissions (run_unprivileged.sh runs this)";
        if (GetParam().permissions && !PosixPermissionsHold())
            GTEST_SKIP() << "a file mode does not lock files or folders on this system";
        if (GetParam().fullDisk && !FileSizeLimit::kAvailable)
            GTEST_SKIP() << "no per-process file-size limit on this system";
        ASSERT_TRUE(dir.isValid());
        if (GetParam().before) GetParam().before(*this);
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        frm->MessageShow = [this](const QString& text) { messages << text; };
        plat::SetFileDialogRunner([this](const plat::FileDialogRequest&) { return answer; });

        // Two word pages and the whiteboard, each with a stroke; the second word on show.
        frm->WordPages->WordListLoad(WriteFile("山川\n日本\n", "words.txt"));
        Stroke(40, 60, 300, 120);
        frm->WordPages->ActImgFExecute();
        Stroke(200, 80, 260, 300);
        frm->WordPages->ActWBrdExecute();
        Stroke(100, 100, 400, 100);
        frm->WordPages->ActWBrdExecute();
        ASSERT_FALSE(frm->isWhite);
        ASSERT_EQ(frm->CrSt, 1);
    }
    void TearDown() override {
        plat::SetFileDialogRunner({});
        if (frm) {
            // Permissions given back, so that the folder can be removed.
            for (const QString& path : lockedPaths)
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            frm.reset();
        }
        AppStateTest::TearDown();
    }

    PagesState State() const {
        PagesState s;
        s.words = frm->WordList;
        s.current = frm->CrSt;
        s.white = frm->isWhite;
        for (const auto& l : frm->Doc.PenLists) {
            s.lists.push_back(l.get());
            s.strokes.push_back(l->Elements());
        }
        s.strokes.push_back(frm->Doc.WBPenList->Elements());
        s.shown = frm->PenImage->PenList;
        s.picture = Composite();
        return s;
    }
    void SaveCommand() { frm->Commands->ActFileSaveExecute(*frm->Commands->ActFileSave); }

    std::optional<QString> answer;
    QStringList messages;
    QStringList lockedPaths;   // made inaccessible by a row
    QByteArray expectedCommon; // what a row's common store must still hold
};

const QString kSaveFailed = QStringLiteral("Can't Save Image. Capacity is insufficient.");

std::vector<FailureRow> FailureRows() {
    using T = FailureTableTest;
    auto load = [](T& t, const QString& path) { t.frm->WordPages->WordListLoad(path); };
    std::vector<FailureRow> rows;
    // Word files that cannot be taken: why, with the file's name.
    const auto wordFileMessage = [](const char* text, const char* name) {
        return [text, name](const T& t) {
            return QStringList{QString::fromUtf8(text) + QStringLiteral("\n") +
                               QDir::toNativeSeparators(t.dir.filePath(QString::fromUtf8(name)))};
        };
    };
    rows.push_back({"word_file_missing",
                    false,
                    {},
                    [load](T& t) { load(t, t.dir.filePath("missing.txt")); },
                    wordFileMessage("ファイルを開けませんでした。", "missing.txt"),
                    {}});
    rows.push_back({"word_file_empty",
                    false,
                    {},
                    [load](T& t) { load(t, t.WriteFile("", "empty.txt")); },
                    wordFileMessage("ファイルが空です。単語がありません。", "empty.txt"),
                    {}});
    rows.push_back({"word_file_unreadable",
                    true,
                    {},
                    [load](T& t) {
                        const QString path = t.WriteFile("山\n川\n", "locked.txt");
                        ASSERT_TRUE(QFile::setPermissions(path, {}));
                        t.lockedPaths << path;
                        load(t, path);
                    },
                    wordFileMessage("ファイルを開けませんでした。", "locked.txt"),
                    {}});
    rows.push_back({"word_file_binary",
                    false,
                    {},
                    [load](T& t) {
                        // A picture chosen by mistake: a PNG file, bytes of every value.
                        QImage image(64, 48, QImage::Format_RGB32);
                        for (int y = 0; y < image.height(); ++y)
                            for (int x = 0; x < image.width(); ++x)
                                image.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
                        QByteArray png;
                        QBuffer buffer(&png);
                        buffer.open(QIODevice::WriteOnly);
                        ASSERT_TRUE(image.save(&buffer, "PNG"));
                        load(t, t.WriteFile(png, "picture.txt"));
                    },
                    wordFileMessage("テキストファイルではないため、単語ファイルとして開けません。",
                                    "picture.txt"),
                    {}});
    rows.push_back({"word_file_with_a_nul",
                    false,
                    {},
                    [load](T& t) {
                        // Words, and one NUL among them (UTF-16 saved without its mark).
                        load(t, t.WriteFile(QByteArray("\x71\x5C\x1D\x5DN\0\n\0", 8), "null-byte.txt"));
                    },
                    wordFileMessage("テキストファイルではないため、単語ファイルとして開けません。",
                                    "null-byte.txt"),
                    {}});
    rows.push_back({"word_file_above_the_size_limit",
                    false,
                    {},
                    [load](T& t) {
                        const QString path = t.WriteFile("山\n", "huge.txt");
                        ASSERT_TRUE(QFile::resize(path, TWordPages::kMaxWordFileBytes + 1));
                        load(t, path);
                    },
                    wordFileMessage("大きすぎるため単語ファイルとして開けません。", "huge.txt"),
                    {}});
    rows.push_back(
        {"word_file_of_millions_of_lines",
         false,
         {},
         [load](T& t) {
             // Within the size limit, but far more words than pages anyone steps
             // through: refused before a list is made for each.
             load(t, t.WriteFile(QByteArray(TWordPages::kMaxWordFileBytes / 2, '\n'), "lines.txt"));
         },
         wordFileMessage("単語が多すぎるため開けません（100000 語まで）。", "lines.txt"),
         {}});
    rows.push_back({"save_into_an_unwritable_folder",
                    true,
                    {},
                    [](T& t) {
                        const QString folder = t.dir.filePath("locked");
                        ASSERT_TRUE(QDir().mkpath(folder));
                        ASSERT_TRUE(
                            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
                        t.lockedPaths << folder;
                        t.answer = folder + QStringLiteral("/page.png");
                        t.SaveCommand();
                    },
                    [](const T&) { return QStringList{kSaveFailed}; },
                    [](T& t) { EXPECT_FALSE(QFileInfo::exists(*t.answer)); }});
    rows.push_back({"save_onto_a_full_disk",
                    false,
                    {},
                    [](T& t) {
                        t.answer = t.dir.filePath("page.bmp"); // about 3 MB, no compression
                        FileSizeLimit full(64 * 1024);
                        ASSERT_TRUE(full.Ok());
                        t.SaveCommand();
                    },
                    [](const T&) { return QStringList{kSaveFailed}; },
                    [](T& t) {
                        // Neither the picture nor a part of it is left behind.
                        EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files),
                                  QStringList{"words.txt"});
                    },
                    true});
    // The recovery journal: a quiet notice in the tool bar, no message box, drawing goes on.
    const auto journalNoticeShown = [](T& t) {
        EXPECT_TRUE(t.frm->Panel1->Notice->isVisibleTo(t.frm.get()));
        EXPECT_EQ(t.frm->Panel1->Notice->text(), QStringLiteral("復元用の記録を書き込めません"));
    };
    rows.push_back({"recovery_journal_in_an_unwritable_state_folder",
                    true,
                    {},
                    [](T& t) {
                        const QString state = t.dir.filePath("state");
                        ASSERT_TRUE(QDir().mkpath(state));
                        ASSERT_TRUE(
                            QFile::setPermissions(state, QFile::ReadOwner | QFile::ExeOwner));
                        t.lockedPaths << state;
                        t.frm->RecoveryEnable(state + QStringLiteral("/inkwarde"));
                        t.frm->Recovery->Changed();
                        t.frm->Recovery->Tick();
                    },
                    {},
                    [=](T& t) {
                        journalNoticeShown(t);
                        EXPECT_TRUE(QDir(t.dir.filePath("state")).isEmpty());
                    }});
    rows.push_back({"recovery_journal_onto_a_full_disk",
                    false,
                    {},
                    [](T& t) {
                        t.frm->RecoveryEnable(t.dir.filePath("state"));
                        FileSizeLimit full(32); // the header fits, the first snapshot does not
                        ASSERT_TRUE(full.Ok());
                        t.frm->Recovery->Changed();
                        ASSERT_NE(t.frm->Recovery->Writer(), nullptr);
                        EXPECT_FALSE(t.frm->Recovery->Writer()->Flush());
                        t.frm->Recovery->Tick();
                    },
                    {},
                    journalNoticeShown,
                    true});
    rows.push_back({"settings_store_that_cannot_be_written",
                    false,
                    {},
                    [](T& t) {
                        // The maker's folder cannot be made where a file of that name is
                        // (on Windows: no lasting key under a volatile one).
                        t.folders.StoresBlock(true);
                        QTimer::singleShot(0, t.frm.get(), [&t] {
                            t.frm->SetupDlg->PageControl1->setCurrentIndex(1);
                            t.frm->SetupDlg->CBSelect->click();
                            t.frm->SetupDlg->OKBitBtn->click();
                        });
                        t.frm->Commands->ActFileSetup->Execute();
                    },
                    [](const T&) { return QStringList{QStringLiteral("設定の保存ができませんでした。")}; },
                    [](T& t) {
                        // The settings chosen are in force until the program ends.
                        EXPECT_EQ(ButtonArray, QStringLiteral("元戻,選択"));
                        EXPECT_TRUE(t.frm->Commands->TBLasso->Shown());
                    }});
    rows.push_back(
        {"settings_store_unparsable_on_a_full_disk",
         false,
         {},
         [](T& t) {
             // The common store, shared with other programs, edited by hand while the
             // program runs: a typo, and another program's keys that make it large.
             const QString folder = t.privateDir.path() + QStringLiteral("/config/Tolvanex");
             ASSERT_TRUE(QDir().mkpath(folder));
             QByteArray common("[Pen]\nPenCount 5\n[Other]\n");
             for (int i = 0; i < 200; ++i)
                 common += QByteArray("Key") + QByteArray::number(i) + "=a value of another\n";
             QFile file(folder + QStringLiteral("/Common.conf"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(common);
             file.close();
             // Room for the program's own store and for the common one as it was, not for
             // the common one with the program's values added. Made before the dialog's
             // clicks are queued, so that a failure here leaves no click for a later test.
             FileSizeLimit full(common.size() + 64);
             ASSERT_TRUE(full.Ok());
             QTimer::singleShot(0, t.frm.get(), [&t] {
                 t.frm->SetupDlg->SEWD1->setValue(40);
                 t.frm->SetupDlg->OKBitBtn->click();
             });
             t.frm->Commands->ActFileSetup->Execute();
             t.expectedCommon = common;
         },
         [](const T&) { return QStringList{QStringLiteral("設定の保存ができませんでした。")}; },
         [](T& t) {
             const QString folder = t.privateDir.path() + QStringLiteral("/config/Tolvanex");
             EXPECT_EQ(ReadAll(folder + QStringLiteral("/Common.conf")), t.expectedCommon);
             // The program's own store was written before.
             EXPECT_TRUE(
                 ReadAll(plat::RegistryStoreLocation(ProgramBaseName())).contains("StartOrder"));
             // The settings chosen are in force until the program ends.
             EXPECT_EQ(WBHWidth, 40);
         },
         true});
    rows.push_back(
        {"help_page_that_cannot_be_written",
         false,
         {},
         [](T& t) {
             const QString blocker = t.WriteFile("x", "cache-blocker");
             t.folders.CacheBaseSet(blocker + "/cache");
             t.frm->Commands->ActiHelp->Execute();
         },
         [](const T&) { return QStringList{QStringLiteral("ヘルプページを書き出せませんでした。")}; },
         {}});
#ifdef Q_OS_UNIX
    // Windows opens a page through the shell's file associations: no browser can be taken
    // away there without changing the system.
    rows.push_back({"help_page_without_a_browser",
                    false,
                    {},
                    [](T& t) {
                        // No program to open a page with can be found or started.
                        ScopedEnv path("PATH", QByteArray(""));
                        ScopedEnv browser("BROWSER", QByteArray(""));
                        t.frm->Commands->ActiHelp->Execute();
                    },
                    [](const T&) {
                        // The page is named, so that it can be opened by hand.
                        return QStringList{
                            QStringLiteral("ブラウザーを起動できませんでした。\n"
                                           "次のファイルをブラウザーで開いてください:\n") +
                            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QStringLiteral("/help/index.html")};
                    },
                    {}});
#endif
    // The channel's address taken by a socket or a plain file left behind: the program
    // takes the address over, and express keys sent there act (key 4 then key 5: to the
    // previous word and back).
    auto keysArrive = [](T& t) {
        EXPECT_NE(t.frm->CintiqButton1->UserMessage, 0u)
            << t.frm->CintiqButton1->ChannelError().toStdString();
        t.frm->Commands->UpdateAll(); // previous and next enabled, as the idle update does
        const QString message = QString::fromLatin1(plat::kExpressKeyMessageName);
        for (uint32_t code : {7u, 8u})
            ASSERT_EQ(SendAside(message, code).result, plat::SendResult::Sent);
        ASSERT_TRUE(WaitFor([&t] { return t.frm->CrSt == 0; }));
        for (uint32_t code : {9u, 10u})
            ASSERT_EQ(SendAside(message, code).result, plat::SendResult::Sent);
        ASSERT_TRUE(WaitFor([&t] { return t.frm->CrSt == 1; }));
    };
#ifdef Q_OS_UNIX
    // A socket or a file left behind: Windows' named pipes are no files and leave none.
    rows.push_back({"channel_address_taken_by_a_stale_socket",
                    false,
                    [](T&) { StaleSocketMake(ChannelAddress()); },
                    keysArrive,
                    {},
                    {}});
    rows.push_back({"channel_address_taken_by_a_stale_file",
                    false,
                    [](T&) {
                        QFile stale(ChannelAddress());
                        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
                        stale.write("left behind");
                    },
                    keysArrive,
                    {},
                    {}});
#else
    // Express keys sent on the channel act.
    rows.push_back({"channel_express_keys_arrive", false, {}, keysArrive, {}, {}});
#endif
    return rows;
}

TEST_P(FailureTableTest, GivesItsMessageAndLosesNothingOfTheOpenPages) {
    const FailureRow& row = GetParam();
    const PagesState before = State();
    row.act(*this);
    EXPECT_EQ(messages.join(" | ").toStdString(),
              (row.messages ? row.messages(*this) : QStringList()).join(" | ").toStdString());
    if (row.check) row.check(*this);

    const PagesState after = State();
    EXPECT_EQ(after.words, before.words);
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.white, before.white);
    EXPECT_EQ(after.lists, before.lists);
    ASSERT_EQ(after.strokes.size(), before.strokes.size());
    for (size_t i = 0; i < before.strokes.size(); ++i)
        EXPECT_TRUE(SameElements(after.strokes[i], before.strokes[i])) << "page " << i;
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_TRUE(after.picture == before.picture);
    // The pages still work: to the whiteboard and back shows the same page.
    frm->WordPages->ActWBrdExecute();
    frm->WordPages->ActWBrdExecute();
    EXPECT_TRUE(Composite() == before.picture);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTableTest, ::testing::ValuesIn(FailureRows()),
                         [](const ::testing::TestParamInfo<FailureRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
