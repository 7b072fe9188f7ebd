/*
 * Holds the open and save dialogs' settings in module-wide variables and runs the dialogs from
 * them. On systems where IsCurrentSystem holds, or when no component was created, the Execute
 * functions call FileDialogExecute directly. Otherwise they copy the settings into TOpenDlg or
 * TSaveDlg and copy the user's choices back afterwards. OpenSaveDlgDefaultsSet resets every
 * variable.
 */
#include "app/OpenSaveDlg.h"

#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QStringList>

QString OpenDir;
QString OpenFileName;
QString OpenDefExt;
int32_t OpenFilterIndex = -1;
// These initialisers run before main, so the translated texts are filled in again by
// OpenSaveDlgDefaultsSet once translators are installed.
QString OpenFilter = PictureFilter();
QString OpenTitle = OpenTitleDefault();
QString SaveDir;
QString SaveFileName;
QString SaveDefExt;
int32_t SaveFilterIndex = 4;
QString SaveFilter = PictureFilter();
TOpenDlg* OpenDlg = nullptr;
TSaveDlg* SaveDlg = nullptr;

namespace {

// The "All Formats" entry of the picture filter.
constexpr int32_t kAllFormatsIndex = 4;

bool IsCurrentSystem() {
    return OSVersion >= 60;
}

} // namespace

QString PictureFilter() {
    // Entries alternate between a description and a pattern, separated by "|"; DlgTypeChange
    // depends on this order.
    const auto local = [](const char* text) {
        return QCoreApplication::translate("OpenSaveDlg", text);
    };
    return local(QT_TRANSLATE_NOOP("OpenSaveDlg", "JPEG Format")) + QStringLiteral("|*.jpg|") +
           local(QT_TRANSLATE_NOOP("OpenSaveDlg", "BMP Format")) + QStringLiteral("|*.bmp|") +
           local(QT_TRANSLATE_NOOP("OpenSaveDlg", "PNG Format")) + QStringLiteral("|*.png|") +
           local(QT_TRANSLATE_NOOP("OpenSaveDlg", "All Formats")) +
           QStringLiteral("|*.jpg;*.jpeg;*.bmp;*.png");
}

QString OpenTitleDefault() {
    // The open dialog chooses a word file; the English text is the one the program has
    // always shown.
    return QCoreApplication::translate("OpenSaveDlg", "Open Image File");
}

void OpenSaveDlgDefaultsSet() {
    OpenDir.clear();
    OpenFileName.clear();
    OpenDefExt.clear();
    OpenFilterIndex = -1;
    OpenFilter = PictureFilter();
    OpenTitle = OpenTitleDefault();
    SaveDir.clear();
    SaveFileName.clear();
    SaveDefExt.clear();
    SaveFilterIndex = kAllFormatsIndex;
    SaveFilter = PictureFilter();
}

void OpenDlgCreate(QWidget* owner) {
    // Set even when no component is created, so every open dialog starts on All Formats.
    OpenFilterIndex = kAllFormatsIndex;
    if (!IsCurrentSystem() && OpenDlg == nullptr) OpenDlg = new TOpenDlg(owner);
}

void SaveDlgCreate(QWidget* owner) {
    if (!IsCurrentSystem() && SaveDlg == nullptr) SaveDlg = new TSaveDlg(owner);
}

void OpenDlgFree() {
    delete OpenDlg;
    OpenDlg = nullptr;
}

void SaveDlgFree() {
    delete SaveDlg;
    SaveDlg = nullptr;
}

bool OpenDlgExecute(QWidget* owner) {
    if (IsCurrentSystem() || OpenDlg == nullptr) {
        return FileDialogExecute(owner, OpenFilterIndex, OpenDefExt, OpenFilter, OpenDir, OpenTitle,
                                 OpenFileName, true, false, false, true, true);
    }
    OpenDlg->Title = OpenTitle;
    OpenDlg->InitialDir = OpenDir;
    OpenDlg->DefaultExt = OpenDefExt;
    OpenDlg->FilterIndex = OpenFilterIndex;
    OpenDlg->Filter = OpenFilter;
    OpenDlg->FileName = OpenFileName;
    const bool confirmed = OpenDlg->Execute();
    // Filter index, extension and name are copied back so that the next run starts from them; the
    // directory is not copied back.
    OpenFilterIndex = OpenDlg->FilterIndex;
    OpenDefExt = OpenDlg->DefaultExt;
    OpenFileName = OpenDlg->FileName;
    return confirmed;
}

QString SaveFileNameDefault(const QDateTime& at, const QString& ext) {
    return at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1Char('.') + ext;
}

bool SaveDlgExecute(QWidget* owner) {
    // Each save starts on All Formats with a name built from the current time, shaped
    // "yyyyMMdd_HHmmss" plus the extension of the configured file type.
    SaveDefExt = SaveExtGet(SaveFileType);
    SaveFilterIndex = kAllFormatsIndex;
    SaveFileName = SaveFileNameDefault(QDateTime::currentDateTime(), SaveDefExt);
    if (IsCurrentSystem() || SaveDlg == nullptr) {
        return FileDialogExecute(owner, SaveFilterIndex, SaveDefExt, SaveFilter, SaveDir, QString(),
                                 SaveFileName, false, true, false, false, false);
    }
    SaveDlg->InitialDir = SaveDir;
    SaveDlg->DefaultExt = SaveDefExt;
    SaveDlg->Filter = SaveFilter;
    SaveDlg->FilterIndex = SaveFilterIndex;
    SaveDlg->FileName = SaveFileName;
    const bool confirmed = SaveDlg->Execute();
    SaveFileName = SaveDlg->FileName;
    return confirmed;
}

QString FileNameWithExt(const QString& fileName, const QString& ext) {
    const qsizetype slash =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    QString name = fileName.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return name + ext;
}

TSaveDlg::TSaveDlg(QWidget* owner) : plat::TSaveDialog(owner) {
    OnTypeChange = [this] { DlgTypeChange(); };
}

void TSaveDlg::DlgTypeChange() {
    const int32_t index = CurrentFilterIndex();
    QString ext;
    if (index == kAllFormatsIndex) {
        ext = QLatin1Char('.') + SaveExtGet(SaveFileType);
    } else {
        // The pattern of entry index sits after its description.
        const QStringList items = Filter.split(QLatin1Char('|'));
        // Filter entries are counted from 1: entry 2 gives items[3], "*.bmp", whose text from the
        // last dot is ".bmp". Indexes below 1 or past the list leave the typed name unchanged.
        const qsizetype at = 2 * static_cast<qsizetype>(index) - 1;
        if (index < 1 || at >= items.size()) return;
        const QString& pattern = items[at];
        const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) return;
        ext = pattern.mid(dot);
    }
    // Only the name part is kept, so a path typed into the box loses its directory when the type
    // changes.
    CurrentFileNameTextSet(FileNameWithExt(CurrentFileNameText(), ext));
}
