#pragma once
// Loading and saving the settings of settings/Settings.h and the pen tables of
// settings/PenModel.h.
//
// Where they live: the switch useReg, always in the application INI file, picks the
// registry kind or INI files (platform/store). The application settings go to the
// program's own store; the base settings (pens, whiteboard, monitor, zoom, tablet keys) go
// to the store "Common" shared with other programs of the maker when Common is on, else to
// the program's own store.
//
// What is kept where, in which order, with which default and limit: the rows of
// settings/SettingsTable. Every value is read with its current value as default (or the
// row's own value for a missing key), then limited, so a missing, damaged or hand-edited
// store never leaves a value the program cannot use.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace plat {
class TSettingsStore;
}
struct TSettingRow;

// What the settings need to know of the system; tests replace the parts they control.
struct TSettingsSystem {
    std::function<QString()> ProgramPath;              // the running program's file
    std::function<int32_t()> MonitorCount;             // monitors of the desktop
    std::function<bool(const QString&)> FontInstalled; // a font family is installed
    // Opens the registry-kind store of a name ("Common" or the program's base name) and the
    // INI store of a file (the real stores of platform/store, or stores kept in memory).
    std::function<std::unique_ptr<plat::TSettingsStore>(const QString& name)> RegistryStoreOpen;
    std::function<std::unique_ptr<plat::TSettingsStore>(const QString& fileName)> IniStoreOpen;
};
// The hooks in force; SettingsSystemReset puts back the real ones.
TSettingsSystem& SettingsSystem();
void SettingsSystemReset();

// The program file's base name (no folder, no extension): the name of its stores.
QString ProgramBaseName();

// INI file of a store: name is the program's path or the bare name "Common". From system
// generation 60 on, the data folder path (created when missing) directly followed by the
// file name with its extension replaced by ".ini" (no separator between the two, so the
// files lie in the documents folder itself); before, the name with its extension replaced
// (the program's folder, or the current folder for "Common").
QString IniPathGet(const QString& name);

// The useReg value that SettingsLoad read from the application INI file.
extern bool LoadedUseReg;

// Fills every setting from the stores (built-in defaults for what is missing), then
// applies the limits.
void SettingsLoad();
// Writes the settings; false when any store could not be written (what was written
// before the failure stays written; the values in memory are not changed, except that a
// useReg that could not be recorded goes back to the value the file still holds).
bool SettingsSave();
// Writes the eraser setting where the base settings live; failures are ignored.
void EraseDefaultSave();
// Writes the stroke-order switches (OrderCheck, OrderModel, ClassroomDisplay) to the
// application store, as soon as one is toggled; failures are ignored.
void OrderSwitchesSave();

// The limits applied after loading (each row's, then the menu widths sorted), on their own
// for the dialog and tests.
void SettingsLimit();
// One row's limit (settings/SettingsTable): applied to each value as it is read, and by
// SettingsLimit.
void SettingLimit(const TSettingRow& row);
// CrMonitor outside the monitors of the desktop becomes 0.
void MonitorLimit();
// The menu widths clamped to 1..32, then sorted ascending.
void PenWidthsLimit();
