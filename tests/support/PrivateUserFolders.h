#pragma once
// Private user folders for a test, so that the user's own settings and documents are never
// read or touched: a home folder with its documents and cache folders, and the
// registry-kind settings stores. On Windows the stores are registry keys under a key of the test's own below
// HKEY_CURRENT_USER\Software, removed afterwards, and the documents folder is put in place
// through the platform layer; elsewhere the stores are files in the configuration folder,
// and HOME and XDG_CONFIG_HOME name the folders.
//
// The stores are read and written here as INI text ("[Section]\nkey=value\n", keys in
// order), whatever holds them, so that a test checks what a store holds in the same terms
// on every system.

#include "platform/io/UserFolders.h"
#include "platform/store/SettingsStore.h"
#include "support/ScopedEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#ifdef _WIN32
#include <QUuid>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The old pointer qualifiers are empty macros there; the program uses the words as names.
#undef far
#undef near
#endif

class PrivateUserFolders {
public:
    // home: the home folder, its documents folder home/Documents; config: the configuration
    // folder that holds the stores' files where the stores are files.
    PrivateUserFolders(const QString& home, const QString& config) : home_(home) {
#ifdef _WIN32
        (void)config;
        plat::DocumentsFolderSet(home + QStringLiteral("/Documents"));
        CacheBaseSet(home + QStringLiteral("/cache"));
        key_ = QString::fromWCharArray(kTestsKey) + QLatin1Char('\\') +
               QUuid::createUuid().toString(QUuid::Id128);
        plat::RegistryRootSet(QStringLiteral("HKEY_CURRENT_USER\\") + key_);
#else
        homeEnv_ = std::make_unique<ScopedEnv>("HOME", home.toUtf8());
        configEnv_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", config.toUtf8());
        CacheBaseSet(home + QStringLiteral("/cache"));
#endif
    }
    ~PrivateUserFolders() {
#ifdef _WIN32
        RegDeleteTreeW(HKEY_CURRENT_USER, key_.toStdWString().c_str());
        // The tests' common key goes with the last test's own (it stays while others hold one).
        RegDeleteKeyW(HKEY_CURRENT_USER, kTestsKey);
        plat::RegistryRootSet(QString());
        plat::DocumentsFolderSet(QString());
        plat::CacheFolderSet(QString());
#endif
    }
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    // The documents folder, or the file of that name in it.
    QString Documents(const QString& file = QString()) const {
        const QString folder = home_ + QStringLiteral("/Documents");
        return file.isEmpty() ? folder : folder + QLatin1Char('/') + file;
    }

    // Puts the users' cache folders below base (home/cache at first): XDG_CACHE_HOME on Unix,
    // the program's cache folder itself on Windows, where the system's lies below the local
    // application data, which only the system names.
    void CacheBaseSet(const QString& base) {
#ifdef _WIN32
        plat::CacheFolderSet(base);
#else
        cacheEnv_.reset(); // what was there before the test comes back first
        cacheEnv_ = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", base.toUtf8());
#endif
    }

    // What the store of that name holds, as INI text; empty when there is no such store.
    static QString StoreText(const QString& name) {
#ifdef _WIN32
        if (!StoreExists(name)) return {};
        QSettings store(plat::RegistryStoreLocation(name), QSettings::NativeFormat);
        QString text;
        // The root's own values, as QSettings names them in an INI file; then each group.
        const auto section = [&](const QString& title, QStringList keys) {
            std::sort(keys.begin(), keys.end());
            text += QLatin1Char('[') + title + QStringLiteral("]\n");
            // QSettings lists a key's unnamed value as "." and reads it as "Default" too.
            for (const QString& key : keys)
                text += (key == QStringLiteral(".") ? QStringLiteral("Default") : key) +
                        QLatin1Char('=') + TextOf(store.value(key)) + QLatin1Char('\n');
        };
        if (!store.childKeys().isEmpty()) section(QStringLiteral("General"), store.childKeys());
        QStringList groups = store.childGroups();
        std::sort(groups.begin(), groups.end());
        for (const QString& group : groups) {
            store.beginGroup(group);
            section(group, store.allKeys());
            store.endGroup();
        }
        return text;
#else
        QFile file(plat::RegistryStoreLocation(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
#endif
    }

    // Whether the store of that name exists.
    static bool StoreExists(const QString& name) {
#ifdef _WIN32
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SubKey(name).toStdWString().c_str(), 0, KEY_READ,
                          &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
#else
        return QFileInfo::exists(plat::RegistryStoreLocation(name));
#endif
    }

    // Makes the store of that name hold what bytes, an INI text (or anything at all), say,
    // as a hand-written or damaged store would: on Windows the values QSettings reads from
    // such a file, written as the registry's text and number values.
    static void StoreWrite(const QString& name, const QByteArray& bytes) {
#ifdef _WIN32
        StoreRemove(name);
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("store.ini"));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return;
            file.write(bytes);
        }
        const QSettings ini(path, QSettings::IniFormat);
        QSettings store(plat::RegistryStoreLocation(name), QSettings::NativeFormat);
        for (const QString& key : ini.allKeys()) store.setValue(key, ini.value(key));
        store.sync();
#else
        const QString path = plat::RegistryStoreLocation(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
#endif
    }

    // Removes the store of that name.
    static void StoreRemove(const QString& name) {
#ifdef _WIN32
        RegDeleteTreeW(HKEY_CURRENT_USER, SubKey(name).toStdWString().c_str());
#else
        QFile::remove(plat::RegistryStoreLocation(name));
#endif
    }

    // Makes every registry-kind store impossible to write while blocked is true, as a user's
    // store whose place is not theirs to write: on Windows a volatile key where the stores'
    // key belongs (a lasting key cannot be made under it), elsewhere a file where the
    // stores' folder belongs. Existing stores are removed first.
    void StoresBlock(bool blocked) {
#ifdef _WIN32
        RegDeleteTreeW(HKEY_CURRENT_USER, key_.toStdWString().c_str());
        if (!blocked) return;
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.toStdWString().c_str(), 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
#else
        const QString root = plat::RegistryRoot();
        QDir(root).removeRecursively();
        QFile::remove(root);
        if (!blocked) return;
        QDir().mkpath(QFileInfo(root).absolutePath());
        QFile file(root);
        if (file.open(QIODevice::WriteOnly)) file.write("a file");
#endif
    }

private:
#ifdef _WIN32
    static constexpr const wchar_t* kTestsKey = L"Software\\Tolvanex-tests";
    static QString SubKey(const QString& name) {
        const QString prefix = QStringLiteral("HKEY_CURRENT_USER\\");
        QString location = plat::RegistryStoreLocation(name);
        if (location.startsWith(prefix)) location.remove(0, prefix.size());
        return location;
    }
    static QString TextOf(const QVariant& value) {
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QLatin1Char(','));
        return value.toString();
    }
    QString key_;
#else
    std::unique_ptr<ScopedEnv> homeEnv_;
    std::unique_ptr<ScopedEnv> configEnv_;
    std::unique_ptr<ScopedEnv> cacheEnv_;
#endif
    QString home_;
};
