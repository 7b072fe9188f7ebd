#pragma once
// Stores of settings: sections of named values. Two kinds exist:
//
// - the "registry" kind, QSettings in the system's native format under the maker
//   "Tolvanex": on Windows the key HKEY_CURRENT_USER\Software\Tolvanex\<name>, elsewhere
//   the file Tolvanex/<name>.conf in the user's configuration folder ($XDG_CONFIG_HOME,
//   else ~/.config);
// - the INI kind, an INI file of the program's own reading and writing rules (IniFile.h).
//
// Values have four kinds. Integers are written as numbers and booleans as "0" / "1"; text is
// written unchanged; floating point as a number (INI files: in the user's locale). Reading
// is forgiving: a value that is missing or of the wrong kind gives the default, so that a
// file edited by hand or damaged never stops the program.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

namespace plat {

class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;

    bool ReadBool(const QString& section, const QString& key, bool def) const;
    int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;

    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteFloat(const QString& section, const QString& key, double value);

    // Makes the writes lasting; false when the store could not be written.
    virtual bool Flush() = 0;

protected:
    virtual std::optional<QVariant> Value(const QString& section, const QString& key) const = 0;
    virtual void SetValue(const QString& section, const QString& key, const QVariant& value) = 0;
    // How a floating-point value is written (a number, or locale text).
    virtual QVariant FloatValue(double value) const = 0;
};

// The registry-kind store of that name (the program's base name, or "Common").
std::unique_ptr<TSettingsStore> RegistryStoreOpen(const QString& name);
// Where that store lives: the registry key on Windows, the file path elsewhere.
QString RegistryStoreLocation(const QString& name);
// What holds the registry-kind stores: the key HKEY_CURRENT_USER\Software\Tolvanex on
// Windows, the folder Tolvanex in the configuration folder elsewhere, unless tests have put
// another in its place.
QString RegistryRoot();
// Puts root (a registry key on Windows, a folder elsewhere) in place of the maker's key or
// folder; an empty root goes back to the system's.
void RegistryRootSet(const QString& root);
// The INI store of that file, read whole now.
std::unique_ptr<TSettingsStore> IniStoreOpen(const QString& fileName);
// The INI store of that file with bytes as its content instead of what the file holds
// (stores kept in memory by tests); Flush writes the file as IniStoreOpen's does.
std::unique_ptr<TSettingsStore> IniStoreOpen(const QString& fileName, const QByteArray& bytes);

// Text to integer as settings files hold them: decimal with an optional sign, or
// hexadecimal after "0x" or "$"; blanks around it are ignored. Nothing else, and nothing
// outside 32 bits, is a number.
std::optional<int32_t> IntegerParse(const QString& text);
// Text to a finite number: the user's locale first, then the C locale.
std::optional<double> FloatParse(const QString& text);

} // namespace plat
