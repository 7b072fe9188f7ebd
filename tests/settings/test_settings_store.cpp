// Loading and saving the settings: where the stores lie, what each key loads as, the
// limits, switching between the kinds of store, and damaged or unwritable stores. Every
// test has its own home and configuration folder.

#include "platform/store/SettingsStore.h"
#include "pens/PenModel.h"
#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "support/PrivateUserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <type_traits>
#include <variant>

namespace {

// The test literals are UTF-8, the Japanese values included, so they go through fromUtf8.
QString Str(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A row's value as text, to compare values of every kind.
QString ValueText(const TSettingRow& row) {
    // Strings come back as they are. Every numeric kind, bool included, goes through
    // QString::number's double overload, the only one that takes a format and a precision. With 17
    // significant digits, two different doubles never print the same, and 32-bit integers print
    // exactly; true prints as "1".
    return std::visit(
        [](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return *v;
            else
                return QString::number(*v, 'g', 17);
        },
        row.value);
}

// Gives a row's variable another value, one that its limit keeps and a store can hold.
void ValueChange(const TSettingRow& row) {
    // At a Clamp or InRange limit the value swaps between hi and lo: a value at hi goes to lo and
    // any other value goes to hi, so it stays within the limit and moves unless lo equals hi. A
    // Monitor value swaps between 0 and 1. A Mask value has bit 0 flipped. Any other integer gets
    // one added.
    std::visit(
        [&row](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            const TSettingLimit& limit = row.limit;
            if constexpr (std::is_same_v<T, bool>) {
                *v = !*v;
            } else if constexpr (std::is_same_v<T, QString>) {
                // An installed face, which the font setting keeps too.
                *v = *v == QStringLiteral("IPAGothic") ? QStringLiteral("IPAMincho")
                                                       : QStringLiteral("IPAGothic");
            } else if (limit.kind == TSettingLimitKind::Clamp ||
                       limit.kind == TSettingLimitKind::InRange) {
                *v = *v == static_cast<T>(limit.hi) ? static_cast<T>(limit.lo)
                                                    : static_cast<T>(limit.hi);
            } else if (limit.kind == TSettingLimitKind::Monitor) {
                *v = *v == 0 ? 1 : 0; // two monitors
            } else if constexpr (std::is_integral_v<T>) {
                // Bit 0 lies within every mask.
                *v = limit.kind == TSettingLimitKind::Mask ? *v ^ 1 : static_cast<T>(*v + 1);
            }
        },
        row.value);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in the order they are declared, so dir already exists when its paths are
    // handed to folders.
    PrivateUserFolders folders{dir.filePath("home"), dir.filePath("config")};
    // The system hooks set in SetUp read monitors and fonts through this, so a test changes them
    // just by assigning before it loads.
    int32_t monitors = 1;
    std::set<QString> fonts = {QStringLiteral("IPAGothic"), QStringLiteral("IPAMincho")};

    void SetUp() override {
        QDir().mkpath(dir.filePath("home"));
        LoadedUseReg = true;
        // With 60 the INI files lie in the documents folder, as IniFilesLieInTheDocumentsFolder
        // checks; with 51 they lie beside the program.
        OSVersion = 60;
        // The program path's last part, "inkwarde", names the program's own store and its INI file
        // "Inkwardeinkwarde.ini".
        SettingsSystem().ProgramPath = [] { return QStringLiteral("/opt/tools/inkwarde"); };
        SettingsSystem().MonitorCount = [this] { return monitors; };
        SettingsSystem().FontInstalled = [this](const QString& f) { return fonts.count(f) > 0; };
    }

    // What the registry-kind store of that name holds, as INI text.
    static QString Store(const char* name) { return PrivateUserFolders::StoreText(Str(name)); }
    static bool StoreExists(const char* name) { return PrivateUserFolders::StoreExists(Str(name)); }
    static void StoreRemove(const char* name) { PrivateUserFolders::StoreRemove(Str(name)); }
    QString Documents(const char* file) const { return folders.Documents(Str(file)); }
    qint64 lastSize = 0;
    // Each file written is longer than the one before (a leading comment pads it): the
    // registry kind keeps what it read while a file's size and time stay the same, and two
    // files written within one millisecond could otherwise look unchanged.
    QByteArray Padded(const QByteArray& bytes) {
        // A text that begins with 0xEF (a UTF-8 byte order mark) is left as it is, because a
        // padding comment in front would push the mark off the start. Any other text gets pad + 1
        // semicolons and a newline in front. For example, after a 40-byte file a 20-byte text gets
        // 21 semicolons: 21 + 1 + 20 = 42 bytes, longer than 40.
        QByteArray content = bytes;
        if (!bytes.startsWith('\xEF')) {
            const qint64 pad = std::max<qint64>(0, lastSize - bytes.size());
            content = QByteArray(pad + 1, ';') + "\n" + bytes;
        }
        // Recorded for unpadded texts too, so the next padded file is longer than this one as
        // well.
        lastSize = content.size();
        return content;
    }
    // Writes a file (an INI file, or what lies where a folder should be).
    void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // An ASSERT in a helper returns only from the helper; the test itself goes on, with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Padded(bytes));
    }
    // Makes the registry-kind store of that name hold bytes, as if written by hand.
    void WriteStore(const char* name, const QByteArray& bytes) {
        PrivateUserFolders::StoreWrite(Str(name), Padded(bytes));
    }
    // A file's text with its lines ended by "\n" (INI files end them with CR LF on Windows,
    // which the INI file's own tests check).
    static QString Read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // The "section/key" names of an INI text.
    static std::set<QString> KeysOf(const QString& text) {
        // A "[" line sets the section up to its "]"; any other line adds section, "/" and the text
        // before the first "=". For example "[Pen00]" then "PenWidth=4" gives "Pen00/PenWidth".
        // Empty lines are skipped.
        std::set<QString> keys;
        QString section;
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('[')))
                section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            else
                keys.insert(section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0));
        }
        return keys;
    }
    // Back to the built-in values, then load: what a fresh start sees.
    static void Restart() {
        // SettingsDefaultsSet leaves the pen tables' rows alone (EveryRowGoesBackToItsBuiltInValue
        // shows this), so the pen model's defaults are set as well before loading.
        SettingsDefaultsSet();
        PenModelDefaultsSet();
        SettingsLoad();
    }
};

