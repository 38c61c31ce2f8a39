#pragma once

#include <atomic>
#include <string>
#include <utility>

namespace lr::detail {

/// Requests handed to a client that have neither finished nor been cancelled, in the whole
/// process (read through `HttpClient::RequestsInFlight`).
inline std::atomic<int>& RequestsInFlight() {
    static std::atomic<int> count{0};
    return count;
}

/// Shared between a request's handles and the client's worker thread. The worker writes the
/// result fields once and then sets `done` (release); readers look at them only after seeing
/// `done` (acquire), so no lock is needed. `cancelled` is set by the handle's owner.
struct HttpRequestState {
    std::string url;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> inFlight{false};  ///< counted in `RequestsInFlight` until it settles

    bool networkError = false;
    int statusCode = 0;
    std::string error;
    std::string body;

    /// Counts the request as in flight once a client has taken it on.
    void Start() {
        if (!inFlight.exchange(true, std::memory_order_acq_rel))
            RequestsInFlight().fetch_add(1, std::memory_order_acq_rel);
    }

    /// Takes the request out of the count when it finishes or is cancelled, once whichever
    /// comes first (both may happen, on different threads).
    void Settle() {
        if (inFlight.exchange(false, std::memory_order_acq_rel))
            RequestsInFlight().fetch_sub(1, std::memory_order_acq_rel);
    }

    /// Marks a completed result as done.
    void Finish() {
        done.store(true, std::memory_order_release);
        Settle();
    }

    /// Fills in the result of a request that failed before or without a transfer and marks it
    /// done. Only the thread that owns the state at that moment may call it.
    void FailWithNetworkError(std::string text) {
        networkError = true;
        statusCode = 0;
        error = std::move(text);
        body.clear();
        Finish();
    }
};

}  // namespace lr::detail
