#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QLocalServer;

namespace kv::app {

// Makes sure only one copy of the emulator at a time uses the user's data.
// The guard name stands for a lock file plus a local socket in each folder
// whose files the program writes (settings, calculator memory), so the lock
// is found wherever the data is, whatever the environment of the start: the
// copy that holds the locks listens on the sockets, and a later copy that
// finds a lock taken asks that copy, through the socket beside it, to bring
// its window with the given title to the front, then ends. When no window
// comes forward (the running copy is shutting down, or not yet showing its
// window) the later copy waits a few seconds for the lock and, once it has
// it, starts normally. The folders are the user's own, so one user never
// stops another's start.
class SingleInstanceGuard : public QObject {
  public:
    // When the copy that holds the name starts answering a later copy's
    // request to raise its window: at once, or only from ServeRaiseRequests()
    // on. Until its window is shown a copy has nothing to raise, and a later
    // copy that finds nobody answering waits for the lock as it does when told
    // that no window came forward; listening costs a start about 1.5 ms.
    enum class Serving { AtOnce, Later };

    // Returns 1 when this process now owns the name in every folder, 0
    // otherwise (another copy runs, or a lock could not be made safely: then
    // the error box has said why).
    int Acquire(const QString& name, const QString& windowTitle, const QStringList& folders,
                Serving serving = Serving::AtOnce);
    // Answers raise requests from now on, beside each lock held (once).
    void ServeRaiseRequests();
    // After a refusal: true when another copy holds the name, false when the
    // lock could not be made at all.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // From now on a new copy is told that no window came forward, so it
    // waits for the lock: this copy's window is going, though it may still
    // be on the screen while it saves.
    void StopRaising() { raising_ = false; }

    // Lets go of the name, so that a new copy can start at once. The
    // destructor does it too.
    void Release();

    ~SingleInstanceGuard() override;

    // How long a later copy waits for the lock when no window came forward.
    static constexpr int kLockWaitMs = 4000;

  private:
    enum class Lock { Taken, HeldElsewhere, Failed };
    Lock TakeLock(const QString& folder, const QString& name, const QString& windowTitle);
    // True when the running copy answered that it brought its window forward.
    bool RaiseRunningCopy(const QString& socketName, const QString& windowTitle);
    void ServeRaiseRequestsAt(const QString& socketName);
    bool WaitForLock(int fd);

    std::vector<int> lockFds_;
    bool heldElsewhere_ = false;
    bool raising_ = true;
    std::vector<QLocalServer*> servers_;
    QStringList socketsToServe_;
};

// The file-system name for a guard name ("TOVAK kv-RX Emulator" ->
// "TOVAK_kv-RX_Emulator").
QString GuardFileName(const QString& name);

}  // namespace kv::app
