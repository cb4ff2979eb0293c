#pragma once

#include <QString>

class QWidget;

namespace kv::ui::help {

class InstallInfo;

// The help documents in the installation's HELP folder and the on-line
// manual, each handed to the desktop once per command.

enum HelpDocumentKind : int {
    kUsersGuide = 1,  // "EmulatorUsersGuide.pdf"
    kLicense = 2,     // "License.rtf"
};

// Opens `fileName` from the HELP folder; `path` becomes the full path when
// there is a HELP folder and stays empty otherwise. 1 when the document was
// handed over; 0 when there is no HELP folder (silently) or the document is
// missing (reported to the user over `parent`).
int OpenHelpDocument(const InstallInfo& install, QString& path, const QString& fileName,
                     QWidget* parent);

// Opens the user's guide (kind 1) or the licence (kind 2); 1 when it was
// handed over, 0 otherwise and for any other kind.
int OpenDocumentByKind(const InstallInfo& install, int kind, QWidget* parent);

// Opens the on-line manual in the web browser.
void OpenOnlineManual(QWidget* parent);

}  // namespace kv::ui::help
