#pragma once
// Every stored setting as one row: where it is kept, under which section and key, how it is
// written, the variable it fills, its built-in value, its limit and whether it changes how
// ink is drawn. The defaults (settings/Settings), the load, the saves and the limits
// (settings/SettingsStore) are loops over these rows, in the order of the table: a new
// setting is its variable in settings/Settings and one row here (and its control in the
// settings dialog).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

// The store a row lives in.
enum class TSettingStore : uint8_t {
    AppIni,      // the application INI file, whichever kind of store is in use (useReg)
    Application, // the program's own store
    Base,        // the common store while Common is on, else the program's own
};

// When a row is written.
enum class TSettingSave : uint8_t {
    WithAll,      // by SettingsSave
    WithSwitches, // by SettingsSave, and at once by OrderSwitchesSave
    Eraser,       // only by EraseDefaultSave
    Switch,       // useReg: by the first step of SettingsSave, and only when it changed
    Never,        // only read: such values are edited in the store by hand
};

// The variable a row fills; its type is the kind the value has in a store: a switch (bool),
// an integer (the integer types), a floating value (double) or a text (QString).
using TSettingValuePtr = std::variant<bool*, int32_t*, uint32_t*, uint8_t*, double*, QString*>;
// A value given in the table; std::monostate: none (see TSettingRow).
using TSettingValue = std::variant<std::monostate, bool, int64_t, double, const char*>;

enum class TSettingLimitKind : uint8_t {
    None,
    Clamp,   // into lo..hi; a floating value that is no number becomes the default
    InRange, // a value outside lo..hi becomes the default
    Mask,    // only the bits of mask stay
    Monitor, // a monitor the desktop does not have becomes the default
    Named,   // a colour name that is empty or one ideographic space becomes "カスタム"
};

struct TSettingLimit {
    TSettingLimitKind kind = TSettingLimitKind::None;
    double lo = 0;
    double hi = 0;
    uint32_t mask = 0;
};

constexpr TSettingLimit LimitClamp(double lo, double hi) {
    return {TSettingLimitKind::Clamp, lo, hi, 0};
}
constexpr TSettingLimit LimitInRange(double lo, double hi = std::numeric_limits<int32_t>::max()) {
    return {TSettingLimitKind::InRange, lo, hi, 0};
}
constexpr TSettingLimit LimitMask(uint32_t mask) {
    return {TSettingLimitKind::Mask, 0, 0, mask};
}
inline constexpr TSettingLimit kLimitMonitor{TSettingLimitKind::Monitor};
inline constexpr TSettingLimit kLimitNamed{TSettingLimitKind::Named};

struct TSettingRow {
    QString section{};
    QString key{};
    TSettingStore store = TSettingStore::Application;
    TSettingSave save = TSettingSave::WithAll;
    TSettingValuePtr value{};
    // The built-in value; none for the pen tables, whose built-in values (the colour names
    // in the user's language among them) are the pen model's (PenModelDefaultsSet).
    TSettingValue defaultValue{};
    // What a store without the key gives; none: the value in memory stays.
    TSettingValue missing{};
    TSettingLimit limit{};
    // The value changes how ink is drawn (replayed strokes, numbers, discs).
    bool changesInk = false;
    // The row of a preset: read and written only while the preset is in use (below PenCount).
    int32_t preset = -1;
};

// The rows in the order they are read and written.
const std::vector<TSettingRow>& SettingsTable();
// The row of that section and key, or nullptr.
const TSettingRow* SettingRowFind(const QString& section, const QString& key);
// Puts a row's variable back to its built-in value (nothing for a row without one).
void SettingDefaultSet(const TSettingRow& row);
// The keys of the rows that change how ink is drawn, in the order of the table.
QStringList InkSettingKeys();
