/*
 * Answers HTTP requests by passing the method, raw target and client address to the request
 * handler and copying back its status and text. The constructor sets up threads, timeouts and that
 * one hook; a caller then binds and runs, and can stop from another thread. No routes are
 * registered, since the hook marks each request it gets as handled.
 */
#include "leaderboard_server.h"

#include <httplib.h>

namespace lr::leaderboard {

struct LeaderboardServer::Http {
    httplib::Server server;
};

LeaderboardServer::LeaderboardServer(ScoreStore& store, ServerSettings settings)
    : handler_(store, settings.boards, settings.ratePerSecond, settings.rateBurst,
               std::move(settings.log)),
      http_(std::make_unique<Http>()) {
    httplib::Server& server = http_->server;
    const int threads = settings.threads < 1 ? 1 : settings.threads;
    // Copies the count, because the library calls this when listening starts, after `settings` is
    // gone.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    server.set_payload_max_length(1024);
    // Every address is answered from the raw request target, so an escaped "/" or "+" in a name
    // reaches the decoder as the client wrote it.
    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        const Answer answer = handler_.Respond(request.method, request.target, request.remote_addr);
        response.status = answer.status;
        response.set_content(answer.body, "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
}

// Defined here, where `Http` is complete, as the unique_ptr's deleter needs.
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

}  // namespace lr::leaderboard
