// GoogleTest's Notification for the win32 thread model, whose run-time has no std::mutex or
// std::condition_variable. Only GoogleTest's own thread helper uses it; our tests start no
// thread, so a flag that the waiter polls is enough.
#pragma once

#include <atomic>

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { gemeldet_.store(true); }
    void WaitForNotification() {
        while (!gemeldet_.load()) {
        }
    }

private:
    std::atomic<bool> gemeldet_{false};
};

} // namespace internal
} // namespace testing
