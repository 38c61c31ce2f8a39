#include "leaderboard_server.h"

#include <httplib.h>

#include <charconv>

#include "request_rules.h"

namespace lr::leaderboard {

namespace {

constexpr std::string_view kPrefix = "/lb/";
constexpr std::string_view kAddPipe = "/add-pipe/";
constexpr std::string_view kPipe = "/pipe";

void AppendDecimal(std::string& out, int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

}  // namespace

struct LeaderboardServer::Http {
    httplib::Server server;
};

LeaderboardServer::LeaderboardServer(ScoreStore& store, ServerSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      limiter_(settings_.ratePerSecond, settings_.rateBurst),
      http_(std::make_unique<Http>()) {
    httplib::Server& server = http_->server;
    const int threads = settings_.threads < 1 ? 1 : settings_.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    server.set_payload_max_length(1024);
    // Every address is answered from the raw request target, so an escaped "/" or "+" in a name
    // reaches the decoder as the client wrote it.
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.method != "GET" && request.method != "HEAD") {
                response.status = 405;
                response.set_content("only GET\n", "text/plain");
                return httplib::Server::HandlerResponse::Handled;
            }
            const Answer answer = Handle(request.target, request.remote_addr);
            response.status = answer.status;
            response.set_content(answer.body, "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        });
}

LeaderboardServer::~LeaderboardServer() = default;

int LeaderboardServer::Bind(const std::string& host, int port) {
    if (port == 0) return http_->server.bind_to_any_port(host);
    return http_->server.bind_to_port(host, port) ? port : -1;
}

bool LeaderboardServer::Run() {
    return http_->server.listen_after_bind();
}

void LeaderboardServer::Stop() {
    http_->server.stop();
}

LeaderboardServer::Answer LeaderboardServer::Handle(std::string_view target,
                                                    const std::string& client) {
    if (const size_t query = target.find('?'); query != std::string_view::npos) {
        target = target.substr(0, query);
    }
    if (target == "/" || target == "/lb" || target == kPrefix) return {200, "ok\n"};
    if (!target.starts_with(kPrefix)) {
        settings_.log("refused from " + client + ": no such address " + Printable(target));
        return {404, "no such address\n"};
    }
    const std::string_view rest = target.substr(kPrefix.size());
    const std::string_view code = rest.substr(0, rest.find('/'));
    const std::string_view after = rest.substr(code.size());

    const RateLimiter::Verdict verdict = limiter_.Take(client);
    if (verdict != RateLimiter::Verdict::Allowed) {
        if (verdict == RateLimiter::Verdict::FirstRefusal) {
            settings_.log("refused from " + client + ": over the request rate limit");
        }
        return {429, "too many requests\n"};
    }

    if (after.starts_with(kAddPipe)) {
        // The write path names the board by its secret: never echo it back or log it.
        if (const BoardCodes* board = BoardByPrivateCode(code)) {
            return Post(*board, after.substr(kAddPipe.size()), client);
        }
        settings_.log("post refused from " + client + ": unknown write code");
        return {404, "unknown board\n"};
    }
    if (after == kPipe) {
        if (const BoardCodes* board = BoardByPublicCode(code)) return Fetch(*board);
        const bool isSecret = BoardByPrivateCode(code) != nullptr;
        settings_.log("fetch refused from " + client + ": unknown read code " +
                      (isSecret ? std::string("(a write code)") : Printable(code)));
        return {404, "unknown board\n"};
    }
    settings_.log("refused from " + client + ": no such address under a board code");
    return {404, "no such address\n"};
}

LeaderboardServer::Answer LeaderboardServer::Post(const BoardCodes& board, std::string_view rest,
                                                  const std::string& client) {
    const size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) {
        settings_.log("post refused from " + client + ": no score after the name");
        return {400, "expected <name>/<score>\n"};
    }
    const std::optional<std::string> name = DecodeFormSegment(rest.substr(0, slash));
    if (!name) {
        settings_.log("post refused from " + client + ": badly escaped name");
        return {400, "badly escaped name\n"};
    }
    if (const std::string problem = NameProblem(*name); !problem.empty()) {
        settings_.log("post refused from " + client + ": name " + problem + " (" +
                      Printable(*name) + ")");
        return {400, "name " + problem + "\n"};
    }
    const std::string_view scoreText = rest.substr(slash + 1);
    const std::optional<int32_t> score = ParseScore(scoreText);
    if (!score) {
        settings_.log("post refused from " + client + ": score not a 32-bit decimal (" +
                      Printable(scoreText) + ")");
        return {400, "score must be a 32-bit decimal integer\n"};
    }
    if (!store_.Submit(board.publicCode, *name, *score)) {
        settings_.log("post from " + client + " not stored: the database refused it");
        return {503, "not stored, try again\n"};
    }
    return {200, "ok\n"};
}

LeaderboardServer::Answer LeaderboardServer::Fetch(const BoardCodes& board) {
    std::vector<BoardEntry> entries;
    if (!store_.ReadBoard(board.publicCode, entries)) {
        settings_.log("fetch of board " + board.publicCode + " failed: the database refused it");
        return {503, "board unavailable, try again\n"};
    }
    Answer answer{200, {}};
    answer.body.reserve(entries.size() * 24);
    for (const BoardEntry& entry : entries) {
        answer.body += entry.name;
        answer.body += '|';
        AppendDecimal(answer.body, entry.score);
        answer.body += '\n';
    }
    return answer;
}

const BoardCodes* LeaderboardServer::BoardByPrivateCode(std::string_view code) const {
    const BoardCodes* found = nullptr;
    // Every board is compared, so the time taken does not tell which one (if any) was close.
    for (const BoardCodes& board : settings_.boards) {
        if (SameSecret(code, board.privateCode) && !found) found = &board;
    }
    return found;
}

const BoardCodes* LeaderboardServer::BoardByPublicCode(std::string_view code) const {
    for (const BoardCodes& board : settings_.boards) {
        if (code == board.publicCode) return &board;
    }
    return nullptr;
}

}  // namespace lr::leaderboard