TEST_F(SettingsStoreTest, FirstStartLoadsTheDefaultsAndSavesToTheRegistryKindAndCommonStore) {
    // With no store of any kind, loading gives the built-in values.
    SettingsLoad();
    EXPECT_TRUE(useReg);
    EXPECT_TRUE(Common);
    EXPECT_TRUE(StartMaximize);
    EXPECT_FALSE(StartOrder);
    EXPECT_EQ(TextFont, Str("ＭＳ 明朝"));
    EXPECT_TRUE(EndNumber);
    EXPECT_EQ(ButtonArray, Str("元戻")); // undo and redo on screen from the first start
    EXPECT_EQ(JPEGQuality, 100);
    EXPECT_EQ(PenCount, 5);
    EXPECT_DOUBLE_EQ(Zoom, 1.15);
    EXPECT_EQ(EraseDefault, 3);
    EXPECT_EQ(WBHWidth, 50);
    EXPECT_EQ(PenWidths, (std::array<int32_t, 5>{1, 2, 4, 8, 16}));
    EXPECT_EQ(PenColors[0].Name, QStringLiteral("Rainbow"));
    // Loading writes nothing.
    EXPECT_FALSE(StoreExists("inkwarde"));
    EXPECT_FALSE(StoreExists("Common"));

    ASSERT_TRUE(SettingsSave());
    // The program's store gets the application settings and Common=1 but no pen sections. The
    // common store gets the pen count and the whiteboard but not TextFont, which belongs to each
    // program.
    const QString app = Store("inkwarde");
    const QString common = Store("Common");
    EXPECT_TRUE(app.contains("JPEGQuality=100")) << app.toStdString();
    EXPECT_TRUE(app.contains("Common=1")) << app.toStdString();
    EXPECT_FALSE(app.contains("[Pen")) << app.toStdString();
    EXPECT_TRUE(common.contains("PenCount=5")) << common.toStdString();
    EXPECT_TRUE(common.contains("[WhiteBoard]")) << common.toStdString();
    EXPECT_FALSE(common.contains("TextFont")) << common.toStdString();
    // The application INI file is written too, without the switch while it is unchanged.
    EXPECT_TRUE(QFileInfo::exists(Documents("Inkwardeinkwarde.ini")));
    EXPECT_FALSE(Read(Documents("Inkwardeinkwarde.ini")).contains("useReg"));
}

// A save of the built-in values writes these keys and values, in this order, and no other:
// the program's own file the application settings and the switch, the common file the rest.
TEST_F(SettingsStoreTest, ASaveOfTheDefaultsWritesExactlyTheseKeys) {
    SettingsLoad();
    // Turning the switch off makes the save write INI files, whose text can be compared in full.
    useReg = false;
    ASSERT_TRUE(SettingsSave());
    const QString app = Str("[System]\n"
                            "useReg=0\n"
                            "StartMaximize=1\n"
                            "StartOrder=0\n"
                            "TextFont=ＭＳ 明朝\n"
                            "EndNumber=1\n"
                            "ButtonArray=元戻\n"
                            "SaveFileType=0\n"
                            "JPEGQuality=100\n"
                            "ToolBarScale=1\n"
                            "ExitConfirm=1\n"
                            "OrderCheck=0\n"
                            "OrderModel=0\n"
                            "ClassroomDisplay=0\n"
                            "NumbersOnTop=1\n"
                            "ReplaySpeed=1\n"
                            "PracticeGuides=0\n"
                            "OrderNumberContinue=1\n"
                            "Common=1\n");
    // Only presets Pen00 to Pen04 are written, as PenCount is 5. Colours are decimal integers: 255
    // is 0x0000FF, the preset that RandomBytesAndWrongKindsLoadAsDefaults expects.
    const QString common = Str("[System]\n"
                               "CrMonitor=0\n"
                               "Zoom=1.15\n"
                               "DTFButtonSet=0\n"
                               "[Pen]\n"
                               "PenCount=5\n"
                               "PenRevise=0\n"
                               "PenReviseValue=1\n"
                               "MarkerPenAlpha=100\n"
                               "PenPressure=0\n"
                               "[Pen00]\n"
                               "PenColor=255\n"
                               "PenWidth=4\n"
                               "PenAlpha=1\n"
                               "[Pen01]\n"
                               "PenColor=16711680\n"
                               "PenWidth=4\n"
                               "PenAlpha=1\n"
                               "[Pen02]\n"
                               "PenColor=65535\n"
                               "PenWidth=4\n"
                               "PenAlpha=1\n"
                               "[Pen03]\n"
                               "PenColor=16711935\n"
                               "PenWidth=16\n"
                               "PenAlpha=0\n"
                               "[Pen04]\n"
                               "PenColor=65280\n"
                               "PenWidth=16\n"
                               "PenAlpha=0\n"
                               "[WhiteBoard]\n"
                               "BrushColor=16777215\n"
                               "PenColor=12303291\n"
                               "HorizontalLine=1\n"
                               "VerticalLine=0\n"
                               "HWidth=50\n"
                               "VWidth=50\n");
    EXPECT_EQ(Read(Documents("Inkwardeinkwarde.ini")).toStdString(), app.toStdString());
    EXPECT_EQ(Read(Documents("InkwardeCommon.ini")).toStdString(), common.toStdString());

    // The registry kind holds the same keys (the switch stays in the INI file).
    useReg = true;
    // Only the key sets are compared here, not their order or values.
    ASSERT_TRUE(SettingsSave());
    std::set<QString> appKeys = KeysOf(app);
    // The switch is kept only in the INI file, so the registry kind's program store must lack it.
    appKeys.erase(QStringLiteral("System/useReg"));
    EXPECT_EQ(KeysOf(Store("inkwarde")), appKeys);
    EXPECT_EQ(KeysOf(Store("Common")), KeysOf(common));
}

