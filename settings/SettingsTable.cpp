#include "settings/SettingsTable.h"

#include "settings/PenModel.h"
#include "settings/Settings.h"

#include <array>
#include <type_traits>

namespace {

constexpr TSettingLimit kWidthLimit = LimitClamp(1, 32);
constexpr std::array<uint32_t, 8> kBoardColors = {0x006600, 0xDDDDFF, 0xDDFFDD, 0xDDFFFF,
                                                  0xFFDDDD, 0xFFDDFF, 0xFFFFDD, 0xFFFFFF};

QString TwoDigits(size_t i) {
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

std::vector<TSettingRow> RowsMake() {
    using enum TSettingStore;
    using enum TSettingSave;
    const QString system = QStringLiteral("System");
    const QString pen = QStringLiteral("Pen");
    const QString board = QStringLiteral("WhiteBoard");
    std::vector<TSettingRow> rows = {
        // The switch between the registry kind and INI files.
        {system, QStringLiteral("useReg"), AppIni, Switch, &useReg, true},

        // The application settings.
        {system, QStringLiteral("StartMaximize"), Application, WithAll, &StartMaximize, true},
        {system, QStringLiteral("StartOrder"), Application, WithAll, &StartOrder, false},
        {system, QStringLiteral("TextFont"), Application, WithAll, &TextFont, kDefaultTextFont},
        {.section = system,
         .key = QStringLiteral("EndNumber"),
         .value = &EndNumber,
         .defaultValue = true,
         .changesInk = true},
        // Every save writes the buttons, so a store without them is a first start: undo and
        // redo are shown, the only way back from a slip with the pen alone. A stored value,
        // even an empty one, stays as it is.
        {.section = system,
         .key = QStringLiteral("ButtonArray"),
         .value = &ButtonArray,
         .defaultValue = "",
         .missing = "元戻"},
        {.section = system,
         .key = QStringLiteral("SaveFileType"),
         .value = &SaveFileType,
         .defaultValue = 0,
         .limit = LimitInRange(0, 2)},
        {.section = system,
         .key = QStringLiteral("JPEGQuality"),
         .value = &JPEGQuality,
         .defaultValue = 100,
         .limit = LimitClamp(1, 100)},
        // 2 is the large tool bar; anything else the normal one (ToolBarScaleLimit).
        {.section = system,
         .key = QStringLiteral("ToolBarScale"),
         .value = &ToolBarScale,
         .defaultValue = 1,
         .limit = LimitInRange(1, 2)},
        {system, QStringLiteral("ExitConfirm"), Application, WithAll, &ExitConfirm, true},
        {system, QStringLiteral("OrderCheck"), Application, WithSwitches, &OrderCheck, false},
        {system, QStringLiteral("OrderModel"), Application, WithSwitches, &OrderModel, false},
        {.section = system,
         .key = QStringLiteral("ClassroomDisplay"),
         .save = WithSwitches,
         .value = &ClassroomDisplay,
         .defaultValue = false,
         .changesInk = true},
        {.section = system,
         .key = QStringLiteral("NumbersOnTop"),
         .value = &NumbersOnTop,
         .defaultValue = true,
         .changesInk = true},
        {.section = system,
         .key = QStringLiteral("ReplaySpeed"),
         .value = &ReplaySpeed,
         .defaultValue = 1,
         .limit = LimitInRange(0, 2)},
        {system, QStringLiteral("PracticeGuides"), Application, WithAll, &PracticeGuides, false},
        {system, QStringLiteral("OrderNumberContinue"), Application, WithAll,
         &OrderNumberContinue, true},
        // Whether the base settings below live in the common store; read and written last
        // in the program's own store.
        {system, QStringLiteral("Common"), Application, WithAll, &Common, true},

        // The base settings.
        {.section = system,
         .key = QStringLiteral("CrMonitor"),
         .store = Base,
         .value = &CrMonitor,
         .defaultValue = 0,
         .limit = kLimitMonitor},
        {.section = system,
         .key = QStringLiteral("Zoom"),
         .store = Base,
         .value = &Zoom,
         .defaultValue = 1.15,
         .limit = LimitClamp(1.1, 2.0)},
        {.section = pen,
         .key = QStringLiteral("PenCount"),
         .store = Base,
         .value = &PenCount,
         .defaultValue = 5,
         .limit = LimitClamp(1, kPenPresetCount)},
    };

    for (size_t i = 0; i < PenPresets.size(); ++i) {
        TPenType& preset = PenPresets[i];
        const QString section = pen + TwoDigits(i);
        const auto index = static_cast<int32_t>(i);
        rows.push_back({.section = section,
                        .key = QStringLiteral("PenColor"),
                        .store = Base,
                        .value = &preset.PenColor,
                        .limit = LimitMask(MENU_COLOR_MASK),
                        .preset = index});
        rows.push_back({.section = section,
                        .key = QStringLiteral("PenWidth"),
                        .store = Base,
                        .value = &preset.PenWidth,
                        .limit = kWidthLimit,
                        .preset = index});
        rows.push_back({.section = section,
                        .key = QStringLiteral("PenAlpha"),
                        .store = Base,
                        .value = &preset.PenAlpha,
                        .preset = index});
    }

    rows.insert(
        rows.end(),
        {
            {.section = pen,
             .key = QStringLiteral("PenRevise"),
             .store = Base,
             .value = &PenRevise,
             .defaultValue = 0,
             .changesInk = true},
            {.section = pen,
             .key = QStringLiteral("PenReviseValue"),
             .store = Base,
             .value = &PenReviseValue,
             .defaultValue = 1,
             .limit = LimitInRange(0),
             .changesInk = true},
            {.section = pen,
             .key = QStringLiteral("MarkerPenAlpha"),
             .store = Base,
             .value = &MarkerPenAlpha,
             .defaultValue = 100,
             .limit = LimitMask(0xFF),
             .changesInk = true},
            {.section = pen,
             .key = QStringLiteral("PenPressure"),
             .store = Base,
             .value = &PenPressure,
             .defaultValue = false,
             .changesInk = true},
            // Written when the program closes, not with the dialog's settings.
            {QStringLiteral("Erase"), QStringLiteral("Default"), Base, Eraser, &EraseDefault, 3},
        });

    for (size_t i = 0; i < PenColors.size(); ++i) {
        const QString section = QStringLiteral("DefPenColor") + TwoDigits(i);
        rows.push_back({.section = section,
                        .key = QStringLiteral("Color"),
                        .store = Base,
                        .save = Never,
                        .value = &PenColors[i].Color,
                        .limit = LimitMask(MENU_COLOR_MASK)});
        rows.push_back({.section = section,
                        .key = QStringLiteral("Name"),
                        .store = Base,
                        .save = Never,
                        .value = &PenColors[i].Name,
                        .limit = kLimitNamed});
    }
    for (size_t i = 0; i < PenWidths.size(); ++i) {
        rows.push_back({.section = QStringLiteral("DefPenWidth") + TwoDigits(i),
                        .key = QStringLiteral("Width"),
                        .store = Base,
                        .save = Never,
                        .value = &PenWidths[i],
                        .limit = kWidthLimit});
    }

    rows.insert(rows.end(),
                {
                    {.section = board,
                     .key = QStringLiteral("BrushColor"),
                     .store = Base,
                     .value = &WBBrushColor,
                     .defaultValue = 0xFFFFFF,
                     .limit = LimitMask(0xFFFFFF)},
                    {.section = board,
                     .key = QStringLiteral("PenColor"),
                     .store = Base,
                     .value = &WBPenColor,
                     .defaultValue = 0xBBBBBB,
                     .limit = LimitMask(0xFFFFFF)},
                    {board, QStringLiteral("HorizontalLine"), Base, WithAll, &WBHorizontalLine,
                     true},
                    {board, QStringLiteral("VerticalLine"), Base, WithAll, &WBVerticalLine, false},
                    // The grid needs a spacing of at least one pixel.
                    {.section = board,
                     .key = QStringLiteral("HWidth"),
                     .store = Base,
                     .value = &WBHWidth,
                     .defaultValue = 50,
                     .limit = LimitInRange(1)},
                    {.section = board,
                     .key = QStringLiteral("VWidth"),
                     .store = Base,
                     .value = &WBVWidth,
                     .defaultValue = 50,
                     .limit = LimitInRange(1)},
                });
    for (size_t i = 0; i < WBBoardColors.size(); ++i) {
        rows.push_back({.section = board,
                        .key = QStringLiteral("BoardColor%1").arg(i),
                        .store = Base,
                        .save = Never,
                        .value = &WBBoardColors[i],
                        .defaultValue = int64_t{kBoardColors[i]},
                        .limit = LimitMask(0xFFFFFF)});
    }
    // The tablet keys' layout: the first one when the store does not hold it.
    rows.push_back({.section = system,
                    .key = QStringLiteral("DTFButtonSet"),
                    .store = Base,
                    .value = &DTFButtonSet,
                    .defaultValue = 0,
                    .missing = 0});
    return rows;
}

} // namespace

TSettingKind TSettingRow::Kind() const {
    return std::visit(
        [](auto* v) {
            using T = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return TSettingKind::Bool;
            else if constexpr (std::is_same_v<T, double>) return TSettingKind::Float;
            else if constexpr (std::is_same_v<T, QString>) return TSettingKind::String;
            else return TSettingKind::Integer;
        },
        value);
}

const std::vector<TSettingRow>& SettingsTable() {
    static const std::vector<TSettingRow> rows = RowsMake();
    return rows;
}

const TSettingRow* SettingRowFind(const QString& section, const QString& key) {
    for (const TSettingRow& row : SettingsTable())
        if (row.section == section && row.key == key) return &row;
    return nullptr;
}

void SettingDefaultSet(const TSettingRow& row) {
    std::visit(
        [](auto* v, const auto& d) {
            using T = std::remove_pointer_t<decltype(v)>;
            using D = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, QString> && std::is_same_v<D, const char*>)
                *v = QString::fromUtf8(d);
            else if constexpr (std::is_same_v<T, bool> && std::is_same_v<D, bool>)
                *v = d;
            else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                               (std::is_same_v<D, int64_t> || std::is_same_v<D, double>))
                *v = static_cast<T>(d);
        },
        row.value, row.defaultValue);
}

QStringList InkSettingKeys() {
    QStringList keys;
    for (const TSettingRow& row : SettingsTable())
        if (row.changesInk) keys << row.key;
    return keys;
}
