// The leaderboard client and panel when the service is gone, slow or misbehaving: the game
// keeps its frames, shows the offline panel or stays as it was, and never crashes or hangs.

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>

#include "leaderboard_fixture.h"
#include "platform/net/test_http_server.h"

namespace lr::leaderboard_test {
namespace {

using std::chrono::milliseconds;

/// Answers every request with headers and then body bytes without end, until the client goes.
class EndlessBodyServer {
  public:
    EndlessBodyServer() {
        listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listenFd_, 4);
        socklen_t length = sizeof address;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~EndlessBodyServer() {
        stop_ = true;
        thread_.join();
        close(listenFd_);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lb/"; }
    long long BytesSent() const { return sent_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
            send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            const std::string chunk(64 * 1024, 'x');
            while (!stop_) {
                const ssize_t n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent_ += n;
            }
            close(fd);
        }
    }
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> sent_{0};
    std::thread thread_;
};

class LeaderboardFaults : public LeaderboardTest {};

TEST_F(LeaderboardFaults, ADeadServerShowsTheOfflinePanelAndTheGameGoesOn) {
    baseUrl = DeadBaseUrl();
    Build();
    ScopedLogCapture logs;
    Open();
    ASSERT_TRUE(FramesUntil([&] { return Shown(view->noInternetConectionView); }));
    EXPECT_FALSE(Shown(view->leaderboardView));

    // A fetch fails with the log line and never calls back; a post fails silently.
    bool called = false;
    client->GetPlayerLeaderboardData([&](auto) { called = true; });
    store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, "Ann");
    client->SetPlayerLeaderboardData();
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& line : logs.Snapshot()) {
            if (line.starts_with("Error downloading: ")) return true;
        }
        return false;
    }));
    FramesFor(milliseconds(100));
    EXPECT_FALSE(called);
    // Closing and reopening works as before.
    Tap("CloseBtn");
    EXPECT_FALSE(view->Object().ActiveSelf());
}

TEST_F(LeaderboardFaults, ASlowServerNeverHoldsAFrameAndTimesOut) {
    test::TestHttpServer slow(
        {{"/lb/", test::TestHttpServer::kHang},
         {std::string("/lb/") + kReadCode + "/pipe", test::TestHttpServer::kHang}});
    baseUrl = slow.Url("/lb/");
    Build();
    client->requestTimeout = 0.5f;
    ScopedLogCapture logs;
    Open();
    bool called = false;
    client->GetPlayerLeaderboardData([&](auto) { called = true; });

    // Frames run on while both requests hang: 30 frames take far less than the server waits.
    const auto start = std::chrono::steady_clock::now();
    Frames(30);
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(400));
    EXPECT_FALSE(Shown(view->noInternetConectionView));

    // After the timeout the probe reports offline and the fetch gives up without calling back.
    ASSERT_TRUE(
        FramesUntil([&] { return Shown(view->noInternetConectionView); }, std::chrono::seconds(5)));
    ASSERT_TRUE(FramesUntil([&] { return logs.Count() > 0; }, std::chrono::seconds(5)));
    EXPECT_TRUE(logs.Snapshot()[0].starts_with("Error downloading: "));
    EXPECT_FALSE(called);
}

TEST_F(LeaderboardFaults, GarbageBoardsAreSkippedNotFatal) {
    const std::string fetch = std::string("/lb/") + kReadCode + "/pipe";
    std::string garbage = "Ann|12\n";
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    garbage += "\nBob|30\n";
    test::TestHttpServer odd({{"/lb/", test::TestHttpServer::Response("200 OK", "ok")},
                              {fetch, test::TestHttpServer::Response("200 OK", garbage)}});
    baseUrl = odd.Url("/lb/");
    Build();
    store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, "Bob");
    ScopedLogCapture logs;
    Open();
    ASSERT_TRUE(FramesUntil([&] { return view->ShownRows().size() == 2; }));
    EXPECT_EQ(view->ShownRows()[0].name, "Bob");
    EXPECT_EQ(view->ShownRows()[1].name, "Ann");
    EXPECT_EQ(logs.Count(), 1u);  // one line counts what was skipped
}

TEST_F(LeaderboardFaults, AnEndlessBodyIsCutOffAndTheFetchFails) {
    EndlessBodyServer endless;
    baseUrl = endless.Base();
    Build();
    ScopedLogCapture logs;
    bool called = false;
    client->GetPlayerLeaderboardData([&](auto) { called = true; });
    ASSERT_TRUE(FramesUntil([&] { return logs.Count() > 0; }, std::chrono::seconds(10)));
    EXPECT_TRUE(logs.Snapshot()[0].starts_with("Error downloading: ")) << logs.Snapshot()[0];
    EXPECT_FALSE(called);
    // The client stopped reading near its body cap, not after the whole stream.
    EXPECT_LT(endless.BytesSent(), 64LL << 20);
}

}  // namespace
}  // namespace lr::leaderboard_test
