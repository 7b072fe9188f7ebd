#include "settings/SettingsStore.h"

#include "platform/store/SettingsStore.h"
#include "platform/text/FontResolve.h"
#include "platform/ui/Monitors.h"
#include "pens/PenModel.h"
#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsTable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <variant>

bool LoadedUseReg = true;

namespace {

const QString kCommon = QStringLiteral("Common");

TSettingsSystem RealSystem() {
    TSettingsSystem s;
    s.ProgramPath = [] { return QCoreApplication::applicationFilePath(); };
    s.MonitorCount = [] { return plat::MonitorCount(); };
    s.FontInstalled = [](const QString& family) { return plat::IsFontInstalled(family); };
    s.RegistryStoreOpen = [](const QString& name) { return plat::RegistryStoreOpen(name); };
    s.IniStoreOpen = [](const QString& fileName) { return plat::IniStoreOpen(fileName); };
    return s;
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

// A preset's row counts only while the preset is in use.
bool RowInUse(const TSettingRow& row) {
    return row.preset < std::clamp(PenCount, 1, kPenPresetCount);
}

// What a store without the row's key gives: the row's own value for that case, else the
// value in memory.
template <class T> T Missing(const TSettingRow& row, const T& current) {
    if constexpr (std::is_same_v<T, QString>) {
        if (const auto* v = std::get_if<const char*>(&row.missing)) return QString::fromUtf8(*v);
    } else {
        if (const auto* v = std::get_if<int64_t>(&row.missing)) return static_cast<T>(*v);
    }
    return current;
}

// Reads a row into its variable, then limits it (a preset read depends on PenCount).
void RowRead(const plat::TSettingsStore& s, const TSettingRow& row) {
    std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                *v = s.ReadBool(row.section, row.key, Missing(row, *v));
            else if constexpr (std::is_same_v<T, double>)
                *v = s.ReadFloat(row.section, row.key, Missing(row, *v));
            else if constexpr (std::is_same_v<T, QString>)
                *v = s.ReadString(row.section, row.key, Missing(row, *v));
            else if constexpr (std::is_same_v<T, uint8_t>)
                *v = static_cast<uint8_t>(
                    s.ReadInteger(row.section, row.key, Missing<int32_t>(row, *v)) & 0xFF);
            else
                *v = static_cast<T>(
                    s.ReadInteger(row.section, row.key, Missing(row, static_cast<int32_t>(*v))));
        },
        row.value);
    SettingLimit(row);
}

void RowWrite(plat::TSettingsStore& s, const TSettingRow& row) {
    std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                s.WriteBool(row.section, row.key, *v);
            else if constexpr (std::is_same_v<T, double>)
                s.WriteFloat(row.section, row.key, *v);
            else if constexpr (std::is_same_v<T, QString>)
                s.WriteString(row.section, row.key, *v);
            else
                s.WriteInteger(row.section, row.key, static_cast<int32_t>(*v));
        },
        row.value);
}

void RowsRead(const plat::TSettingsStore& s, TSettingStore where) {
    for (const TSettingRow& row : SettingsTable())
        if (row.store == where && RowInUse(row)) RowRead(s, row);
}

// Writes the rows of one store that the save writes, in the order of the table.
template <class Saved> void RowsWrite(plat::TSettingsStore& s, TSettingStore where, Saved saved) {
    for (const TSettingRow& row : SettingsTable())
        if (row.store == where && saved(row.save) && RowInUse(row)) RowWrite(s, row);
}

