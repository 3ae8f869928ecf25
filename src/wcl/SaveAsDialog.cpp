// Window class library: the Save As dialog a person sees.
#include "SaveAsDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace corvanth::wcl {

namespace {

QString& lastSaveFolder() {
    static QString folder;
    return folder;
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

FileKindIcons::FileKindIcons() {
    setOptions(DontUseCustomDirectoryIcons);
}

// Only what the entry's status says (QFileInfo asks the file system, it opens nothing).
QIcon FileKindIcons::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    return icon(File);
}

QString FileKindIcons::type(const QFileInfo& info) const {
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    if (!info.isFile())
        return QStringLiteral("System file");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File")
                            : QStringLiteral("%1 File").arg(suffix.toUpper());
}

QString saveAsStartFolder() {
    if (isFolder(lastSaveFolder()))
        return lastSaveFolder();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents))
        return documents;
    return QDir::homePath();
}

void rememberSavedFile(const QString& path) {
    if (!path.isEmpty())
        lastSaveFolder() = QFileInfo(path).absolutePath();
}

QString showSaveAsDialog(const SaveAsRequest& request) {
    FileKindIcons icons; // the dialog's model asks it for as long as the dialog lives
    const QString folder = request.folder.isEmpty() ? saveAsStartFolder() : request.folder;
    QFileDialog dialog(request.owner, request.caption, folder);
    // The platform's dialog may look into files for their icons; Qt's own asks `icons`.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters{QStringLiteral("*")};
    if (!request.initialName.isEmpty() && request.initialName != filters.first())
        filters.prepend(request.initialName);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace corvanth::wcl
