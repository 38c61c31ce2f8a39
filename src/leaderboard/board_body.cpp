/*
 * Turns a fetched board text into sorted records. ReadBoardBody cuts the text at line feeds and
 * each line at its bars, and ReadScore decides whether the second field is a number. A line that
 * fails is tallied and the read goes on; the sort runs once, after the last line.
 */
#include "leaderboard/board_body.h"

#include <algorithm>
#include <charconv>

namespace lr {

namespace {

std::string_view TrimSpace(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

/// The score field: a decimal integer in 32-bit range with an optional sign.
bool ReadScore(std::string_view field, int& score) {
    field = TrimSpace(field);
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is stripped by hand; without this test
        // "+-5" would read as -5.
        if (!field.empty() && field.front() == '-') return false;
    }
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), score);
    return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

BoardBody ReadBoardBody(std::string_view data) {
    BoardBody body;
    int lineNumber = 0;
    while (!data.empty()) {
        const size_t end = data.find('\n');
        const std::string_view line = data.substr(0, end);
        // A last line without a line feed empties the text here; npos + 1 would wrap to 0 and read
        // the same line forever.
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        const size_t bar = line.find('|');
        int score = 0;
        // In "Ann|50|x" the bars are at 3 and 6, so the score is 2 characters from 4. Without a
        // second bar, substr cuts the oversized length at the line's end.
        if (bar == std::string_view::npos ||
            !ReadScore(line.substr(bar + 1, line.find('|', bar + 1) - (bar + 1)), score)) {
            if (body.skipped++ == 0) body.firstSkippedLine = lineNumber;
            continue;
        }
        body.records.emplace_back(std::string(line.substr(0, bar)), score);
    }
    // Ties keep the service's order (it lists who got there first first).
    std::stable_sort(body.records.begin(), body.records.end(), PlayerLeaderboardDataComparer());
    return body;
}

}  // namespace lr