bool SavedWithAll(TSettingSave save) {
    return save == TSettingSave::WithAll || save == TSettingSave::WithSwitches;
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

void SettingLimit(const TSettingRow& row) {
    const TSettingLimit& limit = row.limit;
    const auto backToDefault = [&row] { SettingDefaultSet(row); };
    std::visit(
        [&](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                if (limit.kind == TSettingLimitKind::Named &&
                    (v->isEmpty() || *v == QStringLiteral("　")))
                    *v = QStringLiteral("カスタム");
            } else if constexpr (!std::is_same_v<T, bool>) {
                switch (limit.kind) {
                case TSettingLimitKind::Clamp:
                    if constexpr (std::is_floating_point_v<T>) {
                        if (std::isnan(*v)) backToDefault();
                    }
                    *v = std::clamp(*v, static_cast<T>(limit.lo), static_cast<T>(limit.hi));
                    break;
                case TSettingLimitKind::InRange:
                    if (*v < limit.lo || *v > limit.hi) backToDefault();
                    break;
                case TSettingLimitKind::Mask:
                    if constexpr (std::is_integral_v<T>) *v &= static_cast<T>(limit.mask);
                    break;
                case TSettingLimitKind::Monitor:
                    if (*v < 0 || static_cast<int64_t>(*v) >= MonitorCountNow()) backToDefault();
                    break;
                default: break;
                }
            }
        },
        row.value);
}

void MonitorLimit() {
    SettingLimit(*SettingRowFind(QStringLiteral("System"), QStringLiteral("CrMonitor")));
}

void PenWidthsLimit() {
    // Each width within the widths a pen can have (the rows' limit), then ascending.
    for (const TSettingRow& row : SettingsTable()) {
        const auto* width = std::get_if<int32_t*>(&row.value);
        if (width && *width >= PenWidths.data() && *width < PenWidths.data() + PenWidths.size())
            SettingLimit(row);
    }
    std::sort(PenWidths.begin(), PenWidths.end());
}

void SettingsLimit() {
    // Values no control offers and no drawing can use fall back to their defaults or to
    // the nearest usable value.
    for (const TSettingRow& row : SettingsTable()) SettingLimit(row);
    PenWidthsLimit();
}

namespace {

void SettingsLoadUnguarded() {
    // 1. The switch between registry and INI files, always in the application INI file.
    RowsRead(*AppIniOpen(), TSettingStore::AppIni);
    LoadedUseReg = useReg;

    // 2, 3, 4. The application settings, the last of them whether the base settings live
    // in the common store.
    std::unique_ptr<plat::TSettingsStore> store = AppStoreOpen();
    RowsRead(*store, TSettingStore::Application);
    if (Common) store = CommonStoreOpen();

    // 5, 6.
    RowsRead(*store, TSettingStore::Base);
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
        if (switched)
            RowsWrite(*ini, TSettingStore::AppIni,
                      [](TSettingSave save) { return save == TSettingSave::Switch; });
        if (!ini->Flush()) {
            // The file still holds the old choice, and the next start follows it: keep
            // saving where that start will look.
            if (switched) useReg = LoadedUseReg;
            return false;
        }
        // Switching back later in this run must be written again.
        LoadedUseReg = useReg;
    }

    // 2, 3, 4. The application settings, the last of them Common: the base settings go on
    // in the common store when it is shared.
    std::unique_ptr<plat::TSettingsStore> store = AppStoreOpen();
    RowsWrite(*store, TSettingStore::Application, SavedWithAll);
    if (Common) {
        if (!store->Flush()) return false;
        store = CommonStoreOpen();
    }

    // 5, 6, 7.
    RowsWrite(*store, TSettingStore::Base, SavedWithAll);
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
        RowsWrite(*store, TSettingStore::Application,
                  [](TSettingSave save) { return save == TSettingSave::WithSwitches; });
        (void)store->Flush();
    } catch (...) {
        // A switch that is not remembered is not worth a message in front of the class.
    }
}

void EraseDefaultSave() {
    try {
        std::unique_ptr<plat::TSettingsStore> store = Common ? CommonStoreOpen() : AppStoreOpen();
        RowsWrite(*store, TSettingStore::Base,
                  [](TSettingSave save) { return save == TSettingSave::Eraser; });
        (void)store->Flush();
    } catch (...) {
        // The eraser size is not worth a failed exit.
    }
}
