// Settings loaded from stores filled with random keys and values: loading never crashes
// and every value it leaves is within its limits.

#include "settings/PenModel.h"
#include "settings/PlatformHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "settings check failed: %s\n", what);
    std::abort();
}

const std::vector<std::string> kSections = {"System", "Pen", "Erase", "WhiteBoard",
                                            "DefPenColor00", "DefPenColor07", "DefPenWidth03",
                                            "Pen00", "Pen09", "Pen10", "system"};
const std::vector<std::string> kKeys = {
    "useReg", "Common", "StartMaximize", "StartOrder", "TextFont", "EndNumber", "ButtonArray",
    "SaveFileType", "JPEGQuality", "ToolBarScale", "CrMonitor", "Zoom", "DTFButtonSet",
    "PenCount", "PenRevise", "PenReviseValue", "MarkerPenAlpha", "PenPressure", "Default",
    "BrushColor", "PenColor", "HorizontalLine", "VerticalLine", "HWidth", "VWidth",
    "BoardColor0", "BoardColor7", "Color", "Name", "Width", "PenWidth", "PenAlpha"};
const std::vector<std::string> kValues = {
    "0", "1", "-1", "2", "3", "11", "101", "255", "256", "2147483647", "-2147483648",
    "2147483648", "0x7FFFFFFF", "0xFFFFFFFF", "$FF", "1e308", "-1e308", "nan", "inf", "0.0001",
    "1,5", "", " ", "true", "\xEF\xBC\x91", "\xE3\x80\x80"};

std::string Entry(FuzzedDataProvider& in, const std::vector<std::string>& words) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeRandomLengthString(16);
    return words[in.ConsumeIntegralInRange<size_t>(0, words.size() - 1)];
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

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

struct Folders {
    QTemporaryDir dir;
    Folders() {
        qputenv("HOME", dir.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        QDir().mkpath(dir.filePath("home/Documents"));
        QDir().mkpath(dir.filePath("config/Tolvanex"));
    }
};

void CheckLimits(int32_t monitors) {
    Check(SaveFileType >= 0 && SaveFileType <= 2, "SaveFileType");
    Check(JPEGQuality >= 1 && JPEGQuality <= 100, "JPEGQuality");
    Check(ToolBarScale == 1 || ToolBarScale == 2, "ToolBarScale");
    Check(std::isfinite(Zoom) && Zoom > 0, "Zoom");
    Check(PenCount >= 1 && PenCount <= kPenPresetCount, "PenCount");
    Check(PenReviseValue >= 0, "PenReviseValue");
    Check(MarkerPenAlpha >= 0 && MarkerPenAlpha <= 255, "MarkerPenAlpha");
    Check(WBHWidth >= 1 && WBVWidth >= 1, "grid spacing");
    Check(CrMonitor >= 0 && CrMonitor < monitors, "CrMonitor");
    for (const TPenType& pen : PenPresets)
        Check(pen.PenWidth >= 1 && pen.PenWidth <= 32, "preset width");
    for (size_t i = 0; i < PenWidths.size(); ++i) {
        Check(PenWidths[i] >= 1 && PenWidths[i] <= 32, "menu width");
        Check(i == 0 || PenWidths[i - 1] <= PenWidths[i], "menu widths sorted");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folders folders;
    FuzzedDataProvider in(data, size);
    const int32_t monitors = in.ConsumeIntegralInRange(1, 4);
    OSVersion = 60;
    SettingsSystem().ProgramPath = [&] { return folders.dir.filePath("bin/inkwarde"); };
    SettingsSystem().MonitorCount = [monitors] { return monitors; };
    SettingsSystem().FontInstalled = [](const QString& f) { return f == QStringLiteral("IPAMincho"); };

    Write(folders.dir.filePath("home/Documents/inkwarde.ini"), RandomIni(in));
    Write(folders.dir.filePath("home/Documents/Common.ini"), RandomIni(in));
    Write(folders.dir.filePath("config/Tolvanex/inkwarde.conf"), RandomIni(in));
    Write(folders.dir.filePath("config/Tolvanex/Common.conf"), RandomIni(in));

    SettingsDefaultsSet();
    PenModelDefaultsSet();
    SettingsLoad();
    CheckLimits(monitors);
    return 0;
}
