#pragma once

#include <QString>
#include <QStringList>

namespace kv::ui::help {

// The installation values the program needs, read afresh for every use, so
// each command sees what the installation holds now. The program never
// writes them.
class InstallInfo {
  public:
    // Reads the installation key of this program now.
    InstallInfo();
    // Reads the key's file from the first of these paths that exists.
    explicit InstallInfo(const QStringList& locations);

    // The parts of the installation key's path: maker, product, model and
    // "Version".
    static QStringList KeyParts();

    // HELP and 1; 0 with `helpDir` unchanged when HELP is empty.
    int GetHelpDir(QString& helpDir) const;

    int KeyOpened = 0;  // 1 when the key could be read
    QString HELP;       // the folder of the help documents
};

}  // namespace kv::ui::help
