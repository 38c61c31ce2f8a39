// The leaderboard service's request handling, without sockets, on a real SQLite store. The
// input is one request a line, "METHOD TARGET" (a line without a space is a GET of the whole
// line); a first line "board=PRIVATE:PUBLIC" adds a board to the two fixed ones (when its write
// code has 12 characters or more). Checked for
// every request: only the expected statuses; a refusal stores nothing and logs one line; no log
// line holds a write code; and every fetch lists exactly what a model of the accepted posts
// holds (best per name, best first, ties in the order they were reached), in a form the game's
// reader takes without skipping a line.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/board_body.h"
#include "request_handler.h"
#include "sqlite_score_store.h"

namespace {

using namespace lr::leaderboard;

/// Forwards to the one database of the process under a board id of this input's own, and
/// keeps a model of what the database must hold.
class CheckedStore final : public ScoreStore {
  public:
    CheckedStore(SqliteScoreStore& real, std::string prefix)
        : real_(real), prefix_(std::move(prefix)) {}

    bool Submit(std::string_view board, std::string_view name, int32_t score) override {
        ++submits;
        if (!real_.Submit(prefix_ + std::string(board), name, score)) std::abort();
        Kept& kept = model_[std::string(board)][std::string(name)];
        if (!kept.present || score > kept.score) kept = {true, score, ++reached_};
        return true;
    }

    bool ReadBoard(std::string_view board, std::vector<BoardEntry>& entries) override {
        if (!real_.ReadBoard(prefix_ + std::string(board), entries)) std::abort();
        return true;
    }

    /// The board as the model has it, best first.
    std::vector<std::pair<std::string, int32_t>> Expected(const std::string& board) const {
        std::vector<std::pair<long long, std::pair<std::string, int32_t>>> ranked;
        if (auto it = model_.find(board); it != model_.end()) {
            for (const auto& [name, kept] : it->second) {
                ranked.push_back({kept.reached, {name, kept.score}});
            }
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            if (a.second.second != b.second.second) return a.second.second > b.second.second;
            return a.first < b.first;
        });
        std::vector<std::pair<std::string, int32_t>> rows;
        for (const auto& entry : ranked) rows.push_back(entry.second);
        return rows;
    }

    int submits = 0;

  private:
    struct Kept {
        bool present = false;
        int32_t score = 0;
        long long reached = 0;
    };
    SqliteScoreStore& real_;
    std::string prefix_;
    std::map<std::string, std::map<std::string, Kept>> model_;
    long long reached_ = 0;
};

constexpr std::string_view kDatabasePrefix = "lanerush-fuzz-server-";

/// The database files a run that crashed left behind (their process is gone).
void RemoveLeftovers(const std::filesystem::path& dir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kDatabasePrefix)) continue;
        const long pid = std::atol(name.c_str() + kDatabasePrefix.size());
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

SqliteScoreStore& Database() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (std::string(kDatabasePrefix) + std::to_string(getpid()) + ".db");
    static SqliteScoreStore* store = [] {
        RemoveLeftovers(path.parent_path());
        std::atexit([] {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(path.string() + suffix);
            }
        });
        auto* opened = new SqliteScoreStore(path.string(), SyncMode::Normal, 1);
        if (!opened->IsOpen()) std::abort();
        return opened;
    }();
    return *store;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static long long input = 0;
    std::vector<std::string_view> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (lines.size() > 64) lines.resize(64);

    std::vector<BoardCodes> boards = {{"Wr1te-code_A", "read1"}, {"Wr1te-code_B", "read2"}};
    if (!lines.empty() && lines.front().starts_with("board=")) {
        std::string error;
        if (auto codes = ParseBoardCodes(lines.front().substr(6), error)) {
            if (codes->privateCode == codes->publicCode || codes->privateCode.empty() ||
                codes->publicCode.empty() || codes->privateCode.size() > 128 ||
                codes->publicCode.size() > 128) {
                std::abort();
            }
            bool shared = false;
            for (const BoardCodes& b : boards) {
                for (const std::string& code : {b.privateCode, b.publicCode}) {
                    shared |= code == codes->privateCode || code == codes->publicCode;
                }
            }
            // A write code is a secret of many characters; a short one would match the log
            // lines' own words.
            if (!shared && codes->privateCode.size() >= 12) boards.push_back(*codes);
        } else if (error.empty()) {
            std::abort();
        }
        lines.erase(lines.begin());
    }

    CheckedStore store(Database(), std::to_string(++input) + ":");
    std::vector<std::string> logged;
    RequestHandler handler(store, boards, 0, 1,
                           [&](std::string_view line) { logged.emplace_back(line); });
    for (std::string_view line : lines) {
        const size_t space = line.find(' ');
        const std::string_view method =
            space == std::string_view::npos ? "GET" : line.substr(0, space);
        const std::string_view target =
            space == std::string_view::npos ? line : line.substr(space + 1);
        const size_t logsBefore = logged.size();
        const int submitsBefore = store.submits;
        const Answer answer = handler.Respond(method, target, "127.0.0.1");

        if (!answer.body.empty() && answer.body.back() != '\n') std::abort();
        for (size_t i = logsBefore; i < logged.size(); ++i) {
            for (const BoardCodes& b : boards) {
                if (logged[i].find(b.privateCode) != std::string::npos) {
                    Fail("a write code in the log: " + logged[i]);
                }
            }
        }
        switch (answer.status) {
            case 200:
                if (logged.size() != logsBefore) std::abort();
                break;
            case 400:
            case 404:
            case 405:
                if (store.submits != submitsBefore || logged.size() != logsBefore + 1) std::abort();
                break;
            default:
                std::abort();  // no rate limit here, and the store never fails
        }
        if (answer.status != 200 || !target.starts_with("/lb/")) continue;

        // A board fetch lists the model's board exactly.
        std::string_view path = target.substr(4, target.find('?') - 4);
        for (const BoardCodes& b : boards) {
            if (path != b.publicCode + "/pipe") continue;
            const lr::BoardBody body = lr::ReadBoardBody(answer.body);
            const auto expected = store.Expected(b.publicCode);
            if (body.skipped != 0 || body.records.size() != expected.size()) std::abort();
            for (size_t i = 0; i < expected.size(); ++i) {
                if (body.records[i].Name() != expected[i].first ||
                    body.records[i].BestScore() != expected[i].second) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
