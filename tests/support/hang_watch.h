// Aborts a long test run, seed in hand, when the program stops taking keys:
// a hang would otherwise only show as a test that never ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace lumepath::testing {

// Watches a progress counter (the keys a soak has taken, the steps of some
// work that might loop) from a thread of its own and aborts the process when
// it has not moved for longestStall, naming the stall and the seed.
class HangWatch {
  public:
    HangWatch(std::atomic<std::uint64_t>& progress, std::uint64_t seed,
              std::chrono::seconds longestStall)
        : thread_([this, &progress, seed, longestStall] {
              std::unique_lock lock(mutex_);
              std::uint64_t seen = progress.load();
              auto lastChange = std::chrono::steady_clock::now();
              while (!stopped_) {
                  wake_.wait_for(lock, std::chrono::seconds(1));
                  const std::uint64_t now = progress.load();
                  if (now != seen) {
                      seen = now;
                      lastChange = std::chrono::steady_clock::now();
                  } else if (!stopped_ &&
                             std::chrono::steady_clock::now() - lastChange > longestStall) {
                      std::cerr << "Hang: no progress for " << longestStall.count() << " s after "
                                << now << " steps; seed " << seed << std::endl;
                      std::abort();
                  }
              }
          }) {}
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace lumepath::testing
