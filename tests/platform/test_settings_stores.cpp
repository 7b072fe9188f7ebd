// The two kinds of settings store: the INI file's reading and writing rules, the value
// kinds, and the registry kind's file on this system, each in a private folder.

#include "platform/store/IniFile.h"
#include "platform/store/SettingsStore.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateUserFolders.h"
#include "support/RunsAsRoot.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using plat::TIniFile;

// Returns an empty array both when the file cannot be opened and when it is empty, so a missing
// file compares equal to an empty one.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folders are made first, so a test can write a store file below a folder that does not
// exist yet. A failed ASSERT here ends only this helper and records the failure; the calling test
// carries on.
void FileWrite(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Turns a UTF-8 literal into a QString; every non-ASCII expectation goes through it, so the
// expected and tested text are decoded the same way.
QString Str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Text with its line breaks as this system's INI files are written: CR LF on Windows.
QByteArray Lines(QByteArray text) {
#ifdef _WIN32
    // On Windows "a\nb" becomes "a\r\nb"; elsewhere the bytes come back unchanged.
    text.replace("\n", "\r\n");
#endif
    return text;
}
// Goes through UTF-8 so non-ASCII characters survive while the breaks are changed.
QString Lines(const QString& text) {
    return QString::fromUtf8(Lines(text.toUtf8()));
}

// The parsed text mixes LF and CR LF endings, has a comment line, repeats a section and a key with
// other case, and has a line with no '=' and one with an empty name. So the cases show that
// lookups ignore case, that the first of equal names wins (80, not 10; 255, not 1), and that the
// malformed lines give no key.
TEST(IniFile, NamesMatchWithoutCaseAndFirstOfEqualNamesWins) {
    TIniFile ini;
    ini.Parse(Str("; comment\n[System]\r\nTextFont=ＭＳ 明朝\r\n  JPEGQuality = 80 \n"
                  "[system]\nJPEGQuality=10\n[Pen00]\nPenColor=255\npencolor=1\n"
                  "not a key\n=no name\n"));
    // An empty optional means Value reports the key as absent, which is different from a present
    // but empty value.
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    } cases[] = {
        {"System", "TextFont", Str("ＭＳ 明朝")},
        {"SYSTEM", "textfont", Str("ＭＳ 明朝")},
        {"System", "JPEGQuality", QStringLiteral("80")}, // blanks around key and value go
        {"Pen00", "PENCOLOR", QStringLiteral("255")},
        {"Pen00", "not a key", std::nullopt},
        {"Pen00", "", std::nullopt},
        {"Pen01", "PenColor", std::nullopt},
        {"System", "Missing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Value(Str(c.section), Str(c.key)), c.expected) << c.section << "/" << c.key;
}

// The value is a single ideographic space (U+3000). Blanks around a value are trimmed in the test
// above, but this character is kept.
TEST(IniFile, KeepsTheIdeographicSpaceOfAValue) {
    TIniFile ini;
    ini.Parse(Str("[DefPenColor00]\nName=　\n"));
    EXPECT_EQ(ini.Value("DefPenColor00", "Name"), Str("　"));
}

// Decode reports through its pointer whether a UTF-8 byte-order mark was present. Bytes that are
// valid UTF-8 decode as UTF-8 with or without the mark, and others fall back to code page 932.
// Empty bytes give an empty string and no mark.
TEST(IniFile, DecodesUtf8WithOrWithoutMarkElseCodePage932) {
    // "カスタム" in code page 932.
    const QByteArray sjis("\x83\x4A\x83\x58\x83\x5E\x83\x80");
    struct Case {
        QByteArray bytes;
        QString expected;
        bool bom;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF") + Str("カスタム").toUtf8(), Str("カスタム"), true},
        {Str("カスタム").toUtf8(), Str("カスタム"), false},
        {sjis, Str("カスタム"), false},
        {QByteArray("plain"), QStringLiteral("plain"), false},
        {QByteArray(), QString(), false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected one, so the check below fails unless
        // Decode writes it in every case, including when there is no mark.
        bool bom = !c.bom;
        EXPECT_EQ(TIniFile::Decode(c.bytes, &bom), c.expected) << c.bytes.toHex().constData();
        EXPECT_EQ(bom, c.bom) << c.bytes.toHex().constData();
    }
}

// Flush writes UTF-8 even though the file was read as code page 932, and keeps the comment and
// blank line in place. It changes TextFont in place, keeping the file's spelling of section and
// key. It puts the new key at the end of its section, before the blank line, and appends the new
// section at the end of the file.
TEST(IniFile, FlushRewritesTheWholeFileInUtf8KeepingOtherLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // A code page 932 file with a comment and a blank line.
    FileWrite(path, QByteArray("; \x83\x4A\n[System]\nTextFont=x\n\n[Pen]\nPenCount=3\n"));
    TIniFile ini(path);
    ini.SetValue("SYSTEM", "textfont", Str("カスタム")); // changes the existing key
    ini.SetValue("System", "ButtonArray", Str("元戻,選択"));
    ini.SetValue("WhiteBoard", "HWidth", "40");
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(FileBytes(path),
              Lines(Str("; カ\n[System]\nTextFont=カスタム\nButtonArray=元戻,選択\n\n[Pen]\n"
                        "PenCount=3\n[WhiteBoard]\nHWidth=40\n")
                        .toUtf8()));
    // Read back as UTF-8 now.
    EXPECT_EQ(TIniFile(path).Value("System", "TextFont"), Str("カスタム"));
}

// The mark at the start is written back. The break inside the value becomes a space, so
// "two\nlines" is written as "two lines" and the entry stays one line.
TEST(IniFile, KeepsAByteOrderMarkAndWritesNoBreakIntoAValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bom.ini");
    FileWrite(path, QByteArray("\xEF\xBB\xBF[A]\nk=1\n"));
    TIniFile ini(path);
    ini.SetValue("A", "k", "two\nlines");
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(FileBytes(path), Lines(QByteArray("\xEF\xBB\xBF[A]\nk=two lines\n")));
}

TEST(IniFile, AFailedFlushReportsFalseAndLeavesTheFile) {
    QTemporaryDir dir;
    // The temporary folder is writable, so this failure shows that Flush does not create missing
    // folders for its file.
    TIniFile missingFolder(dir.filePath("no/such/folder/x.ini"));
    missingFolder.SetValue("A", "k", "1");
    EXPECT_FALSE(missingFolder.Flush());

    // A "folder" that is a file cannot hold the file, whoever runs the test.
    FileWrite(dir.filePath("plain"), "not a folder");
    // Fails because the path runs through a regular file, which no permission can get around. The
    // file itself must keep its bytes.
    TIniFile underAFile(dir.filePath("plain/x.ini"));
    underAFile.SetValue("A", "k", "1");
    EXPECT_FALSE(underAFile.Flush());
    EXPECT_EQ(FileBytes(dir.filePath("plain")), QByteArray("not a folder"));

    // An existing file that is a folder is not replaced.
    QDir().mkpath(dir.filePath("folder.ini"));
    TIniFile folder(dir.filePath("folder.ini"));
    folder.SetValue("A", "k", "1");
    EXPECT_FALSE(folder.Flush());
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.ini")).isDir());
}

TEST(IniFile, RandomBytesReadWithoutHarm) {
    // A fixed seed makes every round repeat exactly. Each round's buffer is 0 to 3999 bytes long.
    std::mt19937 random(20261212);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes(static_cast<qsizetype>(random() % 4000), '\0');
        for (char& b : bytes) {
            // Biased towards the characters that structure an INI file.
            const uint32_t r = random() % 16;
            b = r == 0 ? '\n' : r == 1 ? '=' : r == 2 ? '[' : r == 3 ? ']' : char(random());
        }
        // Whatever the random text parses to, a value set afterwards reads back. Text() of the
        // result also parses again to the same Text(), so writing and re-reading is stable for
        // these inputs.
        TIniFile ini;
        ini.Parse(TIniFile::Decode(bytes));
        ini.SetValue("System", "k", "v");
        EXPECT_EQ(ini.Value("System", "k"), QStringLiteral("v"));
        // What is written reads back to the same entries.
        TIniFile again;
        again.Parse(ini.Text());
        EXPECT_EQ(again.Text(), ini.Text());
    }
}

// --- value kinds, on the INI kind (text) ---

class IniStoreTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, and path is built from dir, so dir must stay
    // declared first.
    QTemporaryDir dir;
    QString path = dir.filePath("s.ini");
    // Writes the given text as the whole file before opening, so every call starts from exactly
    // that content.
    std::unique_ptr<plat::TSettingsStore> Open(const char* text) {
        FileWrite(path, QByteArray(text));
        return plat::IniStoreOpen(path);
    }
};

// Blanks and a leading plus are accepted, and "0x" or "$" mark hex. Hex beyond the signed range
// wraps (0xFFFFFFFF gives -1), while decimal beyond it gives the default. Fractions, trailing text
// and empty text give the default, and the words true and False give 1 and 0.
TEST_F(IniStoreTest, IntegersAcceptDecimalAndHexAndGiveTheDefaultOtherwise) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"12", 12},         {" -7 ", -7},       {"+5", 5},           {"0x10", 16},
        {"$FF", 255},       {"0xFFFFFFFF", -1}, {"abc", 99},         {"", 99},
        {"1.5", 99},        {"12abc", 99},      {"99999999999", 99}, {"-2147483648", INT32_MIN},
        {"2147483648", 99}, {"true", 1},        {"False", 0},
    };
    for (const Case& c : cases) {
        auto store = Open((std::string("[S]\nk=") + c.text + "\n").c_str());
        EXPECT_EQ(store->ReadInteger("S", "k", 99), c.expected) << c.text;
    }
    // An empty file has no section S, so the default 99 comes back.
    EXPECT_EQ(Open("")->ReadInteger("S", "k", 99), 99);
}

