/*
 * Checks that OpenUrl hands an accepted link to an opener program as one unchanged argument, and
 * that a refused link or an unusable opener gives false and one log line. A small shell script
 * stands in for the browser launcher and records its arguments in a file. The script runs on its
 * own after OpenUrl returns, so the tests poll for that file before they compare its content.
 */
#include "platform/system/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/log.h"

namespace lr {
namespace {

namespace fs = std::filesystem;

/// A scratch directory holding an opener script that writes its arguments, NUL-separated, to
/// "argv" beside itself (through a rename, so a reader never sees half a file).
class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's directory.
        dir_ = fs::temp_directory_path() /
               ("lanerush-url-opener-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an "argv" from an earlier run could otherwise pass for this
        // one's result.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        opener_ = dir_ / "record-opener";
        std::ofstream script(opener_);
        script << "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/argv\"\n"
                  "printf '%s\\0' \"$@\" > \"$out.tmp\"\n"
                  "mv \"$out.tmp\" \"$out\"\n";
        // Closing flushes the text and gives up the write handle; Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        fs::permissions(opener_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// The arguments the opener received, once it has run (empty when it never ran).
    std::vector<std::string> RecordedArguments(bool expectRun = true) {
        const fs::path file = dir_ / "argv";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The wait ends as soon as the file appears, or after ten seconds if the opener never ran.
        // With expectRun false the file is looked for once, without waiting.
        while (expectRun && !fs::exists(file) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<std::string> arguments;
        std::ifstream in(file, std::ios::binary);
        // Splitting at NUL keeps spaces and newlines inside an argument, so one argument cannot
        // look like several.
        std::string argument;
        while (std::getline(in, argument, '\0')) arguments.push_back(argument);
        return arguments;
    }

    fs::path dir_;
    fs::path opener_;
};

TEST_F(UrlOpenerTest, UrlArrivesAsOneUntouchedArgumentAndNoChildIsLeft) {
    const fs::path marker = dir_ / "pwned";
    // Quotes, semicolons, $( ) and backticks would each mean something to a shell. If one parsed
    // this text, a touch command could create the marker or the URL could arrive split or altered.
    const std::string url = "https://example.com/a b?q='it''s' \"x\";touch " + marker.string() +
                            ";$(touch " + marker.string() + ")`touch " + marker.string() +
                            "`&x=|y>z*";
    ASSERT_TRUE(OpenUrl(url, opener_.string()));

    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0], url);
    // This is checked after the arguments have arrived, when the opener has already been started.
    EXPECT_FALSE(fs::exists(marker));

    // The opener was started through an intermediate child that is already reaped; the opener
    // itself belongs to init, so this process has no children (and no zombies) left.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(UrlOpenerTest, OpenerIsFoundOnPath) {
    const char* oldPath = getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir_.string() + ":" + saved).c_str(), 1);
    const bool opened = OpenUrl("http://example.com/", "record-opener");
    // PATH is restored before the assertion, which would leave the test early on failure and keep
    // the changed value.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{"http://example.com/"});
}

TEST_F(UrlOpenerTest, RefusedLinksAndMissingOpenersLogOneLine) {
    // A newly written file has no execute permission, which is what makes this opener unusable.
    const fs::path notExecutable = dir_ / "plain-file";
    std::ofstream(notExecutable) << "#!/bin/sh\n";
    const fs::path badInterpreter = dir_ / "bad-interpreter";
    std::ofstream(badInterpreter) << "#!/lanerush/no/such/shell\n";
    fs::permissions(badInterpreter, fs::perms::owner_all);

    struct Case {
        std::string url;
        std::string opener;
    };
    // The first six links are refused although their opener works; the last four are acceptable
    // links whose opener cannot be started.
    const Case cases[] = {
        {"file:///etc/passwd", opener_.string()},
        {"javascript:alert(1)", opener_.string()},
        {"mailto:someone@example.com", opener_.string()},
        {"--help", opener_.string()},
        {"", opener_.string()},
        {"https://example.com/\nsecond-line", opener_.string()},
        {"https://example.com/", (dir_ / "no-such-opener").string()},
        {"https://example.com/", notExecutable.string()},
        {"https://example.com/", badInterpreter.string()},  // exec itself fails
        {"https://example.com/", "lanerush-no-such-opener-on-path"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes the count below belong to that case alone.
        ScopedLogCapture log;
        EXPECT_FALSE(OpenUrl(c.url, c.opener)) << c.url << " with " << c.opener;
        EXPECT_EQ(log.Count(), 1u) << c.url << " with " << c.opener;
    }
    EXPECT_TRUE(RecordedArguments(false).empty());
}

TEST_F(UrlOpenerTest, SchemeIsMatchedWithoutRegardToCase) {
    ASSERT_TRUE(OpenUrl("HTTPS://Example.com/Path", opener_.string()));
    // Only the comparison ignores case: the opener still gets the capitals as they were given.
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{"HTTPS://Example.com/Path"});
}

}  // namespace
}  // namespace lr
