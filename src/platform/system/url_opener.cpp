#include "platform/system/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/log.h"
#include "platform/system/web_link.h"

namespace lr {

namespace {

bool IsExecutableFile(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

/// The program to run for `opener`, or empty when none is found.
std::string FindProgram(std::string_view opener) {
    if (opener.empty()) return {};
    std::string name(opener);
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // An empty entry would mean the current directory; never run programs from there.
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

/// Runs in the grandchild between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecOpener(const char* program, char* const argv[], int stdinFd, int errorFd) {
    setsid();  // away from the game's terminal and process group
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    if (stdinFd >= 0) dup2(stdinFd, STDIN_FILENO);
    execv(program, argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(errorFd, &error, sizeof error);
    _exit(127);
}

}  // namespace

bool OpenUrl(std::string_view url) {
    return OpenUrl(url, "xdg-open");
}

bool OpenUrl(std::string_view url, std::string_view opener) {
    if (!IsWebLink(url)) {
        Log("OpenUrl: refused a link that is not a plain http or https address");
        return false;
    }
    std::string program = FindProgram(opener);
    if (program.empty()) {
        Logf("OpenUrl: no '%.*s' program available; cannot open links",
             static_cast<int>(opener.size()), opener.data());
        return false;
    }

    // Everything the child needs is prepared here: after fork only async-signal-safe calls.
    std::string urlArgument(url);
    char* argv[] = {program.data(), urlArgument.data(), nullptr};
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        Logf("OpenUrl: cannot start %s: %s", program.c_str(), std::strerror(errno));
        return false;
    }
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);

    // Double fork: the opener is adopted by init, which reaps it, so no zombie is left behind
    // and no SIGCHLD handling is needed here.
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        ExecOpener(program.c_str(), argv, devNull, errorPipe[1]);
    }
    const int forkError = errno;
    close(errorPipe[1]);
    if (devNull >= 0) close(devNull);
    if (child < 0) {
        close(errorPipe[0]);
        Logf("OpenUrl: cannot start %s: %s", program.c_str(), std::strerror(forkError));
        return false;
    }

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // ECHILD means someone set SIGCHLD to be ignored and the kernel reaped it for us.
    const bool childOk =
        waited < 0 ? errno == ECHILD : WIFEXITED(status) && WEXITSTATUS(status) == 0;

    // The pipe closes without data when exec succeeded; otherwise it carries exec's errno.
    int execError = 0;
    ssize_t got;
    do {
        got = read(errorPipe[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);

    if (!childOk) {
        Logf("OpenUrl: cannot start %s: fork failed", program.c_str());
        return false;
    }
    if (got > 0) {
        Logf("OpenUrl: cannot run %s: %s", program.c_str(), std::strerror(execError));
        return false;
    }
    return true;
}

}  // namespace lr