// Given bytes are read instead of the file at path, decoded as file content would be. An empty
// array means no entries, not "read the file", which is why "d" comes back although the file holds
// "on disk". Flush then writes the store's entries over the file, so a fresh open sees "given" and
// 7.
TEST_F(IniStoreTest, AStoreGivenItsBytesReadsThemAndWritesItsFile) {
    FileWrite(path, "[S]\nk=on disk\n");
    // Decoded as a file's content would be: a byte-order mark, code page 932.
    auto store = plat::IniStoreOpen(path, QByteArray("\xEF\xBB\xBF[S]\nk=given\n"));
    EXPECT_EQ(store->ReadString("S", "k", "d"), QStringLiteral("given"));
    EXPECT_EQ(plat::IniStoreOpen(path, QByteArray("[S]\nk=\x8E\x52\n"))->ReadString("S", "k", "d"),
              Str("山"));
    EXPECT_EQ(plat::IniStoreOpen(path, QByteArray())->ReadString("S", "k", "d"),
              QStringLiteral("d"));
    store->WriteInteger("S", "n", 7);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(plat::IniStoreOpen(path)->ReadString("S", "k", "d"), QStringLiteral("given"));
    EXPECT_EQ(plat::IniStoreOpen(path)->ReadInteger("S", "n", 0), 7);
}

