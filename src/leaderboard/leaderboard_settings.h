#pragma once
// Where the leaderboard lives and which board the game plays on.

#include <filesystem>
#include <string>

namespace lr {

/// The settings of the leaderboard client. The private code is the board's write secret: it
/// is read from the settings file only, and never logged or shown.
struct LeaderboardSettings {
    /// The local service `scripts/play` starts; used when nothing else is set.
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8787/lb/";
    /// The settings file's name in the data directory.
    static constexpr const char* kFileName = "leaderboard.conf";

    /// The service's address; its path ends in "/lb/".
    std::string baseUrl = kDefaultBaseUrl;
    /// Address of the connectivity probe; empty = the base address.
    std::string probeUrl;
    std::string privateCode;
    std::string publicCode;

    /// The probe address in force.
    const std::string& ProbeUrl() const { return probeUrl.empty() ? baseUrl : probeUrl; }
};

/// Reads `file`: "key=value" lines, "#" comments. Keys: `url` (base address), `probe_url`, and
/// `board` = PRIVATE:PUBLIC (the first board line counts; the server reads the same file and
/// serves every board line). A missing file gives the defaults without a word; an unreadable or
/// malformed line is skipped with one log line that never shows a code.
LeaderboardSettings LoadLeaderboardSettings(const std::filesystem::path& file);

}  // namespace lr
