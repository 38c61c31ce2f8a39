#pragma once
// The command-line contract of the lanerush executable.

#include <optional>
#include <string>
#include <vector>

namespace lr {

/// Sides --size accepts, in pixels. The top is the largest drawable that phone-class GPUs render
/// and read back (a window above it also costs gigabytes on a software renderer); a GPU with a
/// smaller limit refuses the size when the window opens.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

/// Everything the command line can set. Defaults are the documented ones.
struct Options {
    bool headless = false;
    long long frames = -1;    ///< stop after this many frames; -1 = run until quit
    float dt = 1.0f / 60.0f;  ///< headless frame time in seconds
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    std::string dataDir;
    std::string cacheDir;
    std::string scriptFile;
    bool autopilot = false;
    std::string reportFile;
    std::string leaderboardUrl;
    bool noAds = false;      ///< no banner or interstitials; rewarded videos never ready
    float adFill = 1.0f;     ///< share of desktop ad loads that fill, 0..1
    float adLatency = 1.0f;  ///< seconds a desktop ad load takes
};

/// Result of parsing: options, or an error text for the usage message.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
    bool helpRequested = false;
};

/// Parses argv (without the program name). Never touches the file system.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// The usage text printed on bad arguments.
std::string UsageText();

}  // namespace lr