// Any integer other than 0 reads as true, negatives included. Non-integer text such as "yes" and
// empty text give the default, so "yes" follows def.
TEST_F(IniStoreTest, BooleansAreAnyIntegerAndTextStaysWhole) {
    struct Case {
        const char* text;
        bool def;
        bool expected;
    } cases[] = {
        {"1", false, true},  {"0", true, false},    {"-3", false, true},
        {"yes", true, true}, {"yes", false, false}, {"", true, true},
    };
    for (const Case& c : cases) {
        auto store = Open((std::string("[S]\nk=") + c.text + "\n").c_str());
        EXPECT_EQ(store->ReadBool("S", "k", c.def), c.expected) << c.text;
    }
    // The commas stay in the text; ReadString does not split it into a list.
    auto store = Open("[S]\nk=元戻,選択\n");
    EXPECT_EQ(store->ReadString("S", "k", "d"), Str("元戻,選択"));
    EXPECT_EQ(store->ReadString("S", "missing", "d"), QStringLiteral("d"));
}

// Every kind is stored as text: integers in decimal, booleans as 1 and 0, strings as UTF-8. The
// float's text form is not checked here, only that it reads back as 1.15 within EXPECT_DOUBLE_EQ's
// four-ulp tolerance.
TEST_F(IniStoreTest, WritesNumbersBooleansAndTextAsText) {
    auto store = Open("");
    store->WriteInteger("System", "JPEGQuality", 80);
    store->WriteBool("System", "EndNumber", true);
    store->WriteBool("System", "StartOrder", false);
    store->WriteString("System", "ButtonArray", Str("元戻,選択"));
    store->WriteFloat("System", "Zoom", 1.15);
    ASSERT_TRUE(store->Flush());
    const QString text = QString::fromUtf8(FileBytes(path));
    // Lines gives the expected break for this system, so contains() checks the line ending as
    // well.
    EXPECT_TRUE(text.contains(Lines(QStringLiteral("JPEGQuality=80\n"))));
    EXPECT_TRUE(text.contains(Lines(QStringLiteral("EndNumber=1\n"))));
    EXPECT_TRUE(text.contains(Lines(QStringLiteral("StartOrder=0\n"))));
    EXPECT_TRUE(text.contains(Lines(Str("ButtonArray=元戻,選択\n"))));
    auto again = plat::IniStoreOpen(path);
    EXPECT_DOUBLE_EQ(again->ReadFloat("System", "Zoom", 0), 1.15);
}

