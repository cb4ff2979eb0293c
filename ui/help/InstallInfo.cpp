/*
 * Reads the HELP folder from an installation key file once, during construction; later calls only
 * return the stored value.
 */
#include "ui/help/InstallInfo.h"

#include <QFileInfo>
#include <optional>

#include "platform/installkey/InstallationValues.h"

namespace kv::ui::help {

namespace {

QString ReadHelp(const std::optional<platform::installkey::InstallationValues>& key,
                 int& keyOpened) {
    // Tells the two empty results apart: an unreadable key gives 0, a readable key without a HELP
    // value gives 1.
    keyOpened = key ? 1 : 0;
    return key ? key->Value(QStringLiteral("HELP")).value_or(QString()) : QString();
}

}  // namespace

QStringList InstallInfo::KeyParts() {
    return {QStringLiteral("TOVAK"), QStringLiteral("CalcrestEmulator1"),
            QStringLiteral("kv-770LT"), QStringLiteral("Version")};
}

InstallInfo::InstallInfo()
    : InstallInfo(platform::installkey::InstallationValues::Locations(KeyParts())) {}

InstallInfo::InstallInfo(const QStringList& locations) {
    for (const QString& path : locations) {
        if (QFileInfo::exists(path)) {
            HELP = ReadHelp(platform::installkey::InstallationValues::ReadFile(path), KeyOpened);
            // The first existing file settles the search, even if it cannot be read or lacks HELP;
            // later paths are not tried.
            return;
        }
    }
}

int InstallInfo::GetHelpDir(QString& helpDir) const {
    if (HELP.isEmpty()) return 0;
    helpDir = HELP;
    return 1;
}

}  // namespace kv::ui::help
