#include "settings/SettingsStore.h"

#include "platform/store/SettingsStore.h"
#include "platform/text/FontResolve.h"
#include "platform/ui/Monitors.h"
#include "settings/PenModel.h"
#include "settings/PlatformHelpers.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>

bool LoadedUseReg = true;

namespace {

const QString kSystem = QStringLiteral("System");
const QString kPen = QStringLiteral("Pen");
const QString kErase = QStringLiteral("Erase");
const QString kWhiteBoard = QStringLiteral("WhiteBoard");
const QString kCommon = QStringLiteral("Common");

constexpr double kZoomMin = 1.1;
constexpr double kZoomMax = 2.0;
constexpr int32_t kWidthMin = 1;
constexpr int32_t kWidthMax = 32;
constexpr int32_t kDefaultGridSpacing = 50;
const QString kFirstStartButtons = QStringLiteral("元戻");

TSettingsSystem RealSystem() {
    TSettingsSystem s;
    s.ProgramPath = [] { return QCoreApplication::applicationFilePath(); };
    s.MonitorCount = [] { return plat::MonitorCount(); };
    s.FontInstalled = [](const QString& family) { return plat::IsFontInstalled(family); };
    s.RegistryStoreOpen = [](const QString& name) { return plat::RegistryStoreOpen(name); };
    s.IniStoreOpen = [](const QString& fileName) { return plat::IniStoreOpen(fileName); };
    return s;
}

QString TwoDigits(int32_t i) {
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The file name with its extension replaced by ".ini" (added when it has none).
QString IniNameOf(const QString& path) {
    const QFileInfo info(path);
    const QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? file.left(dot) : file;
    return path.left(path.size() - file.size()) + stem + QStringLiteral(".ini");
}

std::unique_ptr<plat::TSettingsStore> AppIniOpen() {
    return SettingsSystem().IniStoreOpen(IniPathGet(SettingsSystem().ProgramPath()));
}

std::unique_ptr<plat::TSettingsStore> StoreOpen(bool registry, const QString& name,
                                                const QString& iniName) {
    if (registry) return SettingsSystem().RegistryStoreOpen(name);
    return SettingsSystem().IniStoreOpen(IniPathGet(iniName));
}

std::unique_ptr<plat::TSettingsStore> AppStoreOpen() {
    return StoreOpen(useReg, ProgramBaseName(), SettingsSystem().ProgramPath());
}

std::unique_ptr<plat::TSettingsStore> CommonStoreOpen() {
    return StoreOpen(useReg, kCommon, kCommon);
}

int32_t MonitorCountNow() {
    return SettingsSystem().MonitorCount ? SettingsSystem().MonitorCount() : 1;
}

void ApplicationSettingsRead(const plat::TSettingsStore& s) {
    StartMaximize = s.ReadBool(kSystem, QStringLiteral("StartMaximize"), StartMaximize);
    StartOrder = s.ReadBool(kSystem, QStringLiteral("StartOrder"), StartOrder);
    TextFont = s.ReadString(kSystem, QStringLiteral("TextFont"), TextFont);
    EndNumber = s.ReadBool(kSystem, QStringLiteral("EndNumber"), EndNumber);
    // Every save writes the buttons, so a store without them is a first start: undo and redo
    // are shown, the only way back from a slip with the pen alone. A stored value, even an
    // empty one, stays as it is.
    ButtonArray = s.ReadString(kSystem, QStringLiteral("ButtonArray"), kFirstStartButtons);
    SaveFileType = s.ReadInteger(kSystem, QStringLiteral("SaveFileType"), SaveFileType);
    JPEGQuality = s.ReadInteger(kSystem, QStringLiteral("JPEGQuality"), JPEGQuality);
    ToolBarScale = s.ReadInteger(kSystem, QStringLiteral("ToolBarScale"), ToolBarScale);
    ExitConfirm = s.ReadBool(kSystem, QStringLiteral("ExitConfirm"), ExitConfirm);
    OrderCheck = s.ReadBool(kSystem, QStringLiteral("OrderCheck"), OrderCheck);
    OrderModel = s.ReadBool(kSystem, QStringLiteral("OrderModel"), OrderModel);
    ClassroomDisplay = s.ReadBool(kSystem, QStringLiteral("ClassroomDisplay"), ClassroomDisplay);
    NumbersOnTop = s.ReadBool(kSystem, QStringLiteral("NumbersOnTop"), NumbersOnTop);
    ReplaySpeed = s.ReadInteger(kSystem, QStringLiteral("ReplaySpeed"), ReplaySpeed);
    PracticeGuides = s.ReadBool(kSystem, QStringLiteral("PracticeGuides"), PracticeGuides);
    OrderNumberContinue =
        s.ReadBool(kSystem, QStringLiteral("OrderNumberContinue"), OrderNumberContinue);
}

void OrderSwitchesWrite(plat::TSettingsStore& s) {
    s.WriteBool(kSystem, QStringLiteral("OrderCheck"), OrderCheck);
    s.WriteBool(kSystem, QStringLiteral("OrderModel"), OrderModel);
    s.WriteBool(kSystem, QStringLiteral("ClassroomDisplay"), ClassroomDisplay);
}

void BaseSettingsRead(const plat::TSettingsStore& s) {
    CrMonitor = s.ReadInteger(kSystem, QStringLiteral("CrMonitor"), CrMonitor);
    MonitorLimit();
    Zoom = s.ReadFloat(kSystem, QStringLiteral("Zoom"), Zoom);
    Zoom = std::clamp(Zoom, kZoomMin, kZoomMax);

    PenCount =
        std::clamp(s.ReadInteger(kPen, QStringLiteral("PenCount"), PenCount), 1, kPenPresetCount);
    for (int32_t i = 0; i < PenCount; ++i) {
        TPenType& pen = PenPresets[static_cast<size_t>(i)];
        const QString section = kPen + TwoDigits(i);
        pen.PenColor = s.ReadInteger(section, QStringLiteral("PenColor"), pen.PenColor);
        pen.PenWidth = s.ReadInteger(section, QStringLiteral("PenWidth"), pen.PenWidth);
        pen.PenAlpha = static_cast<uint8_t>(
            s.ReadInteger(section, QStringLiteral("PenAlpha"), pen.PenAlpha) & 0xFF);
    }
    PenRevise = s.ReadInteger(kPen, QStringLiteral("PenRevise"), PenRevise);
    PenReviseValue = s.ReadInteger(kPen, QStringLiteral("PenReviseValue"), PenReviseValue);
    if (PenReviseValue < 0) PenReviseValue = 1;
    MarkerPenAlpha = s.ReadInteger(kPen, QStringLiteral("MarkerPenAlpha"), MarkerPenAlpha) & 0xFF;
    PenPressure = s.ReadBool(kPen, QStringLiteral("PenPressure"), PenPressure);

    EraseDefault = s.ReadInteger(kErase, QStringLiteral("Default"), EraseDefault);

    const QString custom = QStringLiteral("カスタム");
    for (int32_t i = 0; i < kPenColorCount; ++i) {
        TPenColorE& entry = PenColors[static_cast<size_t>(i)];
        const QString section = QStringLiteral("DefPenColor") + TwoDigits(i);
        entry.Color =
            s.ReadInteger(section, QStringLiteral("Color"), entry.Color) & MENU_COLOR_MASK;
        entry.Name = s.ReadString(section, QStringLiteral("Name"), entry.Name);
        if (entry.Name.isEmpty() || entry.Name == QStringLiteral("　")) entry.Name = custom;
    }
    for (int32_t i = 0; i < kPenWidthCount; ++i) {
        int32_t& width = PenWidths[static_cast<size_t>(i)];
        width = s.ReadInteger(QStringLiteral("DefPenWidth") + TwoDigits(i), QStringLiteral("Width"),
                              width);
    }
    PenWidthsLimit();

    WBBrushColor = static_cast<uint32_t>(s.ReadInteger(kWhiteBoard, QStringLiteral("BrushColor"),
                                                       static_cast<int32_t>(WBBrushColor)));
    WBPenColor = static_cast<uint32_t>(
        s.ReadInteger(kWhiteBoard, QStringLiteral("PenColor"), static_cast<int32_t>(WBPenColor)));
    WBHorizontalLine = s.ReadBool(kWhiteBoard, QStringLiteral("HorizontalLine"), WBHorizontalLine);
    WBVerticalLine = s.ReadBool(kWhiteBoard, QStringLiteral("VerticalLine"), WBVerticalLine);
    WBHWidth = s.ReadInteger(kWhiteBoard, QStringLiteral("HWidth"), WBHWidth);
    WBVWidth = s.ReadInteger(kWhiteBoard, QStringLiteral("VWidth"), WBVWidth);
    for (size_t i = 0; i < WBBoardColors.size(); ++i) {
        WBBoardColors[i] =
            static_cast<uint32_t>(s.ReadInteger(kWhiteBoard, QStringLiteral("BoardColor%1").arg(i),
                                                static_cast<int32_t>(WBBoardColors[i])));
    }
    DTFButtonSet = s.ReadInteger(kSystem, QStringLiteral("DTFButtonSet"), 0);
}

void BaseSettingsWrite(plat::TSettingsStore& s) {
    s.WriteInteger(kSystem, QStringLiteral("CrMonitor"), CrMonitor);
    s.WriteFloat(kSystem, QStringLiteral("Zoom"), Zoom);
    s.WriteInteger(kPen, QStringLiteral("PenCount"), PenCount);
    const int32_t count = std::clamp(PenCount, 1, kPenPresetCount);
    for (int32_t i = 0; i < count; ++i) {
        const TPenType& pen = PenPresets[static_cast<size_t>(i)];
        const QString section = kPen + TwoDigits(i);
        s.WriteInteger(section, QStringLiteral("PenColor"), pen.PenColor);
        s.WriteInteger(section, QStringLiteral("PenWidth"), pen.PenWidth);
        s.WriteInteger(section, QStringLiteral("PenAlpha"), pen.PenAlpha);
    }
    s.WriteInteger(kPen, QStringLiteral("PenRevise"), PenRevise);
    s.WriteInteger(kPen, QStringLiteral("PenReviseValue"), PenReviseValue);
    s.WriteInteger(kPen, QStringLiteral("MarkerPenAlpha"), MarkerPenAlpha);
    s.WriteBool(kPen, QStringLiteral("PenPressure"), PenPressure);

    s.WriteInteger(kWhiteBoard, QStringLiteral("BrushColor"), static_cast<int32_t>(WBBrushColor));
    s.WriteInteger(kWhiteBoard, QStringLiteral("PenColor"), static_cast<int32_t>(WBPenColor));
    s.WriteBool(kWhiteBoard, QStringLiteral("HorizontalLine"), WBHorizontalLine);
    s.WriteBool(kWhiteBoard, QStringLiteral("VerticalLine"), WBVerticalLine);
    s.WriteInteger(kWhiteBoard, QStringLiteral("HWidth"), WBHWidth);
    s.WriteInteger(kWhiteBoard, QStringLiteral("VWidth"), WBVWidth);
    s.WriteInteger(kSystem, QStringLiteral("DTFButtonSet"), DTFButtonSet);
}

} // namespace

TSettingsSystem& SettingsSystem() {
    static TSettingsSystem system = RealSystem();
    return system;
}

void SettingsSystemReset() {
    SettingsSystem() = RealSystem();
}

QString ProgramBaseName() {
    const QString file = QFileInfo(SettingsSystem().ProgramPath()).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}

QString IniPathGet(const QString& name) {
    if (OSVersion >= 60) return DataFolderGet() + IniNameOf(QFileInfo(name).fileName());
    return IniNameOf(name);
}

void MonitorLimit() {
    if (CrMonitor < 0 || CrMonitor >= MonitorCountNow()) CrMonitor = 0;
}

void PenWidthsLimit() {
    for (int32_t& width : PenWidths) width = std::clamp(width, kWidthMin, kWidthMax);
    std::sort(PenWidths.begin(), PenWidths.end());
}

void SettingsLimit() {
    // Values no control offers and no drawing can use fall back to their defaults or to
    // the nearest usable value.
    if (SaveFileType < 0 || SaveFileType > 2) SaveFileType = 0;
    JPEGQuality = std::clamp(JPEGQuality, 1, 100);
    ToolBarScale = ToolBarScaleLimit(ToolBarScale);
    if (ReplaySpeed < 0 || ReplaySpeed > 2) ReplaySpeed = 1;
    if (!std::isfinite(Zoom)) Zoom = 1.15;
    Zoom = std::clamp(Zoom, kZoomMin, kZoomMax);
    PenCount = std::clamp(PenCount, 1, kPenPresetCount);
    for (TPenType& pen : PenPresets) {
        pen.PenColor &= MENU_COLOR_MASK;
        pen.PenWidth = std::clamp(pen.PenWidth, kWidthMin, kWidthMax);
    }
    if (PenReviseValue < 0) PenReviseValue = 1;
    MarkerPenAlpha &= 0xFF;
    WBBrushColor &= 0xFFFFFF;
    WBPenColor &= 0xFFFFFF;
    for (uint32_t& color : WBBoardColors) color &= 0xFFFFFF;
    // The grid needs a spacing of at least one pixel.
    if (WBHWidth < 1) WBHWidth = kDefaultGridSpacing;
    if (WBVWidth < 1) WBVWidth = kDefaultGridSpacing;
    PenWidthsLimit();
    MonitorLimit();
}

namespace {

void SettingsLoadUnguarded() {
    // 1. The switch between registry and INI files, always in the application INI file.
    useReg = AppIniOpen()->ReadBool(kSystem, QStringLiteral("useReg"), useReg);
    LoadedUseReg = useReg;

    // 2, 3. The application settings.
    std::unique_ptr<plat::TSettingsStore> store = AppStoreOpen();
    ApplicationSettingsRead(*store);

    // 4. The base settings may live in the common store.
    Common = store->ReadBool(kSystem, kCommon, Common);
    if (Common) store = CommonStoreOpen();

    // 5, 6.
    BaseSettingsRead(*store);
    store.reset();

    // 7, 8.
    SettingsLimit();
    if (!SettingsSystem().FontInstalled || !SettingsSystem().FontInstalled(TextFont))
        TextFont = QString::fromUtf8(kDefaultTextFont);
}

bool SettingsSaveUnguarded() {
    // 1. The switch, written only when it changed; the file is rewritten in any case.
    {
        std::unique_ptr<plat::TSettingsStore> ini = AppIniOpen();
        const bool switched = useReg != LoadedUseReg;
        if (switched) ini->WriteBool(kSystem, QStringLiteral("useReg"), useReg);
        if (!ini->Flush()) {
            // The file still holds the old choice, and the next start follows it: keep
            // saving where that start will look.
            if (switched) useReg = LoadedUseReg;
            return false;
        }
        // Switching back later in this run must be written again.
        LoadedUseReg = useReg;
    }

    // 2, 3. The application settings.
    std::unique_ptr<plat::TSettingsStore> store = AppStoreOpen();
    store->WriteBool(kSystem, QStringLiteral("StartMaximize"), StartMaximize);
    store->WriteBool(kSystem, QStringLiteral("StartOrder"), StartOrder);
    store->WriteString(kSystem, QStringLiteral("TextFont"), TextFont);
    store->WriteBool(kSystem, QStringLiteral("EndNumber"), EndNumber);
    store->WriteString(kSystem, QStringLiteral("ButtonArray"), ButtonArray);
    store->WriteInteger(kSystem, QStringLiteral("SaveFileType"), SaveFileType);
    store->WriteInteger(kSystem, QStringLiteral("JPEGQuality"), JPEGQuality);
    store->WriteInteger(kSystem, QStringLiteral("ToolBarScale"), ToolBarScale);
    store->WriteBool(kSystem, QStringLiteral("ExitConfirm"), ExitConfirm);
    OrderSwitchesWrite(*store);
    store->WriteBool(kSystem, QStringLiteral("NumbersOnTop"), NumbersOnTop);
    store->WriteInteger(kSystem, QStringLiteral("ReplaySpeed"), ReplaySpeed);
    store->WriteBool(kSystem, QStringLiteral("PracticeGuides"), PracticeGuides);
    store->WriteBool(kSystem, QStringLiteral("OrderNumberContinue"), OrderNumberContinue);

    // 4. The base settings go on in the common store when it is shared.
    store->WriteBool(kSystem, kCommon, Common);
    if (Common) {
        if (!store->Flush()) return false;
        store = CommonStoreOpen();
    }

    // 5, 6, 7.
    BaseSettingsWrite(*store);
    return store->Flush();
}

} // namespace

void SettingsLoad() {
    try {
        SettingsLoadUnguarded();
    } catch (...) {
        // Out of memory while reading: what was read stays, limited like the rest.
        SettingsLimit();
    }
}

bool SettingsSave() {
    try {
        return SettingsSaveUnguarded();
    } catch (...) {
        return false;
    }
}

void OrderSwitchesSave() {
    try {
        std::unique_ptr<plat::TSettingsStore> store = AppStoreOpen();
        OrderSwitchesWrite(*store);
        (void)store->Flush();
    } catch (...) {
        // A switch that is not remembered is not worth a message in front of the class.
    }
}

void EraseDefaultSave() {
    try {
        std::unique_ptr<plat::TSettingsStore> store = Common ? CommonStoreOpen() : AppStoreOpen();
        store->WriteInteger(kErase, QStringLiteral("Default"), EraseDefault);
        (void)store->Flush();
    } catch (...) {
        // The eraser size is not worth a failed exit.
    }
}