// nan and inf give the default just as text that is no number does.
TEST_F(IniStoreTest, FloatsGiveTheDefaultForTextThatIsNoNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"1.5", 1.5}, {"5", 5.0}, {"abc", 9.0}, {"nan", 9.0}, {"inf", 9.0}, {"", 9.0}};
    for (const Case& c : cases) {
        auto store = Open((std::string("[System]\nZoom=") + c.text + "\n").c_str());
        EXPECT_DOUBLE_EQ(store->ReadFloat("System", "Zoom", 9.0), c.expected) << c.text;
    }
}

// --- the registry kind on this system ---

class RegistryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The fixture's folders point the stores' files below dir. File gives where a store's file is
    // expected: name plus .conf inside the maker's folder directly under dir.
    PrivateUserFolders folders{dir.filePath("home"), dir.path()};
    QString File(const char* name) {
        return dir.filePath(QStringLiteral("Tolvanex/%1.conf").arg(QString::fromUtf8(name)));
    }
};

TEST_F(RegistryStoreTest, LivesInTheMakersFolderOfTheConfigurationFolder) {
#ifdef _WIN32
    // The maker's key under the user's software key, once the test's own key is gone.
    plat::RegistryRootSet(QString());
    EXPECT_EQ(plat::RegistryRoot(), QStringLiteral("HKEY_CURRENT_USER\\Software\\Tolvanex"));
    EXPECT_EQ(plat::RegistryStoreLocation("inkwarde"),
              QStringLiteral("HKEY_CURRENT_USER\\Software\\Tolvanex\\inkwarde"));
    EXPECT_EQ(plat::RegistryStoreLocation("Common"),
              QStringLiteral("HKEY_CURRENT_USER\\Software\\Tolvanex\\Common"));
#else
    EXPECT_EQ(plat::RegistryStoreLocation("inkwarde"), File("inkwarde"));
    EXPECT_EQ(plat::RegistryStoreLocation("Common"), File("Common"));
    // With XDG_CONFIG_HOME empty, the XDG base directory rule falls back to HOME/.config, so the
    // location moves below the substituted home.
    ScopedEnv noConfig("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", dir.filePath("home").toUtf8());
    EXPECT_EQ(plat::RegistryStoreLocation("inkwarde"),
              dir.filePath("home/.config/Tolvanex/inkwarde.conf"));
#endif
}

