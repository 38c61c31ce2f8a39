#pragma once
// The HTTP side of the leaderboard service: the game's pipe-text protocol over cpp-httplib.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board_codes.h"
#include "request_handler.h"
#include "score_store.h"

namespace lr::leaderboard {

/// How a server runs. Every field has a usable default but `boards`.
struct ServerSettings {
    std::vector<BoardCodes> boards;
    /// Requests per second each client address may make on average; 0 = no limit.
    double ratePerSecond = 20;
    /// Requests a client may make at once before the average applies.
    double rateBurst = 60;
    /// Connections served at the same time (each open connection holds one thread).
    int threads = 32;
    /// Receives one line per refused request or failure; never sees a write code.
    std::function<void(std::string_view)> log = [](std::string_view) {};
};

/// The leaderboard service: `RequestHandler`'s answers served over HTTP.
class LeaderboardServer {
  public:
    LeaderboardServer(ScoreStore& store, ServerSettings settings);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// Binds `host`:`port` (0 picks a free port). Returns the port bound, or -1.
    int Bind(const std::string& host, int port);
    /// Serves on the bound socket until `Stop`; returns false when it could not serve.
    bool Run();
    /// Stops serving: `Run` returns once the connections in progress are answered. Safe from any
    /// thread, also before `Run`.
    void Stop();

  private:
    RequestHandler handler_;
    struct Http;
    std::unique_ptr<Http> http_;
};

}  // namespace lr::leaderboard
