#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Makes sure only one copy of the emulator runs for this user. Each guard
// name stands for a per-user lock file plus a local socket in the user's
// runtime folder: the copy that holds the lock listens on the socket, and a
// later copy that finds the lock taken asks it, through the socket, to bring
// its window with the given title to the front, then ends.
class SingleInstanceGuard : public QObject {
  public:
    // Returns 1 when this process now owns the name, 0 otherwise (another copy
    // runs, or the lock could not be made: then the error box has been shown).
    int Acquire(const QString& name, const QString& windowTitle);
    // After a refusal: true when another copy holds the name, false when the
    // lock could not be made at all.
    bool HeldElsewhere() const { return heldElsewhere_; }

    ~SingleInstanceGuard() override;

    // Where the lock and the socket live; tests point it elsewhere.
    static QString RuntimeFolder();

  private:
    void RaiseRunningCopy(const QString& socketName, const QString& windowTitle);
    void ServeRaiseRequests(const QString& socketName);

    int lockFd_ = -1;
    bool heldElsewhere_ = false;
    QLocalServer* server_ = nullptr;
};

// The file-system name for a guard name ("TOVAK kv-RX Emulator" ->
// "TOVAK_kv-RX_Emulator").
QString GuardFileName(const QString& name);
