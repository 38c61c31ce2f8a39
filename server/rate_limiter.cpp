#include "rate_limiter.h"

#include <algorithm>

namespace lr::leaderboard {

namespace {

// Clients are forgotten once their bucket would be full again; the table is swept when it
// grows past this many entries, so a crowd of addresses cannot grow it without end.
constexpr size_t kSweepAbove = 4096;

}  // namespace

RateLimiter::Verdict RateLimiter::Take(const std::string& client, Clock::time_point now) {
    if (perSecond_ <= 0) return Verdict::Allowed;
    std::lock_guard lock(mutex_);
    auto [it, isNew] = buckets_.try_emplace(client);
    Bucket& bucket = it->second;
    if (isNew) {
        bucket.tokens = burst_;
        bucket.last = now;
        if (buckets_.size() > kSweepAbove) ForgetIdle(now);
    } else {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
        bucket.last = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        bucket.refusing = false;
        return Verdict::Allowed;
    }
    const bool first = !bucket.refusing;
    bucket.refusing = true;
    return first ? Verdict::FirstRefusal : Verdict::Refused;
}

void RateLimiter::ForgetIdle(Clock::time_point now) {
    const auto refill = std::chrono::duration<double>(burst_ / perSecond_);
    std::erase_if(buckets_, [&](const auto& entry) {
        return now - entry.second.last >= refill && !entry.second.refusing;
    });
}

}  // namespace lr::leaderboard
