/*
 * Opens file dialogs in two ways. FileDialogRun takes a one-shot request and hands it to a runner
 * set through SetFileDialogRunner when there is one; otherwise it builds a modal QFileDialog and
 * returns the chosen path with native separators, or nothing on cancel. TFileDialog builds a fresh
 * Qt widget dialog on each Execute and keeps it in dialog_ while it runs, so callbacks can read
 * and change its filter and file-name box. It then copies the final filter index and name back to
 * its fields and destroys the dialog. Both ways use 1-based filter indices and scale the dialog
 * with DialogScale.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace plat {

namespace {

// A function-local static, built on first use and shared by every call; while it is empty,
// FileDialogRun opens the Qt dialog.
FileDialogRunner& Runner() {
    static FileDialogRunner runner;
    return runner;
}

// Uses the Documents folder when Qt reports one that exists as a directory, otherwise the home
// folder.
QString DefaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// Selects the 1-based entry index of the dialog's filters when there is one.
void FilterSelect(QFileDialog& dialog, const QStringList& filters, int32_t index) {
    if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
}

// Sizes the dialog for DialogScale(): at the large scale it opens as many times larger as
// fits the screen, and never smaller than its larger font needs.
void ScaleFor(QFileDialog& dialog) {
    const int scale = DialogScale();
    if (scale == 1) return;
    const QSize normal = dialog.sizeHint();
    DialogScaleApply(dialog);
    // The normal hint is taken before the font grows, then multiplied and capped at 90% of the
    // available screen. Example: a 600x400 hint at scale 2 gives 1200x800 (or more if the larger
    // font needs it); on a 1920x1040 area the cap is 1728x936, so 1200x800 stays.
    QSize size = (normal * scale).expandedTo(dialog.sizeHint());
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
}

} // namespace

QStringList NameFiltersFromParts(const QStringList& parts) {
    QStringList filters;
    // Reads entries in pairs of description and patterns, dropping a trailing unpaired entry.
    // Example: {"Images", "*.png; *.bmp"} gives "Images (*.png *.bmp)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

void SetFileDialogRunner(FileDialogRunner runner) {
    Runner() = std::move(runner);
}

std::optional<QString> FileDialogRun(const FileDialogRequest& request) {
    // An installed runner replaces the dialog entirely and its answer is returned as it is.
    if (Runner()) return Runner()(request);

    QFileDialog dialog(request.owner, request.title,
                       request.initialDir.isEmpty() ? DefaultFolder() : request.initialDir);
    dialog.setAcceptMode(request.isOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open dialog whose file must exist demands an existing file; save dialogs and
    // unchecked opens accept any name.
    dialog.setFileMode(request.isOpen && request.fileMustExist ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    QFileDialog::Options options;
    // The system's own dialog cannot be enlarged: the large one is Qt's.
    if (DialogScale() != 1) options |= QFileDialog::DontUseNativeDialog;
    if (!request.overwritePrompt) options |= QFileDialog::DontConfirmOverwrite;
    if (request.noDereferenceLinks) options |= QFileDialog::DontResolveSymlinks;
    dialog.setOptions(options);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        FilterSelect(dialog, request.nameFilters, request.filterIndex);
    }
    if (!request.defaultExt.isEmpty()) dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    ScaleFor(dialog);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An empty selection or an empty first name counts as cancel.
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(files.first());
}

// --- TFileDialog ---

TFileDialog::TFileDialog(QWidget* owner, bool isOpen) : owner_(owner), isOpen_(isOpen) {}

TFileDialog::~TFileDialog() = default;

void TFileDialog::Prepare() {
    // The widget dialog, so that its file-name box can be read and set while it runs.
    dialog_ = std::make_unique<QFileDialog>(owner_, Title,
                                            InitialDir.isEmpty() ? DefaultFolder() : InitialDir);
    QFileDialog& dialog = *dialog_;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(isOpen_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Any name is accepted, even in an open dialog, and the dialog asks nothing about overwriting.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Filter holds alternating descriptions and pattern lists separated by '|'.
    const QStringList filters = NameFiltersFromParts(Filter.split(QLatin1Char('|')));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        FilterSelect(dialog, filters, FilterIndex);
    }
    if (!DefaultExt.isEmpty()) dialog.setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    ScaleFor(dialog);
    connect(&dialog, &QFileDialog::filterSelected, this, [this] {
        if (OnTypeChange) OnTypeChange();
    });
}

bool TFileDialog::Execute() {
    Prepare();
    // Queued with zero delay, OnShow runs once exec's modal loop has started, so it can already
    // use the Current... methods; the dialog as context drops the call if the dialog is gone.
    if (OnShow) QTimer::singleShot(0, dialog_.get(), [this] { OnShow(); });
    const bool confirmed = dialog_->exec() == QDialog::Accepted;
    // Read before dialog_.reset(), because without the dialog the Current... methods return 0 or
    // empty. On cancel, a name typed in the box still replaces FileName.
    FilterIndex = CurrentFilterIndex();
    const QStringList files = dialog_->selectedFiles();
    if (confirmed && !files.isEmpty()) FileName = QDir::toNativeSeparators(files.first());
    else if (!CurrentFileNameText().isEmpty()) FileName = CurrentFileNameText();
    dialog_.reset();
    return confirmed && !files.isEmpty();
}

int32_t TFileDialog::CurrentFilterIndex() const {
    if (!dialog_) return 0;
    // indexOf gives -1 for a filter not in the list, which becomes 0; otherwise the result is
    // 1-based.
    return static_cast<int32_t>(dialog_->nameFilters().indexOf(dialog_->selectedNameFilter())) + 1;
}

void TFileDialog::CurrentFilterSelect(int32_t index) {
    if (!dialog_) return;
    FilterSelect(*dialog_, dialog_->nameFilters(), index);
    // OnTypeChange runs even when the index is out of range and nothing was selected.
    if (OnTypeChange) OnTypeChange();
}

QString TFileDialog::CurrentFileNameText() const {
    if (!dialog_) return {};
    const QStringList files = dialog_->selectedFiles();
    // With an empty name box the dialog reports its folder, which is no file name.
    if (files.isEmpty() || QFileInfo(files.first()).isDir()) return {};
    // Keeps only the name: "/home/a/pic.png" gives "pic.png".
    return QFileInfo(files.first()).fileName();
}

void TFileDialog::CurrentFileNameTextSet(const QString& text) {
    if (dialog_) dialog_->selectFile(text);
}

} // namespace plat
