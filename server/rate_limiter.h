#pragma once
// Keeps one client from flooding the board.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lr::leaderboard {

/// A token bucket per client address: each client may make `burst` requests at once and
/// `perSecond` on average after that. A rate of 0 turns the limit off. Safe from any thread.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst)
        : perSecond_(perSecond), burst_(burst < 1 ? 1 : burst) {}

    /// Verdict on one request of `client` at `now`.
    enum class Verdict {
        Allowed,
        /// Refused, and the first refusal since the client was last within its limit.
        FirstRefusal,
        /// Refused again.
        Refused,
    };

    Verdict Take(const std::string& client, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
        bool refusing = false;
    };

    void ForgetIdle(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace lr::leaderboard