TEST(SettingsTableTest, TheSettingsThatChangeInkAreMarked) {
    // The list is compared in order, not as a set.
    EXPECT_EQ(InkSettingKeys(),
              (QStringList{"EndNumber", "ClassroomDisplay", "NumbersOnTop", "PenRevise",
                           "PenReviseValue", "MarkerPenAlpha", "PenPressure"}));
}

TEST(SettingsTableTest, EachRowHasItsOwnKeyAndVariable) {
    std::set<QString> keys;
    std::set<const void*> values;
    for (const TSettingRow& row : SettingsTable()) {
        const QString name = row.section + QLatin1Char('/') + row.key;
        // Names are compared lowercased, so two rows whose keys differ only in case also count as
        // duplicates.
        EXPECT_TRUE(keys.insert(name.toLower()).second) << name.toStdString();
        // Every alternative of the variant is a pointer, so the lambda can return each of them as
        // const void* to check it is set and unique.
        const void* value = std::visit([](auto* v) -> const void* { return v; }, row.value);
        EXPECT_NE(value, nullptr) << name.toStdString();
        EXPECT_TRUE(values.insert(value).second) << name.toStdString();
        // The lookup must give back this very row, not an equal copy.
        EXPECT_EQ(SettingRowFind(row.section, row.key), &row) << name.toStdString();
    }
}

// Every row goes back to its built-in value: the settings' own rows by
// SettingsDefaultsSet, the pen tables' rows (and those only) by the pen model's.
TEST(SettingsTableTest, EveryRowGoesBackToItsBuiltInValue) {
    SettingsDefaultsSet();
    PenModelDefaultsSet();
    std::vector<QString> builtIn;
    // The built-in text of each row is kept by index, then every row is changed so that each reset
    // can be seen.
    for (const TSettingRow& row : SettingsTable()) builtIn.push_back(ValueText(row));
    for (const TSettingRow& row : SettingsTable()) ValueChange(row);
    SettingsDefaultsSet();
    const std::vector<TSettingRow>& rows = SettingsTable();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TSettingRow& row = rows[i];
        // Rows of pen presets (preset >= 0) and of the DefPen sections carry no default of their
        // own (monostate) and are not reset by SettingsDefaultsSet; only the other rows are
        // checked after it.
        const bool penTable = row.preset >= 0 || row.section.startsWith(QStringLiteral("DefPen"));
        EXPECT_EQ(std::holds_alternative<std::monostate>(row.defaultValue), penTable)
            << row.key.toStdString();
        if (!penTable) {
            EXPECT_EQ(ValueText(row), builtIn[i])
                << row.section.toStdString() << "/" << row.key.toStdString();
        }
    }
    // The pen model's reset brings back the remaining rows, so after both resets every row
    // matches.
    PenModelDefaultsSet();
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ValueText(rows[i]), builtIn[i])
            << rows[i].section.toStdString() << "/" << rows[i].key.toStdString();
}

// Every row the dialog's save writes comes back after a restart with the value it had, in
// the registry kind and common store, and moved to the program's own INI file.
TEST_F(SettingsStoreTest, EverySavedRowLoadsAgainAsItWasSaved) {
    // Two monitors, so the CrMonitor value of 1 that ValueChange gives is kept on loading
    // (SecondMonitorIsKeptOnlyWhenThereIsOne).
    monitors = 2;
    for (const bool moved : {false, true}) {
        // Each pass starts as a first start, with no store and no INI file.
        StoreRemove("inkwarde");
        StoreRemove("Common");
        QFile::remove(Documents("Inkwardeinkwarde.ini"));
        Restart();
        for (const TSettingRow& row : SettingsTable()) {
            // In the registry pass useReg and Common keep their values, so the settings stay in
            // the registry kind and common store. In the moved pass both flip, which sends
            // everything to the program's own INI file.
            const bool where =
                row.value == TSettingValuePtr{&useReg} || row.value == TSettingValuePtr{&Common};
            if (moved || !where) ValueChange(row);
        }
        EXPECT_EQ(useReg, !moved);
        // ValueChange moved PenCount from 5 to its limit's top, which must be kPenPresetCount, so
        // every preset gets saved and checked.
        EXPECT_EQ(PenCount, kPenPresetCount);
        std::vector<std::pair<const TSettingRow*, QString>> saved;
        // Rows saved as Never or Eraser are left out; the eraser size is written by
        // EraseDefaultSave instead (TheEraserSizeGoesWhereTheBaseSettingsLive).
        for (const TSettingRow& row : SettingsTable())
            if (row.save != TSettingSave::Never && row.save != TSettingSave::Eraser)
                saved.emplace_back(&row, ValueText(row));
        ASSERT_TRUE(SettingsSave());
        Restart();
        for (const auto& [row, text] : saved)
            EXPECT_EQ(ValueText(*row), text) << row->section.toStdString() << "/"
                                             << row->key.toStdString() << (moved ? " (INI)" : "");
    }
}

