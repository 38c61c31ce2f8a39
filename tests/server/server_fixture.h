#pragma once
// A leaderboard server on a free 127.0.0.1 port with its own database file, for tests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard_server.h"
#include "sqlite_score_store.h"

namespace lr::leaderboard::test {

/// Sends "GET <target>" exactly as written (no client-side escaping) to 127.0.0.1:`port` and
/// reads the whole answer; the status, or -1 when there was none within ten seconds.
inline int RawGet(int port, const std::string& target, std::string* body = nullptr) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10'000) <= 0) break;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    const size_t headEnd = answer.find("\r\n\r\n");
    if (!answer.starts_with("HTTP/1.1 ") || headEnd == std::string::npos) return -1;
    if (body) *body = answer.substr(headEnd + 4);
    return std::atoi(answer.c_str() + 9);
}

/// A fresh directory under the system's temporary directory, removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lanerush-server-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

/// The server in this process, serving on its own thread until the fixture goes.
class RunningServer {
  public:
    explicit RunningServer(ServerSettings settings, const std::string& database)
        : store_(database, SyncMode::Normal) {
        settings.log = [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        };
        server_.emplace(store_, std::move(settings));
        port_ = server_->Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~RunningServer() {
        server_->Stop();
        thread_.join();
    }

    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lb/"; }

    /// GET `path` (a raw target, sent as written); status, or -1 when there was no answer.
    int Get(const std::string& path, std::string* body = nullptr) const {
        return RawGet(port_, path, body);
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    SqliteScoreStore& Store() { return store_; }

  private:
    SqliteScoreStore store_;
    std::optional<LeaderboardServer> server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace lr::leaderboard::test