// The stores follow a root put in place (a test's own), and what was written under one root
// is not seen under another.
TEST_F(RegistryStoreTest, StoresFollowTheRootPutInPlace) {
    const QString root = plat::RegistryRoot();
    // other adds one level to the fixture's root, using the root's own separator: a backslash for
    // a registry key (one starting HKEY_), a slash for a folder.
    const QString other = root + (root.startsWith(QStringLiteral("HKEY_")) ? "\\other" : "/other");
    plat::RegistryRootSet(other);
    // other.at(root.size()) is that separator, so the location must lie below other, not just
    // begin with the same text.
    EXPECT_TRUE(plat::RegistryStoreLocation("inkwarde").startsWith(other + other.at(root.size())))
        << plat::RegistryStoreLocation("inkwarde").toStdString();
    {
        // The store lives in its own scope, so it is gone before the root is switched back.
        auto store = plat::RegistryStoreOpen("inkwarde");
        store->WriteInteger("Pen", "PenCount", 3);
        EXPECT_TRUE(store->Flush());
    }
    plat::RegistryRootSet(root);
    // Under the first root the value written under other is not seen, so the default 5 comes back.
    // Under other it reads 3 again.
    EXPECT_EQ(plat::RegistryStoreOpen("inkwarde")->ReadInteger("Pen", "PenCount", 5), 5);
    plat::RegistryRootSet(other);
    EXPECT_EQ(plat::RegistryStoreOpen("inkwarde")->ReadInteger("Pen", "PenCount", 5), 3);
    // Back to the fixture's root: the system's own where the fixture put none in place.
    plat::RegistryRootSet(QString());
    if (plat::RegistryRoot() != root) plat::RegistryRootSet(root);
    EXPECT_EQ(plat::RegistryRoot(), root);
}

// The file is placed by hand, as a user might write it. The comma list reads back as one string,
// and 70 and 0 read as an integer and a boolean.
TEST_F(RegistryStoreTest, AHandWrittenListOfButtonsReadsAsOneText) {
    PrivateUserFolders::StoreWrite("inkwarde", Str("[System]\nButtonArray=元戻,選択\nTextFont=IPAGothic\n"
                                    "JPEGQuality=70\nEndNumber=0\n")
                                    .toUtf8());
    auto store = plat::RegistryStoreOpen("inkwarde");
    EXPECT_EQ(store->ReadString("System", "ButtonArray", ""), Str("元戻,選択"));
    EXPECT_EQ(store->ReadString("System", "TextFont", ""), QStringLiteral("IPAGothic"));
    EXPECT_EQ(store->ReadInteger("System", "JPEGQuality", 100), 70);
    EXPECT_FALSE(store->ReadBool("System", "EndNumber", true));
}

