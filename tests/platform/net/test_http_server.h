#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lr::test {

/// Waits up to `limit` for `done` to hold, checking every few milliseconds.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// A tiny HTTP/1.0 server on 127.0.0.1 with a fixed answer per path, one thread per connection.
/// A path mapped to `kHang` reads the request and then sends nothing until the peer goes away.
class TestHttpServer {
  public:
    static inline const std::string kHang = "<hang>";

    explicit TestHttpServer(std::map<std::string, std::string> responses)
        : responses_(std::move(responses)) {
        listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listenFd_, 16);
        socklen_t length = sizeof address;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : connections_) t.join();
        close(listenFd_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    /// Request paths received so far, in arrival order.
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    /// Connections whose client hung up while the server was holding them open.
    int HangupsSeen() const { return hangups_; }

    /// A response with the given status line tail, extra headers and body.
    static std::string Response(const std::string& status, const std::string& body,
                                const std::string& headers = "") {
        return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n" + headers + "\r\n" + body;
    }

  private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    /// Reads up to the end of the request head; false when the peer left or the server stops.
    bool ReadHead(int fd, std::string& head) {
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (stop_) return false;
            if (poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            head.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    void Serve(int fd) {
        std::string head;
        if (ReadHead(fd, head)) {
            const size_t start = head.find(' ') + 1;
            const std::string path = head.substr(start, head.find(' ', start) - start);
            {
                std::lock_guard lock(mutex_);
                paths_.push_back(path);
            }
            const auto found = responses_.find(path);
            const std::string reply =
                found == responses_.end() ? Response("404 Not Found", "no route") : found->second;
            if (reply == kHang) {
                HoldUntilHangup(fd);
            } else {
                size_t sent = 0;
                while (sent < reply.size()) {
                    const ssize_t n =
                        send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
        }
        close(fd);
    }

    void HoldUntilHangup(int fd) {
        char buffer[256];
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            if (recv(fd, buffer, sizeof buffer, 0) <= 0) {
                ++hangups_;
                return;
            }
        }
    }

    std::map<std::string, std::string> responses_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> hangups_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // touched by the acceptor thread, joined after it
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

}  // namespace lr::test
