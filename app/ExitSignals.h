#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace kv::app {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal)
// into an orderly close: the signal handler only writes to a pipe, and the
// event loop runs `onSignal` when it reads it. One at a time per process;
// the default handling comes back when it goes.
class ExitSignals {
  public:
    explicit ExitSignals(std::function<void()> onSignal);
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // False when the pipe or the handlers could not be set up; the signals
    // then keep their default handling.
    bool Active() const { return notifier_ != nullptr; }

  private:
    void Drain();

    std::function<void()> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kv::app
