/*
 * Answers a handle's questions from the state it shares with the client. The accessors check in a
 * fixed order: no state, then cancelled, then finished. Result fields are read only after done has
 * been seen, since the worker may still be writing them before that.
 */
#include "platform/net/http_request_handle.h"

#include "platform/net/http_client.h"
#include "platform/net/http_request_state.h"

namespace lr {

namespace {

// The accessors return references, so these fixed texts are statics that outlive the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

const std::string& CancelledText() {
    static const std::string text = "cancelled";
    return text;
}

const std::string& NoRequestText() {
    static const std::string text = "no request";
    return text;
}

}  // namespace

bool HttpRequestHandle::Cancelled() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

bool HttpRequestHandle::Finished() const {
    return state_ && state_->done.load(std::memory_order_acquire);
}

bool HttpRequestHandle::IsDone() const {
    return !state_ || Cancelled() || Finished();
}

// Cancellation outranks a stored result, so a request that is both cancelled and finished reads as
// cancelled.
bool HttpRequestHandle::NetworkError() const {
    if (!state_ || Cancelled()) return true;
    return Finished() && state_->networkError;
}

bool HttpRequestHandle::HttpError() const {
    if (!state_ || Cancelled() || !Finished()) return false;
    return !state_->networkError && state_->statusCode >= 400;
}

const std::string& HttpRequestHandle::Error() const {
    if (!state_) return NoRequestText();
    if (Cancelled()) return CancelledText();
    return Finished() ? state_->error : EmptyText();
}

int HttpRequestHandle::StatusCode() const {
    if (!state_ || Cancelled() || !Finished()) return 0;
    return state_->statusCode;
}

const std::string& HttpRequestHandle::Text() const {
    if (!state_ || Cancelled() || !Finished()) return EmptyText();
    return state_->body;
}

const std::string& HttpRequestHandle::Url() const {
    return state_ ? state_->url : EmptyText();
}

int HttpClient::RequestsInFlight() {
    return detail::RequestsInFlight().load(std::memory_order_acquire);
}

void HttpRequestHandle::Cancel() {
    // A finished request keeps its result; only one still running turns into "cancelled".
    if (state_ && !Finished()) {
        // The worker may finish between the check and this store. Both flags are then set, and
        // Settle still lowers the count just once.
        state_->cancelled.store(true, std::memory_order_release);
        state_->Settle();
    }
}

}  // namespace lr
