// The command-line contract and the input script format.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/script.h"
#include "app/script_player.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Feeds argument lists and script texts to the two parsers, then plays parsed scripts through
// ScriptPlayer one frame at a time, with no window or game behind them. A parser hands back either
// its values or an error text, so success is asserted before the values are read. The player tests
// repeat one cycle: BeforeFrame puts the actions that are due into an Input, BeginFrame makes them
// that frame's pressed, held and released state, and the Input is then questioned. Time is an
// argument of BeforeFrame, so nothing here waits on a real clock.
TEST(CommandLine, AcceptsTheWholeContract) {
    ParseResult r = ParseCommandLine(
        {"--headless", "--frames", "36000", "--dt", "0.02", "--size", "1280x720", "--fullscreen",
         "--data-dir", "/tmp/d", "--cache-dir", "/tmp/c", "--script", "s.txt", "--autopilot",
         "--report", "r.json", "--leaderboard-url", "http://127.0.0.1:8080/lb"});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_TRUE(o.headless && o.fullscreen && o.autopilot);
    EXPECT_EQ(o.frames, 36000);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.cacheDir, "/tmp/c");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.reportFile, "r.json");
    EXPECT_EQ(o.leaderboardUrl, "http://127.0.0.1:8080/lb");
}

TEST(CommandLine, DefaultsArePortraitSixtyFps) {
    ParseResult r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    // With no --frames switch the count is -1, a value the switch itself refuses when typed.
    EXPECT_EQ(r.options->frames, -1);
    EXPECT_FLOAT_EQ(r.options->dt, 1.0f / 60.0f);
    EXPECT_EQ(r.options->width, 720);
    EXPECT_EQ(r.options->height, 1280);
}

TEST(CommandLine, RefusesBadArguments) {
    // Besides missing values and unknown switches, these cover text left over after a number
    // (10x), a step of zero or NaN, and a side below the minimum (10) or one past the maximum
    // (8193). An empty directory name is refused just like an absent one.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "10x"},
        {"--dt", "0"},
        {"--dt", "nan"},
        {"--size", "720"},
        {"--size", "10x10"},
        {"--size", "axb"},
        {"--size", "16384x16384"},  // above the GPU limit: gigabytes for nothing
        {"--size", "8193x720"},
        {"--bogus"},
        {"--report"},
        {"--leaderboard-url", "ftp://x"},
        {"--data-dir", ""},
    };
    for (const auto& args : bad) {
        ParseResult r = ParseCommandLine(args);
        EXPECT_FALSE(r.options) << args[0];
        // A refusal has two halves: no options and a text that says why. Checking only the first
        // would let a silent refusal through.
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
}

TEST(CommandLine, LeaderboardUrlSchemeIsCaseInsensitive) {
    using namespace std::string_literals;  // "..."s keeps a NUL inside the text
    // Only the scheme is lowered. The capital B of /Board has to survive, because paths are
    // case-sensitive.
    const std::pair<std::string, const char*> cases[] = {
        {"HTTP://127.0.0.1:8080/lb", "http://127.0.0.1:8080/lb"},
        {"hTTpS://example.org/Board", "https://example.org/Board"},
        {"http://x", "http://x"},
    };
    for (auto& [given, kept] : cases) {
        ParseResult r = ParseCommandLine({"--leaderboard-url", given});
        ASSERT_TRUE(r.options) << given << ": " << r.error;
        EXPECT_EQ(r.options->leaderboardUrl, kept);
    }
    for (const char* bad : {"HTTPS:/x", "HTTP", "file:///etc", "xhttp://a"})
        EXPECT_FALSE(ParseCommandLine({"--leaderboard-url", bad}).options) << bad;
}

