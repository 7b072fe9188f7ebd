// Settings loaded from stores filled with random keys and values: loading never crashes
// and every value it leaves is within its limits.
//
// The stores are kept in memory, so that an input costs no file writes: INI files are the
// program's own INI stores over random bytes (the same reader as a file on disk), and the
// registry-kind stores hand back values of every kind a registry or a QSettings file can
// hold (text, lists, numbers of each width, booleans, raw bytes, kinds of no use here).
// Which INI file or registry store is asked for, and in which order, is up to the load;
// each gets the next part of the input when it is first opened.

#include "platform/store/SettingsStore.h"
#include "pens/PenModel.h"
#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "settings check failed: %s\n", what);
    std::abort();
}

// The sections and keys of the settings table, each once, and sections no setting has: a
// preset past the last and a section name in other case.
std::vector<std::string> TableNames(bool sections) {
    std::vector<std::string> names;
    for (const TSettingRow& row : SettingsTable()) {
        const std::string name = (sections ? row.section : row.key).toStdString();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (sections) names.insert(names.end(), {"Pen10", "system"});
    return names;
}
const std::vector<std::string> kSections = TableNames(true);
const std::vector<std::string> kKeys = TableNames(false);
const std::vector<std::string> kValues = {"0",           "1",
                                          "-1",          "2",
                                          "3",           "11",
                                          "101",         "255",
                                          "256",         "2147483647",
                                          "-2147483648", "2147483648",
                                          "0x7FFFFFFF",  "0xFFFFFFFF",
                                          "$FF",         "1e308",
                                          "-1e308",      "nan",
                                          "inf",         "0.0001",
                                          "1,5",         "",
                                          " ",           "true",
                                          "IPAMincho",   "\xEF\xBC\x91",
                                          "\xE3\x80\x80"};

std::string Entry(FuzzedDataProvider& in, const std::vector<std::string>& words) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeRandomLengthString(16);
    return words[in.ConsumeIntegralInRange<size_t>(0, words.size() - 1)];
}

QString Text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An INI file of random entries, mostly of known sections, keys and telling values.
QByteArray RandomIni(FuzzedDataProvider& in) {
    std::string text;
    if (in.ConsumeBool()) text += "\xEF\xBB\xBF";
    const int entries = in.ConsumeIntegralInRange(0, 40);
    std::string section;
    for (int i = 0; i < entries && in.remaining_bytes() > 0; ++i) {
        if (section.empty() || in.ConsumeIntegralInRange(0, 3) == 0) {
            section = Entry(in, kSections);
            text += "[" + section + "]\n";
        }
        text += Entry(in, kKeys) + "=" + Entry(in, kValues) + "\n";
    }
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A value of one of the kinds a registry-kind store can hand back.
QVariant RandomValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 10)) {
    case 0:
        return QStringList{Text(Entry(in, kValues)), Text(Entry(in, kValues))};
    case 1:
        return in.ConsumeIntegral<int32_t>();
    case 2:
        return in.ConsumeIntegral<uint32_t>();
    case 3:
        return static_cast<qlonglong>(in.ConsumeIntegral<int64_t>());
    case 4:
        return static_cast<qulonglong>(in.ConsumeIntegral<uint64_t>());
    case 5:
        return in.ConsumeBool();
    case 6: {
        constexpr double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(), -1e308, 0.0, 1.5};
        if (in.ConsumeBool()) return kSpecial[in.ConsumeIntegralInRange(0, 4)];
        return in.ConsumeFloatingPoint<double>();
    }
    case 7: {
        // Raw bytes: the 8 bytes of a double more often than any other length.
        const size_t n = in.ConsumeBool() ? 8 : in.ConsumeIntegralInRange<size_t>(0, 12);
        const std::string bytes = in.ConsumeBytesAsString(n);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    case 8:
        return QPoint(in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>());
    case 9:
        return QVariant();
    default:
        return Text(Entry(in, kValues));
    }
}

// A registry-kind store held in memory.
class MemoryStore final : public plat::TSettingsStore {
public:
    std::map<std::pair<QString, QString>, QVariant> values;

    bool Flush() override { return true; }

protected:
    std::optional<QVariant> Value(const QString& section, const QString& key) const override {
        const auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void SetValue(const QString& section, const QString& key, const QVariant& value) override {
        values[{section, key}] = value;
    }
    QVariant FloatValue(double value) const override { return value; }
};

std::unique_ptr<plat::TSettingsStore> RandomRegistry(FuzzedDataProvider& in) {
    auto store = std::make_unique<MemoryStore>();
    const int entries = in.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < entries && in.remaining_bytes() > 0; ++i) {
        const QString section = Text(Entry(in, kSections));
        const QString key = Text(Entry(in, kKeys));
        store->values[{section, key}] = RandomValue(in);
    }
    return store;
}

