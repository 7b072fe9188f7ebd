#include "platform/store/SettingsStore.h"

#include "platform/io/WholeFile.h"
#include "platform/store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace plat {

namespace {

const QString kMaker = QStringLiteral("Tolvanex");

QString& RegistryRootOverride() {
    static QString root;
    return root;
}

QString KeyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// A variant as the text it holds, when it holds text or a number.
std::optional<QString> TextOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    // An unquoted value with commas, typed into a settings file by hand, reads as a list.
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1Char(','));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> IntegerOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // A registry DWORD above 0x7FFFFFFF is the same 32 bits as a negative integer.
        if (ok && v >= std::numeric_limits<int32_t>::min() && v <= 0xFFFFFFFFLL)
            return static_cast<int32_t>(static_cast<uint32_t>(v));
        return std::nullopt;
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        break;
    }
    const std::optional<QString> text = TextOf(value);
    if (!text) return std::nullopt;
    if (const std::optional<int32_t> v = IntegerParse(*text)) return v;
    // Booleans written by other tools.
    if (text->trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return 1;
    if (text->trimmed().compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return 0;
    return std::nullopt;
}

// --- the registry kind ---

// Whether the store at location exists. Only Windows is asked: elsewhere QSettings makes
// nothing until it writes, and an absent file reads as empty.
bool StoreExists(const QString& location) {
#ifdef Q_OS_WIN
    const QString currentUser = QStringLiteral("HKEY_CURRENT_USER\\");
    if (!location.startsWith(currentUser)) return true;
    const std::wstring subKey = location.mid(currentUser.size()).toStdWString();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
#else
    (void)location;
    return true;
#endif
}

class RegistryStore final : public TSettingsStore {
public:
    explicit RegistryStore(const QString& location) : location_(location) {}

    bool Flush() override {
        if (written_.isEmpty()) return true;
        QSettings& settings = Settings();
#ifdef Q_OS_WIN
        settings.sync();
        return settings.status() == QSettings::NoError;
#else
        const QString path = settings.fileName();
        const bool existed = QFileInfo::exists(path);
        QByteArray before;
        const bool held = FileReadWhole(path, kMaxFileBytes, before) == FileReadStatus::Ok;
        settings.sync();
        // QSettings does not report every write that failed: one that failed part way may
        // leave the file cut short and still count as done, and after a file that could not
        // be parsed when it was read it reports only that. The file itself tells.
        if (settings.status() != QSettings::AccessError && HoldsWrittenValues()) return true;
        // What the file held is put back (or a file begun by this write removed), so that
        // the next start reads the values as they were.
        QByteArray now;
        if (!existed)
            QFile::remove(path);
        else if (held &&
                 (FileReadWhole(path, kMaxFileBytes, now) != FileReadStatus::Ok || now != before))
            (void)FileWriteWhole(path, before);
        return false;
#endif
    }

protected:
    std::optional<QVariant> Value(const QString& section, const QString& key) const override {
        // A store that does not exist is not opened for a read: on Windows opening the
        // registry key would make it.
        if (!settings_ && !StoreExists(location_)) return std::nullopt;
        const QString path = KeyPath(section, key);
        if (!Settings().contains(path)) return std::nullopt;
        return Settings().value(path);
    }
    void SetValue(const QString& section, const QString& key, const QVariant& value) override {
        const QString path = KeyPath(section, key);
        Settings().setValue(path, value);
        written_.insert(path, value);
    }
    QVariant FloatValue(double value) const override {
        return value;
    }

private:
    // Larger settings files are not kept for putting back.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // Whether the file parses cleanly and holds every value written. It is read from a copy:
    // QSettings answers for a file it has open from what it holds in memory.
    bool HoldsWrittenValues() const {
        const QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("store.conf"));
        if (!scratch.isValid() || !QFile::copy(Settings().fileName(), copy)) return false;
        const QSettings stored(copy, QSettings::NativeFormat);
        if (stored.status() != QSettings::NoError) return false;
        for (auto it = written_.cbegin(); it != written_.cend(); ++it) {
            if (!stored.contains(it.key())) return false;
            const std::optional<QString> text = TextOf(stored.value(it.key()));
            if (!text || *text != TextOf(it.value())) return false;
        }
        return true;
    }

    // The store's QSettings, opened at the first write or at the first read of a store that
    // exists.
    QSettings& Settings() const {
        if (!settings_) settings_.emplace(location_, QSettings::NativeFormat);
        return *settings_;
    }

    QString location_;
    mutable std::optional<QSettings> settings_;
    QHash<QString, QVariant> written_; // by key path, for checking the file after a flush
};

// --- the INI kind ---

class IniStore final : public TSettingsStore {
public:
    explicit IniStore(TIniFile file) : file_(std::move(file)) {}

