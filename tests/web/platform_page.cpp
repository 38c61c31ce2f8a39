// A page-side harness for the browser build's engine files that talk to the browser: the HTTP
// client over fetch and the link opener. platform_test.mjs loads it next to a server of its own
// and calls these functions.

#include <emscripten/emscripten.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/system/url_opener.h"

namespace {

std::unique_ptr<lr::HttpClient> client;
std::vector<lr::HttpRequestHandle> requests;
std::string result;

}  // namespace

/// Makes a new client (dropping the old one) with these limits.
extern "C" EMSCRIPTEN_KEEPALIVE void page_client(int totalTimeoutMs, int maxResponseBytes) {
    lr::HttpClientOptions options;
    options.connectTimeout = std::chrono::milliseconds(totalTimeoutMs);
    options.totalTimeout = std::chrono::milliseconds(totalTimeoutMs);
    options.maxResponseBytes = static_cast<size_t>(maxResponseBytes);
    client = std::make_unique<lr::HttpClient>(options);
}

/// Starts a GET; returns its number for page_result.
extern "C" EMSCRIPTEN_KEEPALIVE int page_get(const char* url) {
    requests.push_back(client->Get(url));
    return static_cast<int>(requests.size()) - 1;
}

/// Cancels request `id`.
extern "C" EMSCRIPTEN_KEEPALIVE void page_cancel(int id) {
    requests.at(static_cast<size_t>(id)).Cancel();
}

/// Destroys the client, with whatever it still runs.
extern "C" EMSCRIPTEN_KEEPALIVE void page_drop_client() {
    client.reset();
}

/// Request `id` as JSON: done, networkError, httpError, status, error, text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* page_result(int id) {
    const lr::HttpRequestHandle& r = requests.at(static_cast<size_t>(id));
    result = nlohmann::json{{"done", r.IsDone()},         {"networkError", r.NetworkError()},
                            {"httpError", r.HttpError()}, {"status", r.StatusCode()},
                            {"error", r.Error()},         {"text", r.Text()}}
                 .dump();
    return result.c_str();
}

/// OpenUrl(url): 1 when the page opened it in a new tab.
extern "C" EMSCRIPTEN_KEEPALIVE int page_open_url(const char* url) {
    return lr::OpenUrl(url) ? 1 : 0;
}

int main() {
    page_client(20'000, 1 << 20);
    return 0;  // the runtime stays alive for the page's calls
}
