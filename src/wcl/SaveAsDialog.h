// Window class library: the Save As dialog a person sees, and where it starts.
//
// The dialog lists a folder by the names and kinds of its entries only. It never opens a file to
// choose its icon or the type it shows: reading a file's contents can take for ever (/proc/kmsg
// waits for the kernel's next message), and no folder the user looks into may stop the program.
//
// It starts in the folder of the last save, else in the user's documents folder (the home
// folder when there is none); never in the working folder, which holds the knowledge base.
#pragma once

#include "UiHook.h"

#include <QFileIconProvider>
#include <QString>

namespace corvanth::wcl {

// Icons and type names by what an entry is (drive, folder, file) and its name's extension,
// never by its contents.
class FileKindIcons : public QFileIconProvider {
public:
    FileKindIcons();
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The folder the next Save As starts in.
QString saveAsStartFolder();
// Notes the folder of a file the user chose to save, for the next Save As.
void rememberSavedFile(const QString& path);

// Shows Qt's own (not the platform's) Save As dialog for the request and returns the chosen
// path, empty for Cancel.
QString showSaveAsDialog(const SaveAsRequest& request);

} // namespace corvanth::wcl
