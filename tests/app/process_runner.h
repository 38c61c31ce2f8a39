#pragma once
// Starts the real lanerush executable for tests that signal it or read its exit status.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lr::testing {

/// One child process running lanerush with `args`, its stderr sent to `stderrFile`. Killed at
/// once if still running when destroyed.
class LanerushProcess {
  public:
    /// `environment` entries ("NAME=value") come before the inherited ones, so they win.
    LanerushProcess(std::vector<std::string> args, const std::filesystem::path& stderrFile,
                    std::vector<std::string> environment = {})
        : args_(std::move(args)) {
        // Everything the child needs is made before the fork: other threads of the test may
        // hold the allocator's lock at that moment.
        std::string binary = LANERUSH_BINARY;
        args_.insert(args_.begin(), binary);
        std::vector<char*> argv;
        for (std::string& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string errPath = stderrFile.string();
        env_ = std::move(environment);
        env_.insert(env_.end(),
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=2"});
        std::vector<char*> envp;
        for (std::string& e : env_) envp.push_back(e.data());  // first wins over inherited
        for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ~LanerushProcess() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LanerushProcess(const LanerushProcess&) = delete;
    LanerushProcess& operator=(const LanerushProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }

    /// The exit status once the process ended by itself within `limit`; nullopt when it was
    /// still running (it is then killed) or died of a signal. A `repeatSignal` other than 0 is
    /// sent to the process every millisecond meanwhile.
    std::optional<int> WaitForExit(std::chrono::seconds limit, int repeatSignal = 0) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (repeatSignal != 0) kill(pid_, repeatSignal);
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = status;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(repeatSignal != 0 ? 1 : 20));
        }
        return std::nullopt;
    }

  private:
    std::vector<std::string> args_;
    std::vector<std::string> env_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace lr::testing
