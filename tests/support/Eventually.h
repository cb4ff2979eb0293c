// Waiting on another thread in a test: when what the test waits for never
// comes, the test fails naming it, instead of hanging until the time limit
// kills it without a word.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace kv::tests::support {

inline constexpr std::chrono::seconds kWaitLimit{20};

// Ends the test program: the thread that never answered may still use the
// test's objects, so leaving the test normally could hang or crash instead.
[[noreturn]] inline void failWaiting(const char* what) {
    ADD_FAILURE() << "gave up after " << kWaitLimit.count() << " s waiting for " << what;
    std::fflush(stdout);
    std::_Exit(1);
}

template <class Future>
void waitReady(const Future& future, const char* what) {
    if (future.wait_for(kWaitLimit) != std::future_status::ready) failWaiting(what);
}

// Calls `step` until it returns true (it may do a piece of work each time).
template <class Step>
void waitUntil(Step step, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!step()) {
        if (std::chrono::steady_clock::now() > deadline) failWaiting(what);
        std::this_thread::yield();
    }
}

}  // namespace kv::tests::support