TEST_F(SettingsStoreTest, IniFilesLieInTheDocumentsFolderItselfOnTheNewerSystem) {
    // The path comes with the system's separators.
    const auto iniPath = [](const char* name) { return QDir::fromNativeSeparators(IniPathGet(name)); };
    // The ".exe" ending is dropped, so both program paths give the same file; each name gets the
    // prefix "Inkwarde".
    EXPECT_EQ(iniPath("/opt/tools/inkwarde"), Documents("Inkwardeinkwarde.ini"));
    EXPECT_EQ(iniPath("Common"), Documents("InkwardeCommon.ini"));
    EXPECT_EQ(iniPath("/opt/tools/inkwarde.exe"), Documents("Inkwardeinkwarde.ini"));
    // The data folder is made, and stays empty.
    EXPECT_TRUE(QFileInfo(Documents("Inkwarde")).isDir());
    EXPECT_TRUE(QDir(Documents("Inkwarde")).isEmpty());

    // At 51 the INI file lies beside the program with its ending replaced by ".ini"; "Common" has
    // no folder, so it stays a bare file name.
    OSVersion = 51;
    EXPECT_EQ(IniPathGet("/opt/tools/inkwarde.exe"), QStringLiteral("/opt/tools/inkwarde.ini"));
    EXPECT_EQ(IniPathGet("/opt/tools/inkwarde"), QStringLiteral("/opt/tools/inkwarde.ini"));
    EXPECT_EQ(IniPathGet("Common"), QStringLiteral("Common.ini"));
}

