/*
 * Reads the leaderboard's settings from a small text file, starting from the defaults and
 * overwriting only what a well-formed line sets. Each line is trimmed, split at its first equals
 * sign and matched to a key. Nothing here fails outright: the caller gets usable settings back
 * whatever the file holds, with empty codes if no board line was good.
 */
#include "leaderboard/leaderboard_settings.h"

#include <fstream>
#include <string_view>

#include "platform/system/log.h"

namespace lr {

namespace {

std::string_view Trim(std::string_view text) {
    // The carriage return counts as space because getline leaves it on lines that end in CR LF; it
    // would otherwise become part of an address or code.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool IsWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

LeaderboardSettings LoadLeaderboardSettings(const std::filesystem::path& file) {
    LeaderboardSettings settings;
    std::error_code error;
    // With the error code this overload reports failure instead of throwing, and a path that
    // cannot be checked is treated like a missing file.
    if (!std::filesystem::exists(file, error)) return settings;
    std::ifstream in(file);
    if (!in) {
        Logf("leaderboard: cannot read %s; the board stays offline", file.c_str());
        return settings;
    }
    bool haveBoard = false;
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string_view text = Trim(raw);
        if (text.empty() || text.front() == '#') continue;
        const size_t equals = text.find('=');
        // A line without an equals sign gets an empty key, which matches no setting and so reaches
        // the log line at the end.
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view() : Trim(text.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : Trim(text.substr(equals + 1));
        // An address without a web scheme falls through to that log line and leaves the earlier
        // value. Of several good `url` lines the last one wins, unlike `board`.
        if (key == "url" && IsWebAddress(value)) {
            settings.baseUrl = value;
        } else if (key == "probe_url" && IsWebAddress(value)) {
            settings.probeUrl = value;
        } else if (key == "board") {
            const size_t colon = value.find(':');
            // Both halves must be non-empty: "abc:" has its colon at 3 and size 4, so it is
            // refused. A refused line does not use up the first-board rule.
            if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size()) {
                Logf("leaderboard: %s line %d: a board is PRIVATE:PUBLIC; line skipped",
                     file.c_str(), line);
            } else if (!haveBoard) {
                settings.privateCode = value.substr(0, colon);
                settings.publicCode = value.substr(colon + 1);
                haveBoard = true;
            }
        } else {
            Logf("leaderboard: %s line %d: not a url, probe_url or board setting; line skipped",
                 file.c_str(), line);
        }
    }
    return settings;
}

}  // namespace lr
