// lanerush-leaderboard: the self-hostable leaderboard service for Lanerush.
//
// Prints "listening on http://HOST:PORT/lb/" on stdout once it serves, logs refusals on stderr,
// and stops cleanly on SIGINT or SIGTERM (connections in progress are answered, the database is
// closed). Answered posts survive a kill -9.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "leaderboard_server.h"
#include "server_options.h"
#include "sqlite_score_store.h"

namespace {

std::mutex logMutex;

void LogLine(std::string_view line) {
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "lanerush-leaderboard: %.*s\n", static_cast<int>(line.size()),
                 line.data());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lr::leaderboard;
    std::string error;
    const auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "lanerush-leaderboard: %s\n", error.c_str());
        std::fputs(ServerUsage().c_str(), stderr);
        return error.empty() ? 0 : 2;
    }

    // Signals are taken by one thread with sigwait; every other thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    SqliteScoreStore store(options->database, options->sync);
    if (!store.IsOpen()) {
        LogLine("cannot open the database " + options->database + ": " + store.Error());
        return 1;
    }
    ServerSettings settings;
    settings.boards = options->boards;
    settings.ratePerSecond = options->ratePerSecond;
    settings.rateBurst = options->rateBurst;
    settings.threads = options->threads;
    settings.log = LogLine;
    LeaderboardServer server(store, std::move(settings));
    const int port = server.Bind(options->host, options->port);
    if (port < 0) {
        LogLine("cannot listen on " + options->host + ":" + std::to_string(options->port));
        return 1;
    }

    std::atomic<bool> signalled{false};
    std::thread signalWaiter([&server, &signalled, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        signalled = true;
        server.Stop();
    });
    std::printf("listening on http://%s:%d/lb/ (%zu board%s)\n", options->host.c_str(), port,
                options->boards.size(), options->boards.size() == 1 ? "" : "s");
    std::fflush(stdout);

    const bool served = server.Run();
    // Wakes the signal thread when serving ended for another reason; the signal is blocked
    // everywhere, so it only ever reaches sigwait.
    if (!signalled) kill(getpid(), SIGTERM);
    signalWaiter.join();
    LogLine(served ? "stopped" : "stopped: the server failed");
    return served ? 0 : 1;
}
