#pragma once
// The command line of lanerush-leaderboard.

#include <optional>
#include <string>
#include <vector>

#include "board_codes.h"
#include "sqlite_score_store.h"

namespace lr::leaderboard {

/// Everything the command line sets.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string database = "lanerush-leaderboard.db";
    std::vector<BoardCodes> boards;
    double ratePerSecond = 20;
    double rateBurst = 60;
    int threads = 32;
    SyncMode sync = SyncMode::Normal;
};

/// Parses argv without the program name. None with `error` set (empty for --help) otherwise.
/// Reads the boards file when one is named.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error);

/// The usage text.
std::string ServerUsage();

}  // namespace lr::leaderboard