TEST_F(RegistryStoreTest, WrittenValuesReadBackWithTheirKinds) {
    {
        auto store = plat::RegistryStoreOpen("inkwarde");
        store->WriteString("System", "ButtonArray", Str("元戻,選択"));
        store->WriteString("System", "TextFont", Str("ＭＳ 明朝"));
        // A value with the top byte set reads back exactly. 0xFFFFFF is expected in the file as
        // decimal 16777215.
        store->WriteInteger("Pen00", "PenColor", 0x08000001);
        store->WriteInteger("WhiteBoard", "BrushColor", 0xFFFFFF);
        store->WriteBool("System", "StartOrder", true);
        store->WriteFloat("System", "Zoom", 1.15);
        ASSERT_TRUE(store->Flush());
    }
    // Reads the file itself, so the text form is checked and not only the round trip.
    const QString text = PrivateUserFolders::StoreText("inkwarde");
    EXPECT_TRUE(text.contains("StartOrder=1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("BrushColor=16777215\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Zoom=1.15\n")) << text.toStdString();

    auto store = plat::RegistryStoreOpen("inkwarde");
    EXPECT_EQ(store->ReadString("System", "ButtonArray", ""), Str("元戻,選択"));
    EXPECT_EQ(store->ReadString("System", "TextFont", ""), Str("ＭＳ 明朝"));
    EXPECT_EQ(store->ReadInteger("Pen00", "PenColor", 0), 0x08000001);
    EXPECT_EQ(store->ReadInteger("WhiteBoard", "BrushColor", 0), 0xFFFFFF);
    EXPECT_TRUE(store->ReadBool("System", "StartOrder", false));
    EXPECT_DOUBLE_EQ(store->ReadFloat("System", "Zoom", 0), 1.15);
}

TEST_F(RegistryStoreTest, AFolderThatCannotBeMadeFailsTheFlush) {
    // The maker's folder cannot be made where a file of that name is (on Windows: the
    // store's lasting key cannot be made under a volatile one).
    folders.StoresBlock(true);
    auto store = plat::RegistryStoreOpen("inkwarde");
    EXPECT_EQ(store->ReadInteger("Erase", "Default", 3), 3);
    store->WriteInteger("Erase", "Default", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(PrivateUserFolders::StoreExists("inkwarde"));
#ifndef _WIN32
    // The blocking file keeps its bytes; the failed flush neither replaced nor removed it.
    EXPECT_EQ(FileBytes(dir.filePath("Tolvanex")), QByteArray("a file"));
#endif
}

// A write that does not reach the disk fails the flush, also when the file could not be
// parsed when it was read (QSettings then keeps reporting that instead), and the file keeps
// what it held: a full disk may have left it cut short, so it is written back.
TEST_F(RegistryStoreTest, AWriteThatDoesNotReachTheDiskFailsTheFlush) {
    struct File {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"typo", "[Pen]\nPenCount 4\nPenRevise=1\n"},
        {"clean", "[Pen]\nPenCount=4\nPenRevise=1\n"},
    };
    struct Failure {
        const char* what;
        bool permissions; // needs them to hold: run by run_unprivileged.sh under root
        bool fullDisk;    // needs a file-size limit, which Windows does not have
        // around sets up the failure, runs the flush inside it, and undoes the setup afterwards.
        std::function<void(const std::function<void()>& flush)> around;
    } failures[] = {
        {"read-only-folder", true, false,
         [this](const std::function<void()>& flush) {
             const QString folder = dir.filePath("Tolvanex");
             // The owner may read and enter the folder but not write in it, so no file there can
             // be created or replaced. Write permission is restored afterwards so later cases and
             // the temporary folder's removal can proceed.
             ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
             flush();
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
        // Room for the file as it was, not for what is written.
        {"full-disk", false, true,
         [](const std::function<void()>& flush) {
             // The test files are about 30 bytes, under the 64-byte limit. The rewrite carries a
             // 200-letter TextFont, so it cannot fit.
             FileSizeLimit full(64);
             ASSERT_TRUE(full.Ok());
             flush();
         }},
    };
    // 200 characters make the written text far larger than the 64-byte limit of the full-disk
    // case.
    const QString longName(200, QLatin1Char('x'));
    for (const Failure& f : failures) {
        // A failure that cannot be set up in this run is skipped rather than counted as failed.
        if (f.permissions && !PosixPermissionsHold()) continue;
        if (f.fullDisk && !FileSizeLimit::kAvailable) continue;
        for (const File& file : files) {
            // Each case has a store of its own, read afresh.
            const QString name = QStringLiteral("%1-%2").arg(f.what, file.what);
            const QString path = plat::RegistryStoreLocation(name);
            const std::string what = name.toStdString();
            FileWrite(path, file.bytes);
            auto store = plat::RegistryStoreOpen(name);
            // Confirms the store read the file, even the one whose line lacks '='.
            EXPECT_EQ(store->ReadInteger("Pen", "PenRevise", 0), 1) << what;
            store->WriteInteger("Pen", "PenCount", 3);
            store->WriteInteger("Pen", "PenRevise", 0);
            store->WriteString("System", "TextFont", longName);
            f.around([&] { EXPECT_FALSE(store->Flush()) << what; });
            // The store is ended before the file is compared, so whatever it does as it ends is
            // included.
            store.reset();
            // The file must hold exactly its old bytes, and the folder must hold only that file,
            // with no leftover temporary or backup file.
            EXPECT_EQ(FileBytes(path), file.bytes) << what;
            EXPECT_EQ(QDir(dir.filePath("Tolvanex")).entryList(QDir::Files),
                      QStringList{QFileInfo(path).fileName()})
                << what;
            // Removed so the next case's folder listing sees only its own file.
            QFile::remove(path);
        }
    }
    // Where it can be written, the flush succeeds and the file holds the values.
    for (const File& file : files) {
        const QString name = QStringLiteral("written-%1").arg(file.what);
        PrivateUserFolders::StoreWrite(name, file.bytes);
        auto store = plat::RegistryStoreOpen(name);
        store->WriteInteger("Pen", "PenCount", 3);
        store->WriteInteger("Pen", "PenRevise", 0);
        store->WriteFloat("System", "Zoom", 1.25);
        store->WriteString("System", "TextFont", Str("ＭＳ 明朝"));
        store->WriteString("System", "ButtonArray", Str("元戻,選択"));
        EXPECT_TRUE(store->Flush()) << file.what;
        const QString text = PrivateUserFolders::StoreText(name);
        EXPECT_TRUE(text.contains("PenCount=3\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("PenRevise=0\n")) << text.toStdString();
    }
}

TEST_F(RegistryStoreTest, RandomBytesAndWrongKindsReadAsDefaultsAndCanBeRewritten) {
    std::mt19937 random(7);
    // 3000 bytes from a fixed seed, so the same junk is written every run.
    QByteArray junk(3000, '\0');
    for (char& b : junk) b = static_cast<char>(random());
    PrivateUserFolders::StoreWrite("junk", junk);
    {
        auto store = plat::RegistryStoreOpen("junk");
        EXPECT_EQ(store->ReadInteger("Pen", "PenCount", 5), 5);
        EXPECT_EQ(store->ReadString("System", "TextFont", "d"), QStringLiteral("d"));
        store->WriteInteger("Pen", "PenCount", 3);
        EXPECT_TRUE(store->Flush());
    }
    // A fresh store reads the 3 that replaced the junk.
    EXPECT_EQ(plat::RegistryStoreOpen("junk")->ReadInteger("Pen", "PenCount", 5), 3);

    // Values of the wrong kind: text for an integer, a quoted float, a comma list read as an
    // integer, and a serialized variant. Each read below gives its default, for the variant under
    // both integer and string reads.
    PrivateUserFolders::StoreWrite("kinds", "[Pen]\nPenCount=many\n[System]\nZoom=\"big\"\nButtonArray=1,2\n"
                             "CrMonitor=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPoint)\n");
    auto store = plat::RegistryStoreOpen("kinds");
    EXPECT_EQ(store->ReadInteger("Pen", "PenCount", 5), 5);
    EXPECT_DOUBLE_EQ(store->ReadFloat("System", "Zoom", 1.15), 1.15);
    EXPECT_EQ(store->ReadInteger("System", "ButtonArray", 4), 4);
    EXPECT_EQ(store->ReadInteger("System", "CrMonitor", 0), 0);
    EXPECT_EQ(store->ReadString("System", "CrMonitor", "d"), QStringLiteral("d"));
}

} // namespace
