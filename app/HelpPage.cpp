#include "app/HelpPage.h"

#include "platform/io/ShareFolder.h"
#include "platform/io/UserFolders.h"
#include "platform/io/WholeFile.h"
#include "platform/ui/Browser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

// The resources live in a static library: nothing refers to them, so they are registered
// by hand before the first use. The registration must not sit inside a namespace.
static void HelpResourcesInit() {
    static const bool done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)done;
}

namespace {

const QString kResourcePath = QStringLiteral(":/help/index.html");
const QString kPageName = QStringLiteral("help/index.html");

} // namespace

QByteArray HelpPageContent() {
    HelpResourcesInit();
    QFile resource(kResourcePath);
    if (!resource.open(QIODevice::ReadOnly)) return {};
    return resource.readAll();
}

QString HelpPageShippedFile() {
    return plat::ShareFile(kPageName);
}

QString HelpPageCacheFile() {
    const QByteArray content = HelpPageContent();
    if (content.isEmpty()) return {};
    const QString cache = plat::CacheFolder();
    if (cache.isEmpty()) return {};
    const QString folder = cache + QStringLiteral("/help");
    const QString path = folder + QStringLiteral("/index.html");

    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        // Compare no more than the page's size plus one byte: a longer file differs anyway.
        if (existing.read(content.size() + 1) == content) return path;
        existing.close();
    }
    if (!QDir().mkpath(folder)) return {};
    // A failure half-way leaves no half-written page behind.
    if (!plat::FileWriteWhole(path, content)) return {};
    return path;
}

QString HelpPageFile() {
    const QString shipped = HelpPageShippedFile();
    return shipped.isEmpty() ? HelpPageCacheFile() : shipped;
}

bool HelpPageOpen() {
    const QString path = HelpPageFile();
    if (path.isEmpty()) return false;
    return plat::OpenInBrowser(QUrl::fromLocalFile(path));
}

QString HelpPageOpenReport(const std::function<bool(const QUrl&)>& open) {
    const QString path = HelpPageFile();
    if (path.isEmpty()) return QStringLiteral("ヘルプページを書き出せませんでした。");
    const QUrl url = QUrl::fromLocalFile(path);
    if (open ? open(url) : plat::OpenInBrowser(url)) return {};
    return QStringLiteral("ブラウザーを起動できませんでした。\n"
                          "次のファイルをブラウザーで開いてください:\n") +
           QDir::toNativeSeparators(path);
}
