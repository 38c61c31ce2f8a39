// Leaderboard service on loopback: posts per second from 8 concurrent keep-alive clients, and
// the time to fetch boards of 1,000 and 100,000 names (server side and transfer, as a client
// sees it). Bounded in requests and in time. Run it on two cores to compare with the targets:
//
//   taskset -c 0,1 bench_leaderboard_bench [max posts] [max seconds]

#include <httplib.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/leaderboard_manager.h"
#include "leaderboard_server.h"
#include "sqlite_score_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace lr::leaderboard;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Fills `board` with `names` entries straight through the store.
void Fill(ScoreStore& store, const std::string& board, int names) {
    for (int i = 0; i < names; ++i) {
        store.Submit(board, "Player" + std::to_string(i), (i * 7919) % 1'000'003);
    }
}

/// Median wall time of `rounds` fetches of `path`, in milliseconds; the body size in `bytes` and
/// the last body in `body`.
double FetchMs(int port, const std::string& path, int rounds, size_t& bytes,
               std::string* body = nullptr) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_read_timeout(30);
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        auto result = client.Get(path.c_str());
        ms.push_back(Seconds(Clock::now() - start) * 1000);
        if (!result || result->status != 200) {
            std::fprintf(stderr, "fetch of %s failed\n", path.c_str());
            return -1;
        }
        bytes = result->body.size();
        if (body) *body = std::move(result->body);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const long long maxPosts = argc > 1 ? std::atoll(argv[1]) : 50'000;
    const double maxSeconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    constexpr int kClients = 8;

    const auto dir = std::filesystem::temp_directory_path() / "lanerush-leaderboard-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SqliteScoreStore store((dir / "board.db").string(), SyncMode::Normal);
    if (!store.IsOpen()) {
        std::fprintf(stderr, "cannot open the database: %s\n", store.Error().c_str());
        return 1;
    }
    ServerSettings settings;
    settings.boards = {
        {"PostWriteCode", "postread"}, {"SmallWriteCode", "small"}, {"LargeWriteCode", "large"}};
    settings.ratePerSecond = 0;  // one loopback address stands for all eight clients
    LeaderboardServer server(store, settings);
    const int port = server.Bind("127.0.0.1", 0);
    if (port < 0) return 1;
    std::thread serving([&] { server.Run(); });

    cpu_set_t cpus;
    sched_getaffinity(0, sizeof cpus, &cpus);
    std::printf("leaderboard bench on %d core(s)\n", CPU_COUNT(&cpus));

    // Posts: every client posts distinct names until the shared budget or the time runs out.
    std::atomic<long long> budget{maxPosts};
    std::atomic<long long> failures{0};
    const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            for (long long n = 0; budget.fetch_sub(1) > 0 && Clock::now() < deadline; ++n) {
                const std::string path = "/lb/PostWriteCode/add-pipe/c" + std::to_string(c) + "n" +
                                         std::to_string(n) + "/" + std::to_string(n);
                auto result = client.Get(path.c_str());
                if (!result || result->status != 200) ++failures;
            }
        });
    }
    for (auto& t : clients) t.join();
    const double postSeconds = Seconds(Clock::now() - start);
    const long long posted = maxPosts - std::max(0LL, budget.load());
    std::printf("posts: %lld in %.2f s with %d clients = %.0f posts/s (%lld failed)\n", posted,
                postSeconds, kClients, posted / postSeconds, failures.load());

    Fill(store, "small", 1'000);
    const auto fillStart = Clock::now();
    Fill(store, "large", 100'000);
    std::printf("filled a 100,000-name board in %.2f s\n", Seconds(Clock::now() - fillStart));
    size_t smallBytes = 0, largeBytes = 0;
    const double smallMs = FetchMs(port, "/lb/small/pipe", 21, smallBytes);
    std::string largeBody;
    const double largeMs = FetchMs(port, "/lb/large/pipe", 11, largeBytes, &largeBody);
    std::printf("fetch 1,000 names: %.2f ms median (%zu bytes)\n", smallMs, smallBytes);
    std::printf("fetch 100,000 names: %.2f ms median (%zu bytes)\n", largeMs, largeBytes);

    // What the game then does with that body on its frame thread.
    std::vector<double> parseMs;
    size_t rows = 0;
    for (int i = 0; i < 5; ++i) {
        const auto parseStart = Clock::now();
        rows = lr::LeaderboardManager::ConvertData(largeBody).size();
        parseMs.push_back(Seconds(Clock::now() - parseStart) * 1000);
    }
    std::sort(parseMs.begin(), parseMs.end());
    std::printf("game client reads the 100,000-name board: %.2f ms median (%zu rows)\n", parseMs[2],
                rows);

    server.Stop();
    serving.join();
    std::filesystem::remove_all(dir);
    return failures.load() == 0 && smallMs >= 0 && largeMs >= 0 ? 0 : 1;
}
