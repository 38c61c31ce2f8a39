#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_request_handle.h"

struct emscripten_fetch_t;

namespace lr {

/// Limits applied to every request of one `HttpClient`.
struct HttpClientOptions {
    /// Longest wait for the connection (DNS, TCP and TLS) to be set up.
    std::chrono::milliseconds connectTimeout{10'000};
    /// Longest time a whole request may take, redirects included.
    std::chrono::milliseconds totalTimeout{20'000};
    /// Bodies larger than this many bytes fail with a network error instead of being kept.
    /// Room for a leaderboard of 100,000 names of the longest kind (about 4.5 MB) and more.
    size_t maxResponseBytes = 16 << 20;
    /// Redirects followed before the request fails.
    int maxRedirects = 5;
    /// Sent as the User-Agent header.
    std::string userAgent = "Lanerush/1.0";
};

/// Asynchronous HTTP GET over libcurl. Requests run on one worker thread that the client owns
/// (started with the first request); `Get` and the returned handles are used from the frame-loop
/// thread and never block. Only http and https addresses are fetched, redirects included; other
/// schemes fail as a network error. Destroying the client cancels whatever is still running and
/// joins the worker; handles that outlive it read as done with a network error.
/// The browser build keeps this contract over the browser's fetch, without a worker; there the
/// browser follows the redirects and the server must allow the page's origin.
class HttpClient {
  public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET of `url` and returns its handle at once. A URL that is not http(s) gives a
    /// handle that is already done with a network error.
    HttpRequestHandle Get(std::string url);

    /// Requests of every client in the process that are still on their way (neither finished
    /// nor cancelled).
    static int RequestsInFlight();

    /// The limits this client applies.
    const HttpClientOptions& Options() const { return options_; }

  private:
    struct Transfer;

    void StartWorker();
    void RunWorker();
    void BeginTransfer(std::shared_ptr<detail::HttpRequestState> state,
                       std::vector<std::unique_ptr<Transfer>>& transfers);
    void FinishTransfer(Transfer& transfer, int curlResult);

    HttpClientOptions options_;
    void* multi_ = nullptr;  // CURLM*, created with the worker, used by it alone (and wakeup)
    std::thread worker_;

    std::mutex mutex_;  // guards pending_ and stop_
    std::condition_variable wake_;
    std::vector<std::shared_ptr<detail::HttpRequestState>> pending_;
    bool stop_ = false;

#ifdef __EMSCRIPTEN__
    // The browser build (http_client_web.cpp): the requests in the browser's hands, and the
    // fetch callbacks, which run on the frame-loop thread between frames.
    static void Progressed(emscripten_fetch_t* fetch);
    static void Finished(emscripten_fetch_t* fetch);
    void Forget(Transfer* transfer);
    std::vector<std::unique_ptr<Transfer>> transfers_;
#endif
};

}  // namespace lr