// The stores one input has opened: each keeps its content for the rest of the load.
struct Stores {
    FuzzedDataProvider* in = nullptr;
    std::map<QString, QByteArray> iniFiles;
    std::map<QString, std::unique_ptr<plat::TSettingsStore>> registry;

    std::unique_ptr<plat::TSettingsStore> Ini(const QString& fileName) {
        auto it = iniFiles.find(fileName);
        if (it == iniFiles.end()) it = iniFiles.emplace(fileName, RandomIni(*in)).first;
        return plat::IniStoreOpen(fileName, it->second);
    }
    std::unique_ptr<plat::TSettingsStore> Registry(const QString& name) {
        auto it = registry.find(name);
        if (it == registry.end()) it = registry.emplace(name, RandomRegistry(*in)).first;
        // The load owns what it opens; it gets a copy of the values.
        auto copy = std::make_unique<MemoryStore>();
        copy->values = static_cast<MemoryStore&>(*it->second).values;
        return copy;
    }
};

void CheckLimits(int32_t monitors) {
    Check(SaveFileType >= 0 && SaveFileType <= 2, "SaveFileType");
    Check(JPEGQuality >= 1 && JPEGQuality <= 100, "JPEGQuality");
    Check(ToolBarScale == 1 || ToolBarScale == 2, "ToolBarScale");
    Check(ReplaySpeed >= 0 && ReplaySpeed <= 2, "ReplaySpeed");
    Check(std::isfinite(Zoom) && Zoom >= 1.1 && Zoom <= 2.0, "Zoom");
    Check(PenCount >= 1 && PenCount <= kPenPresetCount, "PenCount");
    Check(PenReviseValue >= 0, "PenReviseValue");
    Check(MarkerPenAlpha >= 0 && MarkerPenAlpha <= 255, "MarkerPenAlpha");
    Check(WBHWidth >= 1 && WBVWidth >= 1, "grid spacing");
    Check(WBBrushColor <= 0xFFFFFF && WBPenColor <= 0xFFFFFF, "whiteboard colours");
    for (uint32_t color : WBBoardColors) Check(color <= 0xFFFFFF, "board colour");
    Check(CrMonitor >= 0 && CrMonitor < monitors, "CrMonitor");
    Check(TextFont == QStringLiteral("IPAMincho") ||
              TextFont == QString::fromUtf8(kDefaultTextFont),
          "TextFont is an installed face or the default");
    for (const TPenType& pen : PenPresets) {
        Check(pen.PenWidth >= 1 && pen.PenWidth <= 32, "preset width");
        Check((pen.PenColor & ~MENU_COLOR_MASK) == 0, "preset colour");
    }
    for (const TPenColorE& entry : PenColors) {
        Check((entry.Color & ~MENU_COLOR_MASK) == 0, "menu colour");
        Check(!entry.Name.isEmpty(), "menu colour name");
    }
    for (size_t i = 0; i < PenWidths.size(); ++i) {
        Check(PenWidths[i] >= 1 && PenWidths[i] <= 32, "menu width");
        Check(i == 0 || PenWidths[i - 1] <= PenWidths[i], "menu widths sorted");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    // The documents folder that the INI paths name is made once, in a private home.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Stores stores;
    stores.in = &in;
    const int32_t monitors = in.ConsumeIntegralInRange(1, 4);
    // Both rules for where INI files lie.
    OSVersion = in.ConsumeBool() ? 60 : 51;
    TSettingsSystem& system = SettingsSystem();
    system.ProgramPath = [] { return QStringLiteral("/opt/inkwarde/bin/inkwarde"); };
    system.MonitorCount = [monitors] { return monitors; };
    system.FontInstalled = [](const QString& f) { return f == QStringLiteral("IPAMincho"); };
    system.IniStoreOpen = [&stores](const QString& fileName) { return stores.Ini(fileName); };
    system.RegistryStoreOpen = [&stores](const QString& name) { return stores.Registry(name); };

    SettingsDefaultsSet();
    PenModelDefaultsSet();
    SettingsLoad();
    CheckLimits(monitors);
    SettingsSystemReset(); // the hooks above refer to this input's stores
    return 0;
}
