/*
 * Runs the client against a small server on the loopback address and reads each outcome through
 * the request handle. A test maps paths to fixed replies, starts requests, polls with WaitUntil
 * until they finish, and then checks the results. Two kinds of failure are kept apart: a network
 * error has status 0 and no text, while an HTTP error keeps the server's status and body.
 * RequestsInFlight() is called on the class, not on a client, so the exact counts checked here
 * need earlier requests to have ended.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/test_http_server.h"

namespace lr {
namespace {

using test::TestHttpServer;
using test::WaitUntil;

/// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port field is still zero from the initializer, so the kernel picks a free port, which
    // getsockname then reads back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket was bound but never put into listening state, and closing it releases the port,
    // so a connection there is refused.
    close(fd);
    return ntohs(address.sin_port);
}

HttpClientOptions SmallLimits() {
    HttpClientOptions options;
    // Lies between the short replies, which must pass, and the 5000-byte body, which must not.
    options.maxResponseBytes = 1000;
    return options;
}

// One path and the outcome expected for it. At most one of the two error flags is set in a row,
// and a network error goes with status 0 and empty text.
struct HttpCase {
    std::string path;
    bool networkError;
    bool httpError;
    int status;
    std::string text;
    std::string errorPart;  // expected inside Error()
};

TEST(HttpClient, ReportsBodyStatusAndErrorsPerResponse) {
    const std::string big(5000, 'x');
    TestHttpServer server({
        {"/ok", TestHttpServer::Response("200 OK", "Ann|120\nBob|90\n")},
        {"/missing", TestHttpServer::Response("404 Not Found", "not here")},
        {"/broken", TestHttpServer::Response("500 Internal Server Error", "oops")},
        {"/redirect", TestHttpServer::Response("302 Found", "", "Location: /ok\r\n")},
        {"/to-file", TestHttpServer::Response("302 Found", "", "Location: file:///etc/passwd\r\n")},
        {"/big-declared", TestHttpServer::Response("200 OK", big)},
        {"/big-undeclared", "HTTP/1.0 200 OK\r\n\r\n" + big},
        {"/garbage", "this is not HTTP at all\r\n\r\n"},
    });
    // /redirect expects the reply of /ok, because the client follows the Location header, but a
    // redirect to a file: address must end as a network error. The 5000-byte body is sent once
    // with a Content-Length and once without, and the limit has to hold both ways.
    const HttpCase cases[] = {
        {"/ok", false, false, 200, "Ann|120\nBob|90\n", ""},
        {"/missing", false, true, 404, "not here", "HTTP 404"},
        {"/broken", false, true, 500, "oops", "HTTP 500"},
        {"/redirect", false, false, 200, "Ann|120\nBob|90\n", ""},
        {"/to-file", true, false, 0, "", ""},
        {"/big-declared", true, false, 0, "", "larger than 1000 bytes"},
        {"/big-undeclared", true, false, 0, "", "larger than 1000 bytes"},
        {"/garbage", true, false, 0, "", ""},
    };

    HttpClient client(SmallLimits());
    std::vector<HttpRequestHandle> requests;
    // All requests start before any is waited for, so they can overlap. Handles are stored in
    // table order, which lets the loop below pair them with their cases by index.
    for (const HttpCase& c : cases) requests.push_back(client.Get(server.Url(c.path)));
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& r : requests)
            if (!r.IsDone()) return false;
        return true;
    }));

    for (size_t i = 0; i < requests.size(); ++i) {
        const HttpCase& c = cases[i];
        const HttpRequestHandle& r = requests[i];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(r.NetworkError(), c.networkError) << r.Error();
        EXPECT_EQ(r.HttpError(), c.httpError);
        EXPECT_EQ(r.Failed(), c.networkError || c.httpError);
        EXPECT_EQ(r.StatusCode(), c.status);
        EXPECT_EQ(r.Text(), c.text);
        // Url() stays the address that was asked for: after the redirect it still ends in
        // /redirect, not /ok.
        EXPECT_EQ(r.Url(), server.Url(c.path));
        if (c.networkError || c.httpError) {
            // An empty errorPart is found at position 0 of any string, so for /to-file and
            // /garbage only the next check, that there is some message, has force.
            EXPECT_NE(r.Error().find(c.errorPart), std::string::npos) << r.Error();
            EXPECT_FALSE(r.Error().empty());
        } else {
            EXPECT_TRUE(r.Error().empty()) << r.Error();
        }
    }
}

TEST(HttpClient, UnreachableOrUnsupportedAddressesAreNetworkErrors) {
    HttpClient client;
    HttpRequestHandle refused =
        client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    ASSERT_TRUE(WaitUntil([&] { return refused.IsDone(); }));
    EXPECT_TRUE(refused.NetworkError());
    EXPECT_FALSE(refused.HttpError());
    EXPECT_EQ(refused.StatusCode(), 0);
    EXPECT_FALSE(refused.Error().empty());

    // These never reach the network, so they are done at once.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                            "javascript:alert(1)", "127.0.0.1/no-scheme", ""}) {
        const HttpRequestHandle r = client.Get(url);
        EXPECT_TRUE(r.IsDone()) << url;
        EXPECT_TRUE(r.NetworkError()) << url;
        EXPECT_FALSE(r.Error().empty()) << url;
        EXPECT_TRUE(r.Text().empty()) << url;
    }

    // A handle that belongs to no request reads as finished and failed, so a loop waiting for
    // IsDone() on it ends.
    const HttpRequestHandle none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none.IsDone());
    EXPECT_TRUE(none.NetworkError());
}

TEST(HttpClient, SilentServerTimesOut) {
    TestHttpServer server({{"/hang", TestHttpServer::kHang}});
    HttpClientOptions options;
    // Far below WaitUntil's default limit of ten seconds, so the client's own timeout is what ends
    // the wait.
    options.totalTimeout = std::chrono::milliseconds(200);
    HttpClient client(options);
    const HttpRequestHandle r = client.Get(server.Url("/hang"));
    ASSERT_TRUE(WaitUntil([&] { return r.IsDone(); }));
    EXPECT_TRUE(r.NetworkError());
    EXPECT_FALSE(r.Error().empty());
    // The server polls its held connection in steps of up to 20 ms, so it may notice the hangup a
    // little after the client has given up.
    EXPECT_TRUE(WaitUntil([&] { return server.HangupsSeen() == 1; }));
}

TEST(HttpClient, CancelEndsTheRequestAndClosesItsConnection) {
    TestHttpServer server(
        {{"/hang", TestHttpServer::kHang}, {"/ok", "HTTP/1.0 200 OK\r\n\r\nfine"}});
    HttpClient client;
    HttpRequestHandle slow = client.Get(server.Url("/hang"));
    // The server must have read the request before the cancel. If the connection closed earlier,
    // ReadHead would return false and the hangup would not be counted.
    ASSERT_TRUE(WaitUntil([&] { return server.Paths().size() == 1; }));
    EXPECT_FALSE(slow.IsDone());
    EXPECT_EQ(HttpClient::RequestsInFlight(), 1);
    EXPECT_TRUE(slow.Text().empty());
    EXPECT_EQ(slow.StatusCode(), 0);

    slow.Cancel();
    // Checked without waiting: Cancel() has to settle the handle and the in-flight count before it
    // returns.
    EXPECT_TRUE(slow.IsDone());
    EXPECT_TRUE(slow.NetworkError());
    EXPECT_EQ(slow.Error(), "cancelled");
    EXPECT_EQ(HttpClient::RequestsInFlight(), 0);
    EXPECT_TRUE(WaitUntil([&] { return server.HangupsSeen() == 1; }));

    // The client keeps working, and cancelling a finished request leaves its result alone.
    HttpRequestHandle ok = client.Get(server.Url("/ok"));
    ASSERT_TRUE(WaitUntil([&] { return ok.IsDone(); }));
    EXPECT_EQ(HttpClient::RequestsInFlight(), 0);
    ok.Cancel();
    EXPECT_FALSE(ok.Failed());
    EXPECT_EQ(ok.Text(), "fine");
    EXPECT_EQ(HttpClient::RequestsInFlight(), 0);
}

TEST(HttpClient, DroppedHandlesAndDestroyedClientsAreSafe) {
    TestHttpServer server({{"/hang", TestHttpServer::kHang}, {"/post", "HTTP/1.0 200 OK\r\n\r\n"}});
    // Declared outside the block so that the handle outlives the client that made it.
    std::optional<HttpRequestHandle> kept;
    {
        auto client = std::make_unique<HttpClient>();
        // A dropped handle does not stop its request: fire-and-forget still reaches the server.
        client->Get(server.Url("/post"));
        client->Get(server.Url("/hang"));  // dropped while the server holds it
        kept = client->Get(server.Url("/hang"));
        // Both /hang requests must have been read before the client is destroyed, or the server
        // would not count their hangups.
        ASSERT_TRUE(WaitUntil([&] { return server.Paths().size() == 3; }));
        EXPECT_FALSE(kept->IsDone());
        // The server has read all three, but the answer to /post may still be on its way.
        EXPECT_TRUE(WaitUntil([] { return HttpClient::RequestsInFlight() == 2; }));
    }
    // The client is gone with two requests in flight: both connections closed, the kept handle
    // reads as a finished network error.
    EXPECT_TRUE(WaitUntil([&] { return server.HangupsSeen() == 2; }));
    EXPECT_TRUE(kept->IsDone());
    EXPECT_TRUE(kept->NetworkError());
    EXPECT_FALSE(kept->Error().empty());
    EXPECT_TRUE(kept->Text().empty());
    // The /post request finished by itself; destroying the client ended the other two, taking the
    // count from 2 to 0.
    EXPECT_EQ(HttpClient::RequestsInFlight(), 0);

    // A client that never sent anything shuts down cleanly too.
    { HttpClient idle; }
}

}  // namespace
}  // namespace lr
