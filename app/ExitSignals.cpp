/*
 * Turns termination signals into an ordinary callback on the event loop. The handler only writes a
 * byte to a pipe; a socket notifier sees the pipe become readable and Drain() calls the callback
 * outside signal context.
 */
#include "app/ExitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kv::app {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end for the handler; -1 while no ExitSignals exists.
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    const int fd = g_writeEnd;
    // A full pipe already holds a wake-up; nothing is lost by dropping this one.
    if (fd >= 0 && write(fd, &byte, 1) < 0) errno = savedErrno;
    errno = savedErrno;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (g_writeEnd >= 0 || pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Set before the handlers are installed, or an early signal would find -1 and be lost.
    g_writeEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Drain(); });
}

ExitSignals::~ExitSignals() {
    if (pipe_[0] < 0) return;
    // The notifier exists only if this object installed the handlers. They are reset before the
    // pipe closes, so later signals do not write to a closed descriptor.
    if (notifier_) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (int s : kSignals) sigaction(s, &action, nullptr);
        g_writeEnd = -1;
        notifier_.reset();
    }
    close(pipe_[0]);
    close(pipe_[1]);
}

// The non-blocking read empties the pipe, so several signals waiting together cause one callback.
void ExitSignals::Drain() {
    unsigned char buffer[16];
    bool any = false;
    while (read(pipe_[0], buffer, sizeof(buffer)) > 0) any = true;
    if (any && onSignal_) onSignal_();
}

}  // namespace kv::app
