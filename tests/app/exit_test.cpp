// The real executable stopped by signals and failing its last writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/process_runner.h"
#include "platform/storage/file_io.h"
#include "platform/system/scoped_temp_directory.h"
#include "platform/system/stop_signals.h"

namespace lr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts the built game as a child process and judges it from outside, by its exit status, its
// stderr text and the files it leaves behind. The fixture owns a temporary directory and gives the
// same paths to the command line and to the checks. A signal test waits for the preferences file
// before it stops the child, while the other tests let a frame limit or a refused argument end it.
// The report is looked at only once the child has exited, because it is written on the way out.
class ExitTest : public ::testing::Test {
  protected:
    std::vector<std::string> Args(bool headless) {
        std::vector<std::string> args = {"--autopilot",
                                         "--size",
                                         "360x640",
                                         "--data-dir",
                                         (dir.Path() / "data").string(),
                                         "--cache-dir",
                                         (dir.Path() / "cache").string(),
                                         "--report",
                                         report()};
        if (headless) args.push_back("--headless");
        return args;
    }
    std::string report() const { return (dir.Path() / "report.json").string(); }
    fs::path prefs() const { return dir.Path() / "data" / "preferences.json"; }
    fs::path errors() const { return dir.Path() / "stderr.txt"; }

