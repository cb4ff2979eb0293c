#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Makes sure only one copy of the emulator runs for this user. Each guard
// name stands for a lock file plus a local socket in the user's private
// runtime folder: the copy that holds the lock listens on the socket, and a
// later copy that finds the lock taken asks it, through the socket, to bring
// its window with the given title to the front, then ends. When no window
// comes forward (the running copy is shutting down, or not yet showing its
// window) the later copy waits a few seconds for the lock and, once it has
// it, starts normally.
class SingleInstanceGuard : public QObject {
  public:
    // Returns 1 when this process now owns the name, 0 otherwise (another copy
    // runs, or the lock could not be made safely: then the error box has said
    // why).
    int Acquire(const QString& name, const QString& windowTitle);
    // After a refusal: true when another copy holds the name, false when the
    // lock could not be made at all.
    bool HeldElsewhere() const { return heldElsewhere_; }

    // Lets go of the name, so that a new copy can start at once. The
    // destructor does it too.
    void Release();

    ~SingleInstanceGuard() override;

    // How long a later copy waits for the lock when no window came forward.
    static constexpr int kLockWaitMs = 4000;

  private:
    // True when the running copy answered that it brought its window forward.
    bool RaiseRunningCopy(const QString& socketName, const QString& windowTitle);
    void ServeRaiseRequests(const QString& socketName);
    bool WaitForLock(int fd);

    int lockFd_ = -1;
    bool heldElsewhere_ = false;
    QLocalServer* server_ = nullptr;
};

// The file-system name for a guard name ("TOVAK kv-RX Emulator" ->
// "TOVAK_kv-RX_Emulator").
QString GuardFileName(const QString& name);