TEST_F(SettingsStoreTest, PresetsBeyondPenCountAreNeitherReadNorWritten) {
    QByteArray text = "[Pen]\nPenCount=3\n";
    // The section number is padded to two digits (Pen00 to Pen09). Preset i has colour 0x010101 *
    // (i + 1) and width 20 + i, so preset 2 is 0x030303 = 197379 with width 22.
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("[Pen%1]\nPenColor=%2\nPenWidth=%3\nPenAlpha=1\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(0x010101 * (i + 1))
                    .arg(20 + i)
                    .toUtf8();
    WriteStore("Common", text);
    SettingsLoad();
    EXPECT_EQ(PenCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PenPresets[i], (TPenType{0x010101 * (i + 1), 20 + i, 1})) << i;
    // After the presets are reset, loading again must leave presets 3 to 9 at their built-in
    // values, although the store holds sections for them.
    PenPresetsDefaultSet();
    const auto builtIn = PenPresets;
    SettingsLoad();
    for (int i = 3; i < 10; ++i) EXPECT_EQ(PenPresets[i], builtIn[i]) << i;

    // Preset 2 is written with its new width. Preset 5's section keeps the hand-written width 25
    // and colour 0x060606 = 394758. The saved keys come out in name order (PenAlpha, PenColor,
    // PenWidth), not the order of the INI files.
    PenPresets[2].PenWidth = 2;
    PenPresets[5].PenWidth = 2;
    ASSERT_TRUE(SettingsSave());
    const QString saved = Store("Common");
    EXPECT_TRUE(saved.contains("[Pen02]\nPenAlpha=1\nPenColor=197379\nPenWidth=2\n"))
        << saved.toStdString();
    // Preset 5 stays as it was written by hand.
    EXPECT_TRUE(saved.contains("[Pen05]\nPenAlpha=1\nPenColor=394758\nPenWidth=25\n"))
        << saved.toStdString();
}

// Zoom is clamped to 1.1 to 2.0, and a value that is no number gives the default 1.15. PenCount is
// clamped to 1 to 10, with 5 for text. PenReviseValue keeps 0 but gives 1 for -2. Widths of 0 or
// below give 50 and 7 is kept. BrushColor loses its top byte: 0x7F00FF00 gives 0x00FF00.
TEST_F(SettingsStoreTest, StoredValuesAreLimitedOnLoading) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        std::function<double()> value;
        double expected;
    } cases[] = {
        {"System", "Zoom", "5", [] { return Zoom; }, 2.0},
        {"System", "Zoom", "1.0", [] { return Zoom; }, 1.1},
        {"System", "Zoom", "1.5", [] { return Zoom; }, 1.5},
        {"System", "Zoom", "much", [] { return Zoom; }, 1.15},
        {"System", "Zoom", "nan", [] { return Zoom; }, 1.15},
        {"System", "CrMonitor", "2", [] { return CrMonitor; }, 0},
        {"System", "CrMonitor", "1", [] { return CrMonitor; }, 0}, // one monitor here
        {"System", "CrMonitor", "-1", [] { return CrMonitor; }, 0},
        {"Pen", "PenCount", "99999", [] { return PenCount; }, 10},
        {"Pen", "PenCount", "0", [] { return PenCount; }, 1},
        {"Pen", "PenCount", "five", [] { return PenCount; }, 5},
        {"Pen", "PenReviseValue", "-2", [] { return PenReviseValue; }, 1},
        {"Pen", "PenReviseValue", "0", [] { return PenReviseValue; }, 0},
        {"Pen", "MarkerPenAlpha", "300", [] { return MarkerPenAlpha; }, 44},
        {"Pen00", "PenWidth", "-4", [] { return PenPresets[0].PenWidth; }, 1},
        {"Pen00", "PenWidth", "500", [] { return PenPresets[0].PenWidth; }, 32},
        {"Pen00", "PenAlpha", "257", [] { return PenPresets[0].PenAlpha; }, 1},
        {"WhiteBoard", "HWidth", "0", [] { return WBHWidth; }, 50},
        {"WhiteBoard", "VWidth", "-30", [] { return WBVWidth; }, 50},
        {"WhiteBoard", "VWidth", "7", [] { return WBVWidth; }, 7},
        {"WhiteBoard", "BrushColor", "0x7F00FF00", [] { return WBBrushColor; }, 0x00FF00},
        {"DefPenColor02", "Color", "0x7FFFFFFF", [] { return PenColors[2].Color; }, 0x18FFFFFF},
    };
    for (const Case& c : cases) {
        // The common store holds only this one key, and Restart sets every default first, so no
        // value from an earlier case carries over.
        WriteStore("Common", QStringLiteral("[%1]\n%2=%3\n")
                                  .arg(Str(c.section), Str(c.key), Str(c.stored))
                                  .toUtf8());
        Restart();
        // Every value is compared as a double, so the integer settings compare exactly too.
        EXPECT_DOUBLE_EQ(c.value(), c.expected) << c.section << "/" << c.key << "=" << c.stored;
    }
    struct AppCase {
        const char* key;
        const char* stored;
        std::function<int32_t()> value;
        int32_t expected;
    } appCases[] = {
        {"JPEGQuality", "-7", [] { return JPEGQuality; }, 1},
        {"JPEGQuality", "250", [] { return JPEGQuality; }, 100},
        {"JPEGQuality", "high", [] { return JPEGQuality; }, 100},
        {"SaveFileType", "2", [] { return SaveFileType; }, 2},
        {"SaveFileType", "9", [] { return SaveFileType; }, 0},
        {"ToolBarScale", "2", [] { return ToolBarScale; }, 2},
        {"ToolBarScale", "3", [] { return ToolBarScale; }, 1},
        {"ToolBarScale", "-2", [] { return ToolBarScale; }, 1},
        {"ReplaySpeed", "0", [] { return ReplaySpeed; }, 0},
        {"ReplaySpeed", "2", [] { return ReplaySpeed; }, 2},
        {"ReplaySpeed", "3", [] { return ReplaySpeed; }, 1},
        {"ReplaySpeed", "-1", [] { return ReplaySpeed; }, 1},
        {"NumbersOnTop", "0", [] { return int32_t{NumbersOnTop}; }, 0},
        {"NumbersOnTop", "x", [] { return int32_t{NumbersOnTop}; }, 1},
        {"PracticeGuides", "1", [] { return int32_t{PracticeGuides}; }, 1},
        {"OrderNumberContinue", "0", [] { return int32_t{OrderNumberContinue}; }, 0},
        {"OrderNumberContinue", "x", [] { return int32_t{OrderNumberContinue}; }, 1},
        {"OrderNumberContinue", "1", [] { return int32_t{OrderNumberContinue}; }, 1},
        {"ClassroomDisplay", "1", [] { return int32_t{ClassroomDisplay}; }, 1},
        {"ClassroomDisplay", "0", [] { return int32_t{ClassroomDisplay}; }, 0},
        {"ClassroomDisplay", "-3", [] { return int32_t{ClassroomDisplay}; }, 1},
        {"ClassroomDisplay", "on", [] { return int32_t{ClassroomDisplay}; }, 0},
        {"ClassroomDisplay", "", [] { return int32_t{ClassroomDisplay}; }, 0},
        // The large tool bar comes with it, whatever ToolBarScale holds.
        {"ClassroomDisplay", "1", [] { return ToolBarScaleEffective(); }, 2},
        {"ClassroomDisplay", "0", [] { return ToolBarScaleEffective(); }, 1},
    };
    // Only the program's store is written in these cases, so the common store left by the last
    // case above is removed.
    StoreRemove("Common");
    // JPEGQuality is clamped to 1 to 100, and text gives 100. ToolBarScale outside 1 to 2 gives 1.
    // ReplaySpeed keeps 0 to 2 and otherwise gives 1. For the switches, a number is read as
    // nonzero for true ("-3" gives 1), and text or an empty value gives the default: 1 for
    // NumbersOnTop and OrderNumberContinue, 0 for ClassroomDisplay.
    for (const AppCase& c : appCases) {
        WriteStore("inkwarde", QStringLiteral("[System]\n%1=%2\n").arg(Str(c.key), Str(c.stored)).toUtf8());
        Restart();
        EXPECT_EQ(c.value(), c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsStoreTest, MenuWidthsAreClampedThenSorted) {
    WriteStore("Common", "[DefPenWidth00]\nWidth=40\n[DefPenWidth01]\nWidth=0\n"
                          "[DefPenWidth02]\nWidth=8\n[DefPenWidth03]\nWidth=3\n"
                          "[DefPenWidth04]\nWidth=16\n");
    SettingsLoad();
    // Widths are clamped to 1 to 32 first, so 40 becomes 32 and 0 becomes 1, then sorted: {32, 1,
    // 8, 3, 16} becomes {1, 3, 8, 16, 32}.
    EXPECT_EQ(PenWidths, (std::array<int32_t, 5>{1, 3, 8, 16, 32}));
}

TEST_F(SettingsStoreTest, ColourNamesOfOneIdeographicSpaceOrNothingBecomeCustom) {
    WriteStore("Common", Str("[DefPenColor01]\nName=　\nColor=0x123456\n"
                              "[DefPenColor02]\nName=\n[DefPenColor03]\nName=すみ\n")
                              .toUtf8());
    SettingsLoad();
    // The colour is still read when the name is replaced.
    EXPECT_EQ(PenColors[1].Name, Str("カスタム"));
    EXPECT_EQ(PenColors[1].Color, 0x123456);
    EXPECT_EQ(PenColors[2].Name, Str("カスタム"));
    EXPECT_EQ(PenColors[3].Name, Str("すみ"));
    EXPECT_EQ(PenColors[4].Name, QStringLiteral("Magenta")); // missing: built-in name
}

TEST_F(SettingsStoreTest, SecondMonitorIsKeptOnlyWhenThereIsOne) {
    monitors = 2;
    struct Case {
        const char* stored;
        int32_t expected;
    } cases[] = {{"1", 1}, {"2", 0}, {"0", 0}};
    for (const Case& c : cases) {
        WriteStore("Common", QByteArray("[System]\nCrMonitor=") + c.stored + "\n");
        Restart();
        EXPECT_EQ(CrMonitor, c.expected) << c.stored;
    }
}

TEST_F(SettingsStoreTest, AFontThatIsNotInstalledBecomesTheDefaultFace) {
    struct Case {
        const char* stored;
        const char* expected;
    } cases[] = {{"IPAGothic", "IPAGothic"}, {"No Such Face", "ＭＳ 明朝"}, {"", "ＭＳ 明朝"}};
    for (const Case& c : cases) {
        WriteStore("inkwarde", QByteArray("[System]\nTextFont=") + c.stored + "\n");
        Restart();
        EXPECT_EQ(TextFont, Str(c.expected)) << c.stored;
    }
}

TEST_F(SettingsStoreTest, AHandWrittenButtonListIsOneText) {
    // The comma stays part of a single text, through loading, saving and loading again.
    WriteStore("inkwarde", Str("[System]\nButtonArray=元戻,選択\n").toUtf8());
    SettingsLoad();
    EXPECT_EQ(ButtonArray, Str("元戻,選択"));
    ASSERT_TRUE(SettingsSave());
    Restart();
    EXPECT_EQ(ButtonArray, Str("元戻,選択"));
}

// Undo and redo are shown when no store holds the buttons; any stored list, an empty one
// too, stays as it is, in both kinds of store, and through a save and a restart.
TEST_F(SettingsStoreTest, UndoIsShownAtTheFirstStartAndAStoredButtonListIsKept) {
    struct Case {
        const char* name;
        const char* system; // the [System] lines of the program's store; nullptr: no store
        const char* expected;
    } cases[] = {
        {"no store at all", nullptr, "元戻"},
        {"a store without the buttons", "StartOrder=1\n", "元戻"},
        {"no buttons stored", "ButtonArray=\n", ""},
        {"the lasso alone stored", "ButtonArray=選択\n", "選択"},
        {"both stored", "ButtonArray=元戻,選択\n", "元戻,選択"},
    };
    // An absent key gives the first-start buttons, while a key stored empty stays empty. Both hold
    // for either kind of store, before and after a save.
    for (const bool ini : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (ini ? " (INI)" : " (registry)");
            StoreRemove("inkwarde");
            QFile::remove(Documents("Inkwardeinkwarde.ini"));
            if (ini) {
                // The switch to INI files always lives in the INI file.
                Write(Documents("Inkwardeinkwarde.ini"),
                      Str("[System]\nuseReg=0\n%1").arg(Str(c.system ? c.system : "")).toUtf8());
            } else if (c.system != nullptr) {
                WriteStore("inkwarde", Str("[System]\n%1").arg(Str(c.system)).toUtf8());
            }
            Restart();
            EXPECT_EQ(useReg, !ini) << what;
            EXPECT_EQ(ButtonArray, Str(c.expected)) << what;
            ASSERT_TRUE(SettingsSave()) << what;
            Restart();
            EXPECT_EQ(ButtonArray, Str(c.expected)) << what << ", saved and loaded again";
        }
    }
}