TEST(CommandLine, SizeLimitsAreInclusive) {
    // 8192 and 64 are the outermost sides still accepted, one on each axis, so an exclusive
    // comparison at either end fails here.
    ParseResult r = ParseCommandLine({"--size", "8192x64"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->width, kMaxWindowSide);
    EXPECT_EQ(r.options->height, kMinWindowSide);
}

TEST(CommandLine, AdSwitchesAndTheirLimits) {
    ParseResult defaults = ParseCommandLine({});
    ASSERT_TRUE(defaults.options);
    EXPECT_FALSE(defaults.options->noAds);
    EXPECT_FLOAT_EQ(defaults.options->adFill, 1.0f);
    EXPECT_FLOAT_EQ(defaults.options->adLatency, 1.0f);

    // Zero latency is a legal value, so the lower bound has to be inclusive.
    ParseResult r = ParseCommandLine({"--no-ads", "--ad-fill", "0.25", "--ad-latency", "0"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->noAds);
    EXPECT_FLOAT_EQ(r.options->adFill, 0.25f);
    EXPECT_FLOAT_EQ(r.options->adLatency, 0.0f);

    // The fill must lie within 0 to 1. The latency has an upper limit too: 1e9 is finite and
    // positive, yet refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--ad-fill"},         {"--ad-fill", "1.5"},    {"--ad-fill", "-0.1"},
        {"--ad-fill", "half"}, {"--ad-latency", "-1"},  {"--ad-latency", "inf"},
        {"--ad-latency"},      {"--ad-latency", "1e9"},
    };
    for (const auto& args : bad) {
        ParseResult refused = ParseCommandLine(args);
        // Cases that test a missing value hold the switch alone, so args[1] may be read only after
        // the size check.
        EXPECT_FALSE(refused.options) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(refused.error.empty());
    }
}

TEST(Script, ParsesEveryActionAndSortsByTime) {
    // Eleven lines give nine actions, as the comment line and the blank one add none. The tap at
    // 2.5 is written first but lands at index 2, behind the press at 1 and the release at 1.5.
    ScriptParseResult r = ParseScript(
        "# warm up\n"
        "2.5 tap PlayBtn\n"
        "1 press 10 20   # comment\n"
        "1.5 release\n"
        "3 hold left 0.5\n"
        "4 key enter\n"
        "4 key a\n"
        "5 screenshot shot.png\n"
        "\n"
        "6 drag 600 700 200 710.5 0.3\n"
        "9 quit\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 9u);
    EXPECT_EQ(r.actions[0].verb, ScriptVerb::Press);
    EXPECT_FLOAT_EQ(r.actions[0].y, 20);
    EXPECT_EQ(r.actions[2].verb, ScriptVerb::Tap);
    EXPECT_EQ(r.actions[2].text, "PlayBtn");
    EXPECT_EQ(r.actions[3].verb, ScriptVerb::Hold);
    // A hold keeps its length in x, whereas a drag needs x and y for its start and so uses the
    // separate duration field.
    EXPECT_FLOAT_EQ(r.actions[3].x, 0.5f);
    const ScriptAction& drag = r.actions[7];
    EXPECT_EQ(drag.verb, ScriptVerb::Drag);
    EXPECT_EQ((Vec2{drag.x, drag.y}), (Vec2{600, 700}));
    EXPECT_EQ((Vec2{drag.toX, drag.toY}), (Vec2{200, 710.5f}));
    EXPECT_FLOAT_EQ(drag.duration, 0.3f);
    EXPECT_EQ(r.actions.back().verb, ScriptVerb::Quit);
}

TEST(Script, RefusesAMalformedLineWithItsNumber) {
    using namespace std::string_literals;  // "..."s keeps a NUL inside the text
    const std::pair<std::string, const char*> cases[] = {
        {"1 tap A\nx tap B\n", "line 2"},
        {"1 tap\n", "line 1"},
        {"1 hold up 2\n", "line 1"},
        {"0 tap A\n\n3 jump\n", "line 3"},
        {"-1 quit\n", "line 1"},
        {"1 key nosuchkey\n", "line 1"},
        {"1 press 5\n", "line 1"},
        {"1 drag 1 2 3 4\n", "line 1"},
        {"1 drag 1 2 3 4 -1\n", "line 1"},
        {"2 drag 1 2 3 four 1\n", "line 1"},
        {"1 drag 1 2 3 4 1e300\n", "line 1"},
        {"1 drag 1 2 800 4 1\n", "line 1"},
        // Numbers that are not finite, or would not be as the floats the player uses.
        {"0.5 press 5e303 20\n", "line 1"},
        {"1 hold left 1e300\n", "line 1"},
        {"nan quit\n", "line 1"},
        {"1e300 quit\n", "line 1"},
        {"1 hold right inf\n", "line 1"},
        // Outside the 720x1280 window.
        {"1 press 721 10\n", "line 1"},
        {"1 press 10 -1\n", "line 1"},
        {"1 press 0 1280.5\n", "line 1"},
        // Control bytes anywhere on the line, comments included.
        {"1 tap A\n2 ta\0p B\n"s, "line 2"},
        {"1 quit\x01\n", "line 1"},
        {"1 quit # \x7f\n", "line 1"},
        {"1 tap A\r\r\n", "line 1"},
    };
    // The window has to be passed in for the position cases: 721 is wrong only against a width of
    // 720, and so is the drag that ends at x 800.
    ScriptLimits window;
    window.width = 720;
    window.height = 1280;
    for (auto& [text, where] : cases) {
        ScriptParseResult r = ParseScript(text, window);
        EXPECT_FALSE(r.Ok()) << text;
        EXPECT_TRUE(r.actions.empty());
        // rfind with position 0 can match only at the very start, so this demands that the message
        // begins with the line number.
        EXPECT_EQ(r.error.rfind(where, 0), 0u) << r.error;
    }
}

TEST(Script, AcceptsValuesAtTheirLimitsTabsAndCrLf) {
    ScriptLimits window;
    window.width = 720;
    window.height = 1280;
    // The far corner of the window, a hold of zero seconds and a time of 10000000 are all still
    // allowed. A single carriage return before the newline belongs to the line ending, while the
    // doubled one in the test above is refused.
    ScriptParseResult r =
        ParseScript("0\tpress 720 1280\r\n10000000 quit\r\n1 hold left 0\n", window);
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 3u);
    EXPECT_FLOAT_EQ(r.actions[0].x, 720);
    // The quit is written second but sorts last, behind the hold at 1.
    EXPECT_EQ(r.actions[2].time, 1e7);
}

TEST(Script, TypeTakesTheRestOfTheLineWithItsSpaces) {
    // Blanks between the verb and the text are dropped, but those inside and after it are kept. A
    // comment is cut at its #, which leaves the space before it: "a # comment" types "a ".
    ScriptParseResult r = ParseScript("1 type  Zed  Runner \n2 type a # comment\n3\ttype\tx\ty\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 3u);
    EXPECT_EQ(r.actions[0].verb, ScriptVerb::Type);
    EXPECT_EQ(r.actions[0].text, "Zed  Runner ");
    EXPECT_EQ(r.actions[1].text, "a ");
    EXPECT_EQ(r.actions[2].text, "x y");  // tabs separate words; the field gets spaces
    // Blanks alone leave nothing to type, so the line is refused.
    EXPECT_FALSE(ParseScript("1 type   \n").Ok());
}

TEST(ScriptPlayer, TapPressesThenReleasesAtTheButtonCentre) {
    ScriptHooks hooks;
    hooks.buttonCentre = [](const std::string& name) -> std::optional<Vec2> {
        if (name == "PlayBtn") return Vec2{100, 200};
        return std::nullopt;
    };
    ScriptPlayer player(ParseScript("0.1 tap PlayBtn\n").actions, hooks);
    Input input;
    double t = 0;
    // One game frame: the script acts first, then BeginFrame makes its events visible. In the
    // opposite order every check would see them a frame late.
    auto frame = [&] {
        t += 1.0 / 60.0;
        player.BeforeFrame(t, input, {720, 1280});
        input.BeginFrame();
    };
    // Five frames reach about 0.083 s, short of the tap at 0.1, so nothing may be down yet.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(input.PointerHeld());
    frame();  // t = 0.1
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 200}));
    // The release waits for the next frame, so the press and the release can each be seen in a
    // frame of their own.
    frame();
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, HoldKeepsTheHalfOfTheScreenDownForItsDuration) {
    // A hold names a side of the screen and not a button, so empty hooks are enough.
    ScriptPlayer player(ParseScript("0 hold right 0.5\n").actions, {});
    Input input;
    int held = 0;
    for (int i = 1; i <= 60; ++i) {
        player.BeforeFrame(i / 60.0, input, {720, 1280});
        input.BeginFrame();
        if (input.PointerHeld()) {
            ++held;
            // 360 is the middle of the 720 wide window.
            EXPECT_GT(input.PointerPosition().x, 360);
        }
    }
    EXPECT_EQ(held, 30);  // half a second of frames
}

