#pragma once

#include <memory>
#include <string>

namespace lr {

namespace detail {
struct HttpRequestState;
}

/// A reference to one HTTP request started by `HttpClient::Get`. Copies refer to the same
/// request. Read it from the frame-loop thread: every accessor returns at once and never blocks.
/// Until `IsDone()` the result accessors read as "no result yet" (false, 0, empty). Dropping
/// every handle does not stop the request: it runs to its end in the background and its result
/// is discarded. A default-constructed handle is "no request": done, with a network error.
class HttpRequestHandle {
  public:
    HttpRequestHandle() = default;

    /// True when this handle refers to a request (even a finished or failed one).
    bool IsValid() const { return state_ != nullptr; }
    /// True once the request has finished, failed, or been cancelled; the result is then fixed.
    bool IsDone() const;
    /// True when the request could not complete: bad or unsupported URL, DNS failure, refused
    /// connection, timeout, TLS failure, oversized response, cancellation.
    bool NetworkError() const;
    /// True when the server answered with a status of 400 or more.
    bool HttpError() const;
    /// Either kind of error.
    bool Failed() const { return NetworkError() || HttpError(); }
    /// One line describing the failure ("HTTP 404", curl's message, "cancelled"); empty when the
    /// request succeeded or is still running. Valid while a handle to the request exists.
    const std::string& Error() const;
    /// The final HTTP status after redirects, or 0 when none was received.
    int StatusCode() const;
    /// The response body (also for HTTP errors); empty on network errors and until done. Valid
    /// while a handle to the request exists.
    const std::string& Text() const;
    /// The address the request was started with.
    const std::string& Url() const;

    /// Stops the request. It reads as done at once with a network error "cancelled" and its
    /// connection is closed by the worker shortly after. Harmless when already done.
    void Cancel();

  private:
    friend class HttpClient;
    explicit HttpRequestHandle(std::shared_ptr<detail::HttpRequestState> state)
        : state_(std::move(state)) {}

    bool Cancelled() const;
    bool Finished() const;

    std::shared_ptr<detail::HttpRequestState> state_;
};

}  // namespace lr