// The first save has the switch off, so it writes only INI files, and the program's registry-kind
// store never comes to exist.
TEST_F(SettingsStoreTest, SwitchingToIniFilesMovesTheSettingsAndBackAgain) {
    SettingsLoad();
    useReg = false;
    JPEGQuality = 55;
    WBHWidth = 30;
    ASSERT_TRUE(SettingsSave());
    EXPECT_TRUE(Read(Documents("Inkwardeinkwarde.ini")).contains("useReg=0"));
    EXPECT_TRUE(Read(Documents("Inkwardeinkwarde.ini")).contains("JPEGQuality=55"));
    EXPECT_TRUE(Read(Documents("InkwardeCommon.ini")).contains("HWidth=30"));
    EXPECT_FALSE(StoreExists("inkwarde"));

    Restart();
    EXPECT_FALSE(useReg);
    EXPECT_EQ(JPEGQuality, 55);
    EXPECT_EQ(WBHWidth, 30);

    // Back to the registry kind in the same run: the switch is written again.
    useReg = true;
    JPEGQuality = 66;
    ASSERT_TRUE(SettingsSave());
    // useReg is flipped and flipped back between the saves with no save in between; after the last
    // save a restart must still read the registry kind, with JPEGQuality 77 and the whiteboard
    // width carried across.
    useReg = false;
    useReg = true;
    JPEGQuality = 77;
    ASSERT_TRUE(SettingsSave());
    Restart();
    EXPECT_TRUE(useReg);
    EXPECT_EQ(JPEGQuality, 77);
    EXPECT_EQ(WBHWidth, 30);
}

