/*
 * Finds a help document's path from the installation values and hands it to the URL opener, or
 * sends the manual's web address there. Kinds are mapped to fixed file names, and both document
 * kinds share OpenHelpDocument.
 */
#include "ui/help/HelpDocuments.h"

#include <QLoggingCategory>

#include "platform/urlopen/UrlOpener.h"
#include "ui/help/InstallInfo.h"
#include "ui/help/WebAddresses.h"

namespace kv::ui::help {

namespace {

Q_LOGGING_CATEGORY(lcHelp, "kv.help")

}  // namespace

int OpenHelpDocument(const InstallInfo& install, QString& path, const QString& fileName,
                     QWidget* parent) {
    // GetHelpDir leaves this untouched when no folder is known, so starting empty makes the
    // isEmpty test below work.
    QString helpDir;
    install.GetHelpDir(helpDir);
    path.clear();
    if (helpDir.isEmpty()) {
        // Without installation values the document items do nothing.
        qCInfo(lcHelp) << "no help folder is installed; not opening" << fileName;
        return 0;
    }
    // Avoids a doubled slash: "/a/HELP" and "/a/HELP/" both give "/a/HELP/License.rtf".
    path = helpDir.endsWith(QLatin1Char('/')) ? helpDir + fileName
                                              : helpDir + QLatin1Char('/') + fileName;
    return platform::urlopen::UrlOpener::OpenDocument(path, parent) ? 1 : 0;
}

int OpenDocumentByKind(const InstallInfo& install, int kind, QWidget* parent) {
    QString path;
    switch (kind) {
        case kUsersGuide:
            return OpenHelpDocument(install, path, QStringLiteral("EmulatorUsersGuide.pdf"),
                                    parent);
        case kLicense:
            return OpenHelpDocument(install, path, QStringLiteral("License.rtf"), parent);
        default:
            return 0;
    }
}

void OpenOnlineManual(QWidget* parent) {
    platform::urlopen::UrlOpener::OpenWebAddress(ManualUrl(), parent);
}

}  // namespace kv::ui::help