    // Waits until the game has written its preferences once: it is then inside its frame loop.
    // The deadline is generous: a sanitizer build started beside a full parallel test run can
    // take tens of seconds to get there.
    bool WaitUntilPlaying() {
        // The file must not exist before the child starts, or the wait ends at once and proves
        // nothing. A steady clock keeps the deadline right if the system time is changed.
        auto deadline = std::chrono::steady_clock::now() + 180s;
        while (!fs::exists(prefs()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        // Looks once more, so a file that appeared during the last sleep still counts. False means
        // the deadline passed.
        return fs::exists(prefs());
    }

    // As a fixture member it outlives the process objects local to each test body, whose child has
    // its files in here.
    lr::testing::ScopedTempDirectory dir;
};

struct SignalCase {
    int signal;
    bool headless;
};

// Joins the shared fixture to the signal and mode parameter, so that TEST_P bodies can use both.
class StopSignalTest : public ExitTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(StopSignalTest, StopsAtTheEndOfTheFrameSavesReportsAndExitsZero) {
    std::vector<std::string> environment;
    // Sanitizer builds: the GL driver is unloaded at exit, and what it never freed can no longer
    // be told apart from our own leaks, so a windowed child skips the leak check.
    if (!GetParam().headless) environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    lr::testing::LanerushProcess game(Args(GetParam().headless), errors(), environment);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitUntilPlaying());
    game.Signal(GetParam().signal);
    // An empty result means there was no normal exit within the minute, so the status may be read
    // only after the assertion.
    std::optional<int> status = game.WaitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "still running, or killed: " << *ReadWholeFile(errors());
    EXPECT_EQ(*status, 0) << *ReadWholeFile(errors());

    std::optional<std::string> text = ReadWholeFile(report());
    ASSERT_TRUE(text.has_value());
    // parse throws on malformed JSON, so a report cut off halfway fails the test as surely as a
    // missing one.
    nlohmann::json r = nlohmann::json::parse(*text);
    EXPECT_GT(r["frames"].get<int>(), 0);
    EXPECT_EQ(r["scene"], "Gameplay");
    // Exit status 0 alone could also come from a run that ended by itself. This line in stderr
    // shows that the stop request ended it.
    EXPECT_NE(ReadWholeFile(errors())->find("stopping after frame"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndSignal, StopSignalTest,
                         ::testing::Values(SignalCase{SIGINT, true}, SignalCase{SIGTERM, true},
                                           SignalCase{SIGHUP, true}, SignalCase{SIGINT, false},
                                           SignalCase{SIGTERM, false}, SignalCase{SIGHUP, false}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             // gtest needs a unique name for each case, and each signal appears
                             // twice, so the mode is added to tell the two apart.
                             return std::string(StopSignals::Name(info.param.signal)) +
                                    (info.param.headless ? "_Headless" : "_Windowed");
                         });

TEST_F(ExitTest, StopSignalsRepeatedWhileStoppingDoNotCutTheExitShort) {
    // Ctrl-C held down, or a supervisor that signals again: the first stops the game, the rest
    // arrive while it saves, reports and tears down, and must not kill it.
    for (const SignalCase c : {SignalCase{SIGINT, true}, SignalCase{SIGTERM, false}}) {
        // Both passes share one directory. A preferences file left by the first would end the next
        // wait before the game is running, and an old report would satisfy the last check.
        // Removing a file that is not there is no error, so the first pass is fine.
        fs::remove(prefs());
        fs::remove(report());
        std::vector<std::string> environment;
        if (!c.headless) environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        lr::testing::LanerushProcess game(Args(c.headless), errors(), environment);
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(WaitUntilPlaying());
        // There is no Signal call before this one: the signal handed to the wait is both the first
        // stop and the repeats.
        std::optional<int> status = game.WaitForExit(60s, c.signal);
        ASSERT_TRUE(status.has_value())
            << StopSignals::Name(c.signal) << " killed it: " << *ReadWholeFile(errors());
        EXPECT_EQ(*status, 0) << *ReadWholeFile(errors());
        EXPECT_TRUE(fs::exists(report()));
    }
}

TEST_F(ExitTest, ReportThatCannotBeWrittenExitsNonZeroNamingIt) {
    // A directory cannot be opened for writing as a file, so the report fails whatever rights the
    // user running the tests has.
    fs::create_directories(report());  // the report path is a directory
    std::vector<std::string> args = Args(true);
    // Thirty frames end the run without a signal, so the status reflects the failed write alone.
    args.insert(args.end(), {"--frames", "30"});
    lr::testing::LanerushProcess game(args, errors());
    std::optional<int> status = game.WaitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, GameApp::kExitNotSaved);
    std::string err = *ReadWholeFile(errors());
    EXPECT_NE(err.find("not written at exit: the report (" + report()), std::string::npos) << err;
    // The data directory is usable here, so the message must name only the output that failed.
    EXPECT_EQ(err.find("preferences"), std::string::npos) << err;
}

TEST_F(ExitTest, PreferencesThatCannotBeSavedExitNonZeroNamingThem) {
    // With a regular file at that path, neither the directory nor preferences.json inside it can
    // be created.
    ASSERT_TRUE(WriteWholeFile(dir.Path() / "data", "a file where the data directory belongs"));
    std::vector<std::string> args = Args(true);
    args.insert(args.end(), {"--frames", "30"});
    lr::testing::LanerushProcess game(args, errors());
    std::optional<int> status = game.WaitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, GameApp::kExitNotSaved);
    std::string err = *ReadWholeFile(errors());
    EXPECT_NE(err.find("not written at exit: the preferences (" + prefs().string()),
              std::string::npos)
        << err;
    // The two outputs fail independently: losing the preferences must not cost the report.
    EXPECT_TRUE(fs::exists(report()));
}

TEST_F(ExitTest, RefusedInputExitsTwoWithoutWritingAnything) {
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--size", "16384x16384"},
        {"--headless", "--leaderboard-url", "gopher://x"},
    };
    // Taken by value because the list is const and each case is extended below.
    for (std::vector<std::string> args : cases) {
        // The usual paths are still passed, so the checks below look exactly where an accepted run
        // would have written.
        args.insert(args.end(),
                    {"--data-dir", (dir.Path() / "data").string(), "--report", report()});
        lr::testing::LanerushProcess game(args, errors());
        std::optional<int> status = game.WaitForExit(30s);
        ASSERT_TRUE(status.has_value()) << args[1];
        // Both cases start with --headless, so args[1] is the switch that tells them apart in a
        // failure message.
        EXPECT_EQ(*status, 2) << args[1];
        EXPECT_NE(ReadWholeFile(errors())->find("usage:"), std::string::npos) << args[1];
        EXPECT_FALSE(fs::exists(report())) << args[1];
        EXPECT_FALSE(fs::exists(prefs())) << args[1];
    }
}

}  // namespace
}  // namespace lr
