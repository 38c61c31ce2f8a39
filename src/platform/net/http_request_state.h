#pragma once

#include <atomic>
#include <string>
#include <utility>

namespace lr::detail {

/// Shared between a request's handles and the client's worker thread. The worker writes the
/// result fields once and then sets `done` (release); readers look at them only after seeing
/// `done` (acquire), so no lock is needed. `cancelled` is set by the handle's owner.
struct HttpRequestState {
    std::string url;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};

    bool networkError = false;
    int statusCode = 0;
    std::string error;
    std::string body;

    /// Fills in the result of a request that failed before or without a transfer and marks it
    /// done. Only the thread that owns the state at that moment may call it.
    void FailWithNetworkError(std::string text) {
        networkError = true;
        statusCode = 0;
        error = std::move(text);
        body.clear();
        done.store(true, std::memory_order_release);
    }
};

}  // namespace lr::detail