TEST(ScriptPlayer, DragMovesAlongTheLineInGameTimeAndReleasesAtTheEnd) {
    ScriptPlayer player(ParseScript("0.5 drag 600 700 200 500 0.5\n").actions, {});
    Input input;
    std::vector<Vec2> held;
    bool released = false;
    // The loop ends on the release frame, which leaves the Input in that state for the checks
    // below. The 120 frames only bound a drag that never lets go.
    for (int i = 1; i <= 120 && !released; ++i) {
        player.BeforeFrame(i / 60.0, input, {720, 1280});
        input.BeginFrame();
        if (input.PointerPressed()) {
            EXPECT_EQ(input.PointerPosition(), (Vec2{600, 700}));
        }
        // The release frame is not held and adds no point, so the last entry is the end point
        // reached while still down.
        if (input.PointerHeld()) held.push_back(input.PointerPosition());
        released = input.PointerReleased();
    }
    ASSERT_TRUE(released);
    EXPECT_EQ(input.PointerPosition(), (Vec2{200, 500}));
    EXPECT_TRUE(player.Finished());
    // Pressed at 0.5 s, at the end point 0.5 s later, released the frame after.
    ASSERT_EQ(held.size(), 31u);
    // The held frames run from 30 to 60, so index 15 is frame 45 at 0.75 s, halfway through the
    // drag: x is midway from 600 to 200 and y midway from 700 to 500.
    EXPECT_NEAR(held[15].x, 400, 0.5f);
    EXPECT_NEAR(held[15].y, 600, 0.5f);
    EXPECT_EQ(held.back(), (Vec2{200, 500}));
}

TEST(ScriptPlayer, TappingAButtonThatIsNotShownLogsOneLineAndGoesOn) {
    ScriptHooks hooks;
    hooks.buttonCentre = [](const std::string&) -> std::optional<Vec2> { return std::nullopt; };
    ScriptPlayer player(ParseScript("0 tap UnlockBtn\n0 press 5 6\n").actions, hooks);
    Input input;
    // The capture must exist before BeforeFrame, which is where the missing button gets logged.
    ScopedLogCapture logs;
    player.BeforeFrame(1 / 60.0, input, {720, 1280});
    input.BeginFrame();
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_NE(logs.Lines()[0].find("UnlockBtn"), std::string::npos);
    // Both actions are due at 0, and the failed tap uses up no frame: the press after it arrives
    // in this same one.
    EXPECT_TRUE(input.PointerPressed());
}

}  // namespace
}  // namespace lr
