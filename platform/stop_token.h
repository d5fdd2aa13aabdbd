// The one request to stop a printing run (the user's Stop or quit, a tool's
// signal), read at the run's polling points and by the ports.
#pragma once

#include <atomic>

enum class StopReason : int { none, stopped, quit, signal };

class StopToken {
  public:
    // Safe in a signal handler. The first reason stays.
    void request(StopReason why = StopReason::stopped) noexcept {
        int none = 0;
        reason_.compare_exchange_strong(none, static_cast<int>(why));
    }
    bool requested() const noexcept { return reason_.load() != 0; }
    StopReason reason() const noexcept { return static_cast<StopReason>(reason_.load()); }
    void clear() noexcept { reason_.store(0); }

  private:
    static_assert(std::atomic<int>::is_always_lock_free);
    std::atomic<int> reason_{0};
};
