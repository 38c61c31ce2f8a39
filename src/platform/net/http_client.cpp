/*
 * Runs HTTP GETs through one curl multi handle driven by a single worker thread. Get checks the
 * address, queues a shared request state in pending_ under mutex_ and wakes the worker. RunWorker
 * takes the queue, turns each state into a Transfer with its own easy handle, drives them all
 * together and passes finished ones to FinishTransfer, which fills in the state the caller's
 * handle reads. The destructor sets stop_, joins the worker and only then frees the multi handle.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/net/http_request_state.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// Shared by all clients in the process, so a second client does not repeat curl's global set-up.
std::once_flag curlInitOnce;

bool HasWebScheme(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

/// One running request, owned by the worker thread.
struct HttpClient::Transfer {
    std::shared_ptr<detail::HttpRequestState> state;
    // Owned here. It must be out of the multi handle before the destructor cleans it up.
    CURL* easy = nullptr;
    std::string body;
    size_t maxBytes = 0;
    bool overflow = false;
    // curl writes its message here during the transfer, so the buffer has to live as long as the
    // easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    // curl calls this on the worker thread for each piece of the body. Returning anything other
    // than the number of bytes offered makes curl abort.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // A body of exactly maxBytes still passes. With a limit of 1000 and 900 bytes kept, a
        // piece of 100 is appended and one of 101 sets overflow.
        if (transfer->body.size() + bytes > transfer->maxBytes) {
            transfer->overflow = true;
            return 0;  // makes curl stop the transfer with a write error
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
    // curl's global set-up is not thread-safe; do it once, here on the caller's thread.
    std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The worker sleeps on wake_ when it has no transfers and in curl_multi_poll when it has some,
    // so both are woken.
    wake_.notify_one();
    if (multi_) curl_multi_wakeup(Multi(multi_));
    // The worker uses multi_ until it returns, so the join must come before the cleanup. After it,
    // pending_ can be read without the lock.
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(Multi(multi_));
    // Requests that never reached the worker.
    for (auto& state : pending_) state->FailWithNetworkError("cancelled: HTTP client shut down");
}

HttpRequestHandle HttpClient::Get(std::string url) {
    auto state = std::make_shared<detail::HttpRequestState>();
    state->url = std::move(url);
    if (!HasWebScheme(state->url)) {
        state->FailWithNetworkError("unsupported URL (only http and https): " + state->url);
        return HttpRequestHandle(std::move(state));
    }
    // A failed start leaves worker_ not joinable, so the next Get tries again.
    if (!worker_.joinable()) StartWorker();
    if (!multi_) {
        state->FailWithNetworkError("HTTP client unavailable");
        return HttpRequestHandle(std::move(state));
    }
    // Counted before the worker can see it. If the worker finished the request first, its Settle
    // would find nothing to undo and this Start would leave the count one too high.
    state->Start();
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(state);
    }
    wake_.notify_one();
    curl_multi_wakeup(Multi(multi_));
    return HttpRequestHandle(std::move(state));
}

// On success both multi_ and worker_ are set; on failure multi_ is null, which Get reports as a
// network error. multi_ is set before the thread starts, because the worker reads it without a
// lock.
void HttpClient::StartWorker() {
    multi_ = curl_multi_init();
    if (!multi_) {
        Log("HttpClient: curl_multi_init failed; HTTP requests will fail");
        return;
    }
    try {
        worker_ = std::thread([this] { RunWorker(); });
    } catch (const std::system_error& e) {
        Logf("HttpClient: cannot start the worker thread (%s); HTTP requests will fail", e.what());
        curl_multi_cleanup(Multi(multi_));
        multi_ = nullptr;
    }
}

// Runs on the worker. A request that cannot be started is failed here and its Transfer destroyed
// on return, so transfers holds only handles that were added to the multi handle.
void HttpClient::BeginTransfer(std::shared_ptr<detail::HttpRequestState> state,
                               std::vector<std::unique_ptr<Transfer>>& transfers) {
    auto transfer = std::make_unique<Transfer>();
    transfer->state = std::move(state);
    transfer->maxBytes = options_.maxResponseBytes;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        transfer->state->FailWithNetworkError("could not create a curl handle");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, transfer->state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Get checked just the first address; these two options hold curl to the same schemes when it
    // follows redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
    // Lets curl refuse a body whose announced length is too big; Transfer::Write catches those
    // that grow past the limit while arriving.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options_.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals are process-wide; we run on a thread
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    // curl keeps raw pointers into the Transfer. They stay valid when the vector grows, since only
    // the unique_ptr moves and not the object.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        transfer->state->FailWithNetworkError("could not start the transfer");
        return;
    }
    transfers.push_back(std::move(transfer));
}

void HttpClient::FinishTransfer(Transfer& transfer, int curlResult) {
    auto& state = *transfer.state;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto result = static_cast<CURLcode>(curlResult);
    if (result != CURLE_OK) {
        std::string text;
        // Tested first because a stop from Transfer::Write reaches here as a plain write error,
        // which would hide the real cause.
        if (transfer.overflow || result == CURLE_FILESIZE_EXCEEDED) {
            text = "response larger than " + std::to_string(options_.maxResponseBytes) + " bytes";
        } else if (transfer.errorBuffer[0] != '\0') {
            text = transfer.errorBuffer;
        } else {
            text = curl_easy_strerror(result);
        }
        state.FailWithNetworkError(std::move(text));
        return;
    }
    state.networkError = false;
    state.statusCode = static_cast<int>(status);
    // An HTTP error is still a completed transfer: a 404 gets the error "HTTP 404", keeps its body
    // and leaves networkError false.
    if (status >= 400) state.error = "HTTP " + std::to_string(status);
    state.body = std::move(transfer.body);
    // Must come last: it publishes the fields written above to the frame-loop thread.
    state.Finish();
}

void HttpClient::RunWorker() {
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::shared_ptr<detail::HttpRequestState>> arrived;
    auto remove = [&](Transfer* transfer) {
        // Detach before erasing, because the erase destroys the Transfer and with it the easy
        // handle.
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
        std::erase_if(transfers, [&](const auto& t) { return t.get() == transfer; });
    };

    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (transfers.empty()) wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            // Leaves before the swap, so requests still in pending_ are failed by the destructor.
            if (stop_) break;
            arrived.swap(pending_);
        }
        for (auto& state : arrived) BeginTransfer(std::move(state), transfers);
        // The entries are null after the moves; uncleared, the next swap would put them into
        // pending_.
        arrived.clear();

        // Drop what the frame loop cancelled; its handles already read as cancelled.
        for (size_t i = transfers.size(); i-- > 0;) {
            if (transfers[i]->state->cancelled.load(std::memory_order_acquire)) {
                remove(transfers[i].get());
            }
        }

        int running = 0;
        curl_multi_perform(Multi(multi_), &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Copied out because the message does not survive removing its handle.
            const CURLcode result = message->data.result;
            FinishTransfer(*transfer, result);
            remove(transfer);
        }
        // Waits for socket activity, a wakeup from Get or the destructor, or a short tick so
        // cancellations and curl's timers are looked at regularly.
        if (!transfers.empty()) curl_multi_poll(Multi(multi_), nullptr, 0, 100, nullptr);
    }

    for (auto& transfer : transfers) {
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
        transfer->state->FailWithNetworkError("cancelled: HTTP client shut down");
    }
    transfers.clear();
}

}  // namespace lr