TEST_F(SettingsStoreTest, HandWrittenIniFilesAreUsedWhenTheSwitchSaysSo) {
    // A file that starts with a byte order mark, with a lowercase section and an uppercase key, is
    // still read. Padded leaves such a file unpadded.
    Write(Documents("Inkwardeinkwarde.ini"),
          QByteArray("\xEF\xBB\xBF") + Str("[system]\nUSEREG=0\nButtonArray=選択\n").toUtf8());
    // Code page 932 text in the common file: "すみ" as a colour name.
    Write(Documents("InkwardeCommon.ini"),
          QByteArray("[Pen]\nPenCount=2\n[DefPenColor03]\nName=\x82\xB7\x82\xDD\n"));
    SettingsLoad();
    EXPECT_FALSE(useReg);
    EXPECT_EQ(ButtonArray, Str("選択"));
    EXPECT_EQ(PenCount, 2);
    EXPECT_EQ(PenColors[3].Name, Str("すみ"));
}

TEST_F(SettingsStoreTest, WithoutCommonTheBaseSettingsStayInTheProgramsOwnStore) {
    SettingsLoad();
    // With Common off, the base settings such as PenCount go to the program's own store and no
    // common store is made.
    Common = false;
    PenCount = 4;
    ASSERT_TRUE(SettingsSave());
    EXPECT_TRUE(Store("inkwarde").contains("PenCount=4"));
    EXPECT_FALSE(StoreExists("Common"));
    Restart();
    EXPECT_FALSE(Common);
    EXPECT_EQ(PenCount, 4);
}

TEST_F(SettingsStoreTest, TwoProgramsShareTheBaseSettingsButNotTheirOwn) {
    SettingsLoad();
    WBHWidth = 20;
    TextFont = QStringLiteral("IPAGothic");
    ASSERT_TRUE(SettingsSave());

    // A program named "other" shares the common store, so the whiteboard width carries over, but
    // it has no store of its own, so TextFont is the default face.
    SettingsSystem().ProgramPath = [] { return QStringLiteral("/opt/tools/other"); };
    Restart();
    EXPECT_EQ(WBHWidth, 20);
    EXPECT_EQ(TextFont, Str("ＭＳ 明朝"));
}

TEST_F(SettingsStoreTest, TheEraserSizeGoesWhereTheBaseSettingsLive) {
    SettingsLoad();
    EraseDefault = 1;
    // The eraser size goes into the common store under [Erase]; after both switches are turned off
    // it goes into the program's INI file instead.
    EraseDefaultSave();
    EXPECT_TRUE(Store("Common").contains("[Erase]\nDefault=1"))
        << Store("Common").toStdString();
    Restart();
    EXPECT_EQ(EraseDefault, 1);

    useReg = false;
    Common = false;
    ASSERT_TRUE(SettingsSave());
    EraseDefault = 2;
    EraseDefaultSave();
    EXPECT_TRUE(Read(Documents("Inkwardeinkwarde.ini")).contains("[Erase]\nDefault=2"));
    Restart();
    EXPECT_EQ(EraseDefault, 2);
}

TEST_F(SettingsStoreTest, StrokeOrderSwitchesAreWrittenAtOnceToTheProgramsOwnStore) {
    SettingsLoad();
    EXPECT_FALSE(OrderCheck);
    EXPECT_FALSE(OrderModel);
    OrderCheck = true;
    // The switch goes into the program's store at once, without the dialog's save, and stays out
    // of the common store.
    OrderSwitchesSave();
    EXPECT_TRUE(Store("inkwarde").contains("OrderCheck=1"))
        << Store("inkwarde").toStdString();
    EXPECT_FALSE(Store("Common").contains("Order"));
    Restart();
    EXPECT_TRUE(OrderCheck);
    EXPECT_FALSE(OrderModel);

    // INI files: the same keys in the program's INI file, also through the dialog's save.
    useReg = false;
    OrderModel = true;
    ASSERT_TRUE(SettingsSave());
    OrderCheck = false;
    // OrderModel, saved by the dialog's save in INI mode, survives a later immediate save of
    // OrderCheck.
    OrderSwitchesSave();
    Restart();
    EXPECT_FALSE(OrderCheck);
    EXPECT_TRUE(OrderModel);
    EXPECT_TRUE(Read(Documents("Inkwardeinkwarde.ini")).contains("OrderModel=1"))
        << Read(Documents("Inkwardeinkwarde.ini")).toStdString();
}

