#include "settings/SettingsTable.h"

#include "pens/PenModel.h"
#include "settings/Settings.h"

#include <array>
#include <type_traits>

namespace {

constexpr TSettingLimit kWidthLimit = LimitClamp(1, 32);
constexpr std::array<uint32_t, 8> kBoardColors = {0x006600, 0xDDDDFF, 0xDDFFDD, 0xDDFFFF,
                                                  0xFFDDDD, 0xFFDDFF, 0xFFFFDD, 0xFFFFFF};

template <class T> QString TwoDigits(T i) {
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

std::vector<TSettingRow> RowsMake() {
    using enum TSettingSave;
    constexpr TSettingStore App = TSettingStore::Application;
    constexpr TSettingStore Base = TSettingStore::Base;
    constexpr bool kInk = true;
    const TSettingLimit menuColor = LimitMask(MENU_COLOR_MASK);
    const TSettingLimit rgb = LimitMask(0xFFFFFF);
    const QString system = QStringLiteral("System");
    const QString pen = QStringLiteral("Pen");
    const QString board = QStringLiteral("WhiteBoard");
    // Section, key, store, when written, variable, built-in value, value of a missing key
    // ({}: the value in memory stays), limit, changes ink.
    std::vector<TSettingRow> rows = {
        // The switch between the registry kind and INI files.
        {system, "useReg", TSettingStore::AppIni, Switch, &useReg, true},

        // The application settings.
        {system, "StartMaximize", App, WithAll, &StartMaximize, true},
        {system, "StartOrder", App, WithAll, &StartOrder, false},
        {system, "TextFont", App, WithAll, &TextFont, kDefaultTextFont},
        {system, "EndNumber", App, WithAll, &EndNumber, true, {}, {}, kInk},
        // Every save writes the buttons, so a store without them is a first start: undo and
        // redo are shown, the only way back from a slip with the pen alone. A stored value,
        // even an empty one, stays as it is.
        {system, "ButtonArray", App, WithAll, &ButtonArray, "", "元戻"},
        {system, "SaveFileType", App, WithAll, &SaveFileType, 0, {}, LimitInRange(0, 2)},
        {system, "JPEGQuality", App, WithAll, &JPEGQuality, 100, {}, LimitClamp(1, 100)},
        // 2 is the large tool bar, anything else the normal one (ToolBarScaleLimit).
        {system, "ToolBarScale", App, WithAll, &ToolBarScale, 1, {}, LimitInRange(1, 2)},
        {system, "ExitConfirm", App, WithAll, &ExitConfirm, true},
        {system, "OrderCheck", App, WithSwitches, &OrderCheck, false},
        {system, "OrderModel", App, WithSwitches, &OrderModel, false},
        {system, "ClassroomDisplay", App, WithSwitches, &ClassroomDisplay, false, {}, {}, kInk},
        {system, "NumbersOnTop", App, WithAll, &NumbersOnTop, true, {}, {}, kInk},
        {system, "ReplaySpeed", App, WithAll, &ReplaySpeed, 1, {}, LimitInRange(0, 2)},
        {system, "PracticeGuides", App, WithAll, &PracticeGuides, false},
        {system, "OrderNumberContinue", App, WithAll, &OrderNumberContinue, true},
        // Whether the base settings below live in the common store: the last row of the
        // program's own store.
        {system, "Common", App, WithAll, &Common, true},

        // The base settings.
        {system, "CrMonitor", Base, WithAll, &CrMonitor, 0, {}, kLimitMonitor},
        {system, "Zoom", Base, WithAll, &Zoom, 1.15, {}, LimitClamp(1.1, 2.0)},
        {pen, "PenCount", Base, WithAll, &PenCount, 5, {}, LimitClamp(1, kPenPresetCount)},
    };

    // The presets, their built-in values the pen model's.
    const auto presetRow = [&](int32_t n, const char* key, TSettingValuePtr value,
                               TSettingLimit limit) {
        return TSettingRow{pen + TwoDigits(n), key, Base, WithAll, value, {}, {}, limit, false, n};
    };
    for (int32_t n = 0; n < kPenPresetCount; ++n) {
        TPenType& preset = PenPresets[static_cast<size_t>(n)];
        rows.push_back(presetRow(n, "PenColor", &preset.PenColor, menuColor));
        rows.push_back(presetRow(n, "PenWidth", &preset.PenWidth, kWidthLimit));
        rows.push_back(presetRow(n, "PenAlpha", &preset.PenAlpha, {}));
    }

    rows.insert(
        rows.end(),
        {
            {pen, "PenRevise", Base, WithAll, &PenRevise, 0, {}, {}, kInk},
            {pen, "PenReviseValue", Base, WithAll, &PenReviseValue, 1, {}, LimitInRange(0), kInk},
            {pen, "MarkerPenAlpha", Base, WithAll, &MarkerPenAlpha, 100, {}, LimitMask(0xFF), kInk},
            {pen, "PenPressure", Base, WithAll, &PenPressure, false, {}, {}, kInk},
            // Written when the program closes, not with the dialog's.
            {"Erase", "Default", Base, Eraser, &EraseDefault, 3},
        });

    // The menu colours and widths, edited in the store by hand only; their built-in values
    // (the colour names in the user's language among them) are the pen model's.
    for (size_t i = 0; i < PenColors.size(); ++i) {
        const QString section = QStringLiteral("DefPenColor") + TwoDigits(i);
        rows.push_back({section, "Color", Base, Never, &PenColors[i].Color, {}, {}, menuColor});
        rows.push_back({section, "Name", Base, Never, &PenColors[i].Name, {}, {}, kLimitNamed});
    }
    for (size_t i = 0; i < PenWidths.size(); ++i) {
        const QString section = QStringLiteral("DefPenWidth") + TwoDigits(i);
        rows.push_back({section, "Width", Base, Never, &PenWidths[i], {}, {}, kWidthLimit});
    }

    rows.insert(rows.end(),
                {
                    {board, "BrushColor", Base, WithAll, &WBBrushColor, 0xFFFFFF, {}, rgb},
                    {board, "PenColor", Base, WithAll, &WBPenColor, 0xBBBBBB, {}, rgb},
                    {board, "HorizontalLine", Base, WithAll, &WBHorizontalLine, true},
                    {board, "VerticalLine", Base, WithAll, &WBVerticalLine, false},
                    // The grid needs a spacing of at least one pixel.
                    {board, "HWidth", Base, WithAll, &WBHWidth, 50, {}, LimitInRange(1)},
                    {board, "VWidth", Base, WithAll, &WBVWidth, 50, {}, LimitInRange(1)},
                });
    for (size_t i = 0; i < WBBoardColors.size(); ++i) {
        const QString key = QStringLiteral("BoardColor%1").arg(i);
        const int64_t color = kBoardColors[i];
        rows.push_back({board, key, Base, Never, &WBBoardColors[i], color, {}, rgb});
    }
    // The tablet keys' layout: the first one when the store does not hold it.
    rows.push_back({system, "DTFButtonSet", Base, WithAll, &DTFButtonSet, 0, 0});
    return rows;
}

} // namespace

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
