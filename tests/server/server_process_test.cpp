// The lanerush-leaderboard executable as a process: how it starts, stops and survives a kill.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "server_fixture.h"

extern char** environ;

namespace lr::leaderboard {
namespace {

using test::TempDir;

/// The server executable started with `args`; its stdout is read for the address it serves on.
class ServerProcess {
  public:
    // Returns once the child has printed a line, closed its stdout or stayed silent for ten
    // seconds, so Port() is settled from then on and is -1 when no address came.
    explicit ServerProcess(std::vector<std::string> args) {
        args.insert(args.begin(), LANERUSH_LEADERBOARD_EXE);
        std::vector<char*> argv;
        // These pointers refer to the strings inside args, so args must not change between here
        // and the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        // O_CLOEXEC keeps both pipe ends from leaking into the child; the copy that dup2 makes on
        // descriptor 1 does not inherit the flag and stays open there.
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its write end: while it is open, a child that exits early causes no
        // end of file, and ReadPort would sit out its full timeout.
        close(out[1]);
        stdout_ = out[0];
        port_ = ReadPort();
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (stdout_ >= 0) close(stdout_);
    }

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }

    /// Waits (bounded) for the process to end; its exit status, or -1 when it did not end.
    int Wait() {
        // At most 500 rounds of 10 ms, about five seconds. The result is the raw waitpid status,
        // to be read with WIFEXITED and WEXITSTATUS.
        for (int i = 0; i < 500 && pid_ > 0; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once reaped, the process number may be reused, so forgetting it keeps the
                // destructor from killing an unrelated process.
                pid_ = -1;
                return status;
            }
            usleep(10'000);
        }
        return -1;
    }

    int Get(const std::string& path, std::string* body = nullptr) const {
        return test::RawGet(port_, path, body);
    }

  private:
    int ReadPort() {
        std::string line;
        char c = 0;
        while (line.find('\n') == std::string::npos) {
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, 10'000) <= 0 || read(stdout_, &c, 1) != 1) return -1;
            line += c;
        }
        const size_t colon = line.rfind(':');
        return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    int port_ = -1;
};

// Port 0 lets the system pick a free port, which is why the real one has to be read from the
// output.
std::vector<std::string> Args(const TempDir& dir) {
    return {"--port", "0", "--db", dir.File("board.db"), "--board", "WriteCode:readcode",
            "--rate", "0"};
}

TEST(ServerProcess, StopsCleanlyOnSigintAndSigterm) {
    for (int signal : {SIGINT, SIGTERM}) {
        TempDir dir;
        ServerProcess server(Args(dir));
        ASSERT_GT(server.Port(), 0);
        ASSERT_EQ(server.Get("/lb/WriteCode/add-pipe/Ann/5"), 200);
        kill(server.Pid(), signal);
        const int status = server.Wait();
        // False for a process that the signal itself ended, so this shows that the server handled
        // the signal and exited normally.
        ASSERT_TRUE(WIFEXITED(status)) << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Closed cleanly: the log was folded back into the database file.
        EXPECT_FALSE(std::filesystem::exists(dir.File("board.db-wal")));
    }
}

TEST(ServerProcess, AnsweredPostsSurviveAKill9AndTheDatabaseStaysReadable) {
    TempDir dir;
    constexpr int kPosts = 200;
    {
        ServerProcess server(Args(dir));
        ASSERT_GT(server.Port(), 0);
        for (int i = 0; i < kPosts; ++i) {
            // Each post is answered before the next is sent, so all 200 have been acknowledged
            // when the kill comes.
            ASSERT_EQ(server.Get("/lb/WriteCode/add-pipe/P" + std::to_string(i) + "/" +
                                 std::to_string(i)),
                      200);
        }
        kill(server.Pid(), SIGKILL);
        // Waiting here makes sure the process is gone before the test opens its database.
        ASSERT_NE(server.Wait(), -1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("board.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    ServerProcess restarted(Args(dir));
    std::string body;
    ASSERT_EQ(restarted.Get("/lb/readcode/pipe", &body), 200);
    // One newline ends each entry, and the names P0 to P199 differ, so the count equals the posts.
    // Each score is the number in the name, which puts P199 first.
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), kPosts);
    EXPECT_TRUE(body.starts_with("P199|199\n"));
}

TEST(ServerProcess, RefusesToStartWithoutABoardOrWithBadFlags) {
    TempDir dir;
    // In order: no board at all, the same code for writing and reading, a board without a colon, a
    // port above 65535, and an unknown sync mode.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--port", "0", "--db", dir.File("a.db")},
                                               {"--board", "same:same"},
                                               {"--board", "nocolon"},
                                               {"--board", "a:b", "--port", "70000"},
                                               {"--board", "a:b", "--sync", "sometimes"}}) {
        ServerProcess server(args);
        // No address is printed before the exit, so the pipe ends and ReadPort gives -1 without
        // waiting for its timeout.
        EXPECT_EQ(server.Port(), -1);
        const int status = server.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

}  // namespace
}  // namespace lr::leaderboard