// 教室表示 is off until switched on; the menu command stores it at once, like the other
// stroke-order switches, and the settings dialog's save stores it too.
TEST_F(SettingsStoreTest, ClassroomDisplayIsOffByDefaultAndStoredAtOnce) {
    SettingsLoad();
    EXPECT_FALSE(ClassroomDisplay);
    ClassroomDisplay = true;
    OrderSwitchesSave();
    EXPECT_TRUE(Store("inkwarde").contains("ClassroomDisplay=1"))
        << Store("inkwarde").toStdString();
    EXPECT_FALSE(Store("Common").contains("ClassroomDisplay"));
    Restart();
    EXPECT_TRUE(ClassroomDisplay);
    // The stored ToolBarScale stays 1; only the effective scale follows ClassroomDisplay.
    EXPECT_EQ(ToolBarScale, 1); // the stored tool-bar value is left alone
    EXPECT_EQ(ToolBarScaleEffective(), 2);

    useReg = false;
    ClassroomDisplay = false;
    ASSERT_TRUE(SettingsSave());
    EXPECT_TRUE(Read(Documents("Inkwardeinkwarde.ini")).contains("ClassroomDisplay=0"))
        << Read(Documents("Inkwardeinkwarde.ini")).toStdString();
    ClassroomDisplay = true;
    Restart();
    EXPECT_FALSE(ClassroomDisplay);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenFailsTheSaveAndKeepsTheValues) {
    SettingsLoad();
    // The maker's folder cannot be made where a file of that name is (on Windows: no lasting
    // key under a volatile one).
    folders.StoresBlock(true);
    JPEGQuality = 40;
    EXPECT_FALSE(SettingsSave());
    EXPECT_EQ(JPEGQuality, 40);
    EraseDefaultSave(); // fails quietly
    OrderCheck = true;
    OrderSwitchesSave(); // also quietly
    EXPECT_TRUE(OrderCheck);
    folders.StoresBlock(false);

    // INI files where the documents folder is a file: the switch is not recorded, so it
    // goes back to what the next start will read.
    QDir(Documents("")).removeRecursively();
    // With a file where the documents folder should be, the INI save fails and useReg goes back to
    // true, the kind the next start will read.
    Write(dir.filePath("home/Documents"), "a file");
    useReg = false;
    EXPECT_FALSE(SettingsSave());
    EXPECT_TRUE(useReg);
    EXPECT_TRUE(SettingsSave() == false); // still nowhere to record it
}

TEST_F(SettingsStoreTest, RandomBytesAndWrongKindsLoadAsDefaults) {
    // A fixed seed gives the same 5000 bytes on every run.
    std::mt19937 random(1212);
    const auto junk = [&random] {
        QByteArray bytes(5000, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        return bytes;
    };
    WriteStore("inkwarde", junk());
    WriteStore("Common", junk());
    // Random bytes in the INI file do not turn the switch off, so loading still uses the registry
    // kind.
    Write(Documents("Inkwardeinkwarde.ini"), junk());
    SettingsLoad();
    EXPECT_TRUE(useReg);
    EXPECT_EQ(PenCount, 5);
    EXPECT_EQ(JPEGQuality, 100);
    EXPECT_EQ(WBHWidth, 50);
    EXPECT_EQ(PenWidths, (std::array<int32_t, 5>{1, 2, 4, 8, 16}));
    EXPECT_TRUE(SettingsSave());
    Restart();
    EXPECT_EQ(PenCount, 5);

    // Each key holds a value of the wrong kind or form, and each one gives its default on loading.
    WriteStore("Common", "[Pen]\nPenCount=lots\nMarkerPenAlpha=1,2\n[Pen00]\nPenColor=red\n"
                          "PenWidth=thick\n[WhiteBoard]\nHorizontalLine=maybe\nHWidth=\"\"\n"
                          "[System]\nZoom=@ByteArray(xyz)\n");
    WriteStore("inkwarde", "[System]\nStartMaximize=sometimes\nJPEGQuality=1e3\n");
    Restart();
    EXPECT_EQ(PenCount, 5);
    EXPECT_EQ(MarkerPenAlpha, 100);
    EXPECT_EQ(PenPresets[0], (TPenType{0x0000FF, 4, 1}));
    EXPECT_TRUE(WBHorizontalLine);
    EXPECT_EQ(WBHWidth, 50);
    EXPECT_DOUBLE_EQ(Zoom, 1.15);
    EXPECT_TRUE(StartMaximize);
    EXPECT_EQ(JPEGQuality, 100);
}

TEST_F(SettingsStoreTest, TabletKeysFallBackToTheFirstLayoutWhenNotStored) {
    // A value set before loading is replaced by the default when no store holds the key; it is not
    // kept.
    DTFButtonSet = 1;
    SettingsLoad();
    EXPECT_EQ(DTFButtonSet, 0);
    WriteStore("Common", "[System]\nDTFButtonSet=1\n");
    Restart();
    EXPECT_EQ(DTFButtonSet, 1);
}

// Numbering that goes on from the page's strokes is on until switched off, and the switch
// is an application setting like the other stroke-order options.
TEST_F(SettingsStoreTest, ContinuedNumberingIsOnByDefaultAndStoredWithTheApplication) {
    SettingsLoad();
    EXPECT_TRUE(OrderNumberContinue);
    OrderNumberContinue = false;
    ASSERT_TRUE(SettingsSave());
    // The switch is an application setting, so it appears only in the program's own store.
    EXPECT_TRUE(Store("inkwarde").contains("OrderNumberContinue=0"))
        << Store("inkwarde").toStdString();
    EXPECT_FALSE(Store("Common").contains("OrderNumberContinue"));
    Restart();
    EXPECT_FALSE(OrderNumberContinue);
    OrderNumberContinue = true;
    ASSERT_TRUE(SettingsSave());
    Restart();
    EXPECT_TRUE(OrderNumberContinue);
}

TEST_F(SettingsStoreTest, TheExitQuestionSwitchLivesInTheApplicationStore) {
    SettingsLoad();
    EXPECT_TRUE(ExitConfirm);
    ExitConfirm = false;
    ASSERT_TRUE(SettingsSave());
    // Like the stroke-order switches, it is written only to the program's own store.
    EXPECT_TRUE(Store("inkwarde").contains("ExitConfirm=0"))
        << Store("inkwarde").toStdString();
    EXPECT_FALSE(Store("Common").contains("ExitConfirm"));
    Restart();
    EXPECT_FALSE(ExitConfirm);
    ExitConfirm = true;
    ASSERT_TRUE(SettingsSave());
    Restart();
    EXPECT_TRUE(ExitConfirm);
}

} // namespace