    bool Flush() override { return file_.Flush(); }

protected:
    std::optional<QVariant> Value(const QString& section, const QString& key) const override {
        const std::optional<QString> text = file_.Value(section, key);
        if (!text) return std::nullopt;
        return QVariant(*text);
    }
    void SetValue(const QString& section, const QString& key, const QVariant& value) override {
        file_.SetValue(section, key, TextOf(value).value_or(QString()));
    }
    QVariant FloatValue(double value) const override {
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value, 'g', 15);
    }

private:
    TIniFile file_;
};

} // namespace

std::optional<int32_t> IntegerParse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    qlonglong v = 0;
    bool hex = true;
    if (t.startsWith(QLatin1Char('$'))) {
        v = t.mid(1).toLongLong(&ok, 16);
    } else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        v = t.mid(2).toLongLong(&ok, 16);
    } else {
        hex = false;
        v = t.toLongLong(&ok, 10);
    }
    if (!ok) return std::nullopt;
    // Hexadecimal colours up to 0xFFFFFFFF are 32-bit patterns; decimals must fit.
    if (hex && v >= 0 && v <= 0xFFFFFFFFLL) return static_cast<int32_t>(static_cast<uint32_t>(v));
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<double> FloatParse(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::system().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool TSettingsStore::ReadBool(const QString& section, const QString& key, bool def) const {
    const std::optional<QVariant> value = Value(section, key);
    if (!value) return def;
    const std::optional<int32_t> v = IntegerOf(*value);
    return v ? *v != 0 : def;
}

int32_t TSettingsStore::ReadInteger(const QString& section, const QString& key, int32_t def) const {
    const std::optional<QVariant> value = Value(section, key);
    if (!value) return def;
    return IntegerOf(*value).value_or(def);
}

QString TSettingsStore::ReadString(const QString& section, const QString& key,
                                   const QString& def) const {
    const std::optional<QVariant> value = Value(section, key);
    if (!value) return def;
    return TextOf(*value).value_or(def);
}

double TSettingsStore::ReadFloat(const QString& section, const QString& key, double def) const {
    const std::optional<QVariant> value = Value(section, key);
    if (!value) return def;
    if (value->typeId() == QMetaType::Double || value->typeId() == QMetaType::Float) {
        const double v = value->toDouble();
        return std::isfinite(v) ? v : def;
    }
    if (value->typeId() == QMetaType::QByteArray) {
        // A binary registry value: the 8 bytes of an IEEE double.
        const QByteArray bytes = value->toByteArray();
        if (bytes.size() != static_cast<qsizetype>(sizeof(double))) return def;
        double v = 0;
        std::memcpy(&v, bytes.constData(), sizeof v);
        return std::isfinite(v) ? v : def;
    }
    const std::optional<QString> text = TextOf(*value);
    if (!text) return def;
    return FloatParse(*text).value_or(def);
}

void TSettingsStore::WriteBool(const QString& section, const QString& key, bool value) {
    SetValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::WriteInteger(const QString& section, const QString& key, int32_t value) {
    // A value that is already stored as text stays text.
    const std::optional<QVariant> old = Value(section, key);
    if (old && old->typeId() == QMetaType::QString)
        SetValue(section, key, QString::number(value));
    else
        SetValue(section, key, value);
}

void TSettingsStore::WriteString(const QString& section, const QString& key, const QString& value) {
    SetValue(section, key, value);
}

void TSettingsStore::WriteFloat(const QString& section, const QString& key, double value) {
    SetValue(section, key, FloatValue(value));
}

QString RegistryRoot() {
    const QString& root = RegistryRootOverride();
    if (!root.isEmpty()) return root;
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kMaker;
#else
    // Read at every opening (not cached as QSettings' own default paths are), so that each
    // run and each test can have a configuration folder of its own.
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(folder) + QLatin1Char('/') + kMaker;
#endif
}

void RegistryRootSet(const QString& root) {
    RegistryRootOverride() = root;
}

QString RegistryStoreLocation(const QString& name) {
#ifdef Q_OS_WIN
    return RegistryRoot() + QLatin1Char('\\') + name;
#else
    return RegistryRoot() + QLatin1Char('/') + name + QStringLiteral(".conf");
#endif
}

std::unique_ptr<TSettingsStore> RegistryStoreOpen(const QString& name) {
    return std::make_unique<RegistryStore>(RegistryStoreLocation(name));
}

std::unique_ptr<TSettingsStore> IniStoreOpen(const QString& fileName) {
    return std::make_unique<IniStore>(TIniFile(fileName));
}

std::unique_ptr<TSettingsStore> IniStoreOpen(const QString& fileName, const QByteArray& bytes) {
    return std::make_unique<IniStore>(TIniFile(fileName, bytes));
}

} // namespace plat
