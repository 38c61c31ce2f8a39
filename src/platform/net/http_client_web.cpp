// The browser build's HTTP client: the same contract as the desktop one, over the browser's
// fetch (emscripten's fetch API). There is no worker thread: the browser runs the transfer and
// calls back on the frame-loop thread between frames. The browser follows redirects itself and
// applies its own cross-origin rules; the server must allow the page's origin.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/net/http_client.h"
#include "platform/net/http_request_state.h"
#include "platform/system/web_link.h"

namespace lr {

/// One request in the browser's hands; the fetch's user data. Freed by whichever comes first
/// of the fetch's end and the client's destruction.
struct HttpClient::Transfer {
    HttpClient* client = nullptr;
    std::shared_ptr<detail::HttpRequestState> state;
    emscripten_fetch_t* fetch = nullptr;
    size_t maxBytes = 0;
    bool overflow = false;
};

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

HttpClient::~HttpClient() {
    // A closed fetch may or may not call back; its transfer is detached first, so a late call
    // finds nothing to touch.
    for (auto& transfer : transfers_) {
        transfer->state->FailWithNetworkError("cancelled: HTTP client shut down");
        transfer->fetch->userData = nullptr;
        emscripten_fetch_close(transfer->fetch);
    }
    transfers_.clear();
}

HttpRequestHandle HttpClient::Get(std::string url) {
    auto state = std::make_shared<detail::HttpRequestState>();
    state->url = std::move(url);
    if (!IsWebLink(state->url)) {
        state->FailWithNetworkError("unsupported URL (only http and https): " + state->url);
        return HttpRequestHandle(std::move(state));
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->state = state;
    transfer->maxBytes = options_.maxResponseBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has one limit for the whole request; the connect limit is part of it.
    attr.timeoutMSecs = static_cast<unsigned long>(
        std::max(options_.totalTimeout, options_.connectTimeout).count());
    attr.userData = transfer.get();
    attr.onsuccess = &HttpClient::Finished;
    attr.onerror = &HttpClient::Finished;
    attr.onprogress = &HttpClient::Progressed;
    Transfer* running = transfer.get();
    transfers_.push_back(std::move(transfer));
    state->Start();
    // The callbacks never run inside emscripten_fetch: the browser calls them later.
    running->fetch = emscripten_fetch(&attr, running->state->url.c_str());
    if (running->fetch == nullptr) {
        state->FailWithNetworkError("the browser refused the request");
        Forget(running);
    }
    return HttpRequestHandle(std::move(state));
}

void HttpClient::Progressed(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (transfer == nullptr) return;
    // totalBytes is the announced length (0 when unknown); dataOffset + numBytes what arrived.
    const auto arrived = static_cast<size_t>(fetch->dataOffset + fetch->numBytes);
    if (static_cast<size_t>(fetch->totalBytes) > transfer->maxBytes || arrived > transfer->maxBytes)
        transfer->overflow = true;
}

void HttpClient::Finished(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (transfer == nullptr) return;  // already finished or given up
    detail::HttpRequestState& state = *transfer->state;
    const HttpClientOptions& options = transfer->client->options_;
    if (state.cancelled.load()) {
        state.FailWithNetworkError("cancelled");
    } else if (transfer->overflow || static_cast<size_t>(fetch->numBytes) > transfer->maxBytes) {
        state.FailWithNetworkError("response larger than " +
                                   std::to_string(options.maxResponseBytes) + " bytes");
    } else if (fetch->status == 0 || fetch->status == static_cast<unsigned short>(-1)) {
        // No answer at all: refused, unreachable, timed out, not allowed by the browser's
        // cross-origin rules, or aborted; the browser does not say which.
        state.FailWithNetworkError(fetch->statusText[0] != '\0'
                                       ? std::string(fetch->statusText)
                                       : "no answer (unreachable, timed out or not allowed)");
    } else {
        state.networkError = false;
        state.statusCode = fetch->status;
        if (fetch->status >= 400) state.error = "HTTP " + std::to_string(fetch->status);
        state.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        state.Finish();
    }
    fetch->userData = nullptr;
    transfer->client->Forget(transfer);
    emscripten_fetch_close(fetch);
}

void HttpClient::Forget(Transfer* transfer) {
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == transfer; });
}

}  // namespace lr
