/*
 * Builds the server's settings from flag and value pairs, starting from the defaults and letting a
 * later flag override an earlier one, while boards come from both board flags into one list.
 * Parsing stops at the first problem. Once all arguments are read, the board list as a whole is
 * checked: it must not be empty, and no two boards may share a code.
 */
#include "server_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace lr::leaderboard {

namespace {

// Accepts text only when strtod consumes all of it, so "20x" fails while "8e3" gives 8000. `out`
// is left alone on failure.
bool ParseNumber(const std::string& text, double min, double max, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // NaN compares false with both limits, so the range tests alone would let it through.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string ServerUsage() {
    return "usage: lanerush-leaderboard [--host ADDRESS] [--port N] [--db FILE]\n"
           "                            (--board PRIVATE:PUBLIC | --boards-file FILE)...\n"
           "                            [--rate PER_SECOND] [--burst N] [--threads N]\n"
           "                            [--sync normal|full]\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // The empty error is what tells a help request from a real mistake.
            error.clear();
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        double number = 0;
        if (flag == "--host") {
            options.host = value;
        } else if (flag == "--port" && ParseNumber(value, 0, 65535, number) &&
                   number == std::floor(number)) {
            options.port = static_cast<int>(number);
        } else if (flag == "--db" && !value.empty()) {
            options.database = value;
        } else if (flag == "--board") {
            auto codes = ParseBoardCodes(value, error);
            if (!codes) return std::nullopt;
            options.boards.push_back(std::move(*codes));
        } else if (flag == "--boards-file") {
            if (!ReadBoardsFile(value, options.boards, error)) return std::nullopt;
        } else if (flag == "--rate" && ParseNumber(value, 0, 1e9, number)) {
            options.ratePerSecond = number;
        } else if (flag == "--burst" && ParseNumber(value, 1, 1e9, number)) {
            options.rateBurst = number;
        } else if (flag == "--threads" && ParseNumber(value, 1, 1024, number) &&
                   number == std::floor(number)) {
            options.threads = static_cast<int>(number);
        } else if (flag == "--sync" && (value == "normal" || value == "full")) {
            options.sync = value == "full" ? SyncMode::Full : SyncMode::Normal;
        } else {
            // A known flag with an unusable value also falls through to here, so "--port 70000"
            // reports "bad option --port".
            error = "bad option " + flag;
            return std::nullopt;
        }
    }
    if (options.boards.empty()) {
        error = "no board: give --board PRIVATE:PUBLIC or --boards-file FILE";
        return std::nullopt;
    }
    // Compares each pair once, also private against public. Scores are stored under the public
    // code, so a shared one would merge two boards, and a private code equal to another board's
    // public one would be readable by that board's audience.
    for (size_t a = 0; a < options.boards.size(); ++a) {
        for (size_t b = a + 1; b < options.boards.size(); ++b) {
            const BoardCodes& x = options.boards[a];
            const BoardCodes& y = options.boards[b];
            if (x.privateCode == y.privateCode || x.publicCode == y.publicCode ||
                x.privateCode == y.publicCode || x.publicCode == y.privateCode) {
                error = "two boards share a code";
                return std::nullopt;
            }
        }
    }
    return options;
}

}  // namespace lr::leaderboard
