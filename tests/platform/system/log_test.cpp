/*
 * Checks where log lines go: to the innermost active ScopedLogCapture, or to stderr with a prefix
 * when none is active. Captured text is compared directly, while the stderr test redirects the
 * file descriptor into a temporary file and reads it back. The last test logs from several threads
 * into one capture.
 */
#include "platform/system/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/scoped_temp_directory.h"

namespace lr {
namespace {

using ::testing::ElementsAre;

TEST(Log, CaptureReceivesLinesWithoutPrefixOrNewline) {
    ScopedLogCapture capture;
    Log("plain");
    Log("ends with newline\n");
    Logf("%s scored %d", "player", 42);
    // Long enough to be cut if formatting used a short fixed buffer.
    std::string longText(1000, 'x');
    Logf("long %s end", longText.c_str());

    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[0], "plain");
    EXPECT_EQ(capture.Lines()[1], "ends with newline");
    EXPECT_EQ(capture.Lines()[2], "player scored 42");
    EXPECT_EQ(capture.Lines()[3], "long " + longText + " end");
}

TEST(Log, NestedCaptureTakesLinesUntilItEnds) {
    ScopedLogCapture outer;
    Log("one");
    {
        ScopedLogCapture inner;
        Log("two");
        EXPECT_THAT(inner.Lines(), ElementsAre("two"));
    }
    Log("three");
    EXPECT_THAT(outer.Lines(), ElementsAre("one", "three"));
}

TEST(Log, WritesPrefixedLineToStderr) {
    testing::ScopedTempDirectory directory;
    std::filesystem::path file = directory.Path() / "stderr.txt";
    std::FILE* sink = std::fopen(file.c_str(), "w");
    ASSERT_NE(sink, nullptr);
    // Text buffered earlier must leave before the descriptor changes, or it would end up in the
    // file. The flush after logging serves the same purpose in the other direction.
    std::fflush(stderr);
    // Keeps the real stderr reachable so it can be restored before the checks, whose failure
    // messages may need it.
    int saved = dup(STDERR_FILENO);
    dup2(fileno(sink), STDERR_FILENO);
    Log("to stderr");
    Logf("value %d", 7);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(sink);

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "lanerush: to stderr\nlanerush: value 7\n");
}

TEST(Log, LinesFromManyThreadsAreAllKept) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    ScopedLogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) Logf("thread %d line %d", t, i);
        });
    }
    // Joining first ensures that each thread has logged its 200 lines, 1600 in total, before they
    // are counted.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(capture.Count(), size_t{kThreads * kLinesEach});
}

}  // namespace
}  // namespace lr
