#pragma once
// What the leaderboard service answers to one request, apart from any socket: the routes, the
// post and fetch rules, refusals and their log lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board_codes.h"
#include "rate_limiter.h"
#include "score_store.h"

namespace lr::leaderboard {

/// The status and text body of one answer.
struct Answer {
    int status = 200;
    std::string body;
};

/// Answers requests by their raw target (path and query as the client wrote them), all GET:
/// - `/lb/` (and `/`, `/lb`): health answer "ok", for connectivity probes.
/// - `/lb/<private>/add-pipe/<name>/<score>`: keeps the score when it is the name's best; the
///   name is web-form escaped. Answers "ok" only once the score is durable.
/// - `/lb/<public>/pipe`: the whole board, one "name|score" line per name, best first.
/// Any query is ignored. Anything refused gets a 4xx status, one log line, and stores nothing.
/// Safe from any thread at once when the store is.
class RequestHandler {
  public:
    /// `log` receives one line per refused request or failure; it never sees a write code.
    RequestHandler(ScoreStore& store, std::vector<BoardCodes> boards, double ratePerSecond,
                   double rateBurst, std::function<void(std::string_view)> log);

    /// The answer to `method` on `target` from the client at address `client`. Only GET and
    /// HEAD are served.
    Answer Respond(std::string_view method, std::string_view target, const std::string& client);

  private:
    Answer Route(std::string_view target, const std::string& client);
    Answer Post(const BoardCodes& board, std::string_view rest, const std::string& client);
    Answer Fetch(const BoardCodes& board);
    const BoardCodes* BoardByPrivateCode(std::string_view code) const;
    const BoardCodes* BoardByPublicCode(std::string_view code) const;
    /// Passes `line` to the log with every write code in it masked.
    void Log(std::string line) const;

    ScoreStore& store_;
    std::vector<BoardCodes> boards_;
    RateLimiter limiter_;
    std::function<void(std::string_view)> log_;
};

}  // namespace lr::leaderboard
