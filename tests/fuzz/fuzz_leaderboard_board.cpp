// The board the game fetches from the leaderboard service: any bytes read without a crash;
// every non-empty line is either a record or counted as skipped; the records come best first;
// and the records written back as "name|score" lines read again to the same list.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "leaderboard/board_body.h"

namespace {

int NonEmptyLines(std::string_view text) {
    int lines = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines += end != 0;
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lr::BoardBody body = lr::ReadBoardBody(text);
    if (static_cast<int>(body.records.size()) + body.skipped != NonEmptyLines(text)) std::abort();
    if ((body.skipped > 0) != (body.firstSkippedLine > 0)) std::abort();
    std::string written;
    for (size_t i = 0; i < body.records.size(); ++i) {
        const lr::PlayerLeaderboardData& record = body.records[i];
        if (record.Name().find_first_of("|\n") != std::string::npos) std::abort();
        if (i > 0 && body.records[i - 1].BestScore() < record.BestScore()) std::abort();
        written += record.Name() + "|" + std::to_string(record.BestScore()) + "\n";
    }
    const lr::BoardBody again = lr::ReadBoardBody(written);
    if (again.skipped != 0 || again.records.size() != body.records.size()) std::abort();
    for (size_t i = 0; i < again.records.size(); ++i) {
        if (again.records[i].Name() != body.records[i].Name() ||
            again.records[i].BestScore() != body.records[i].BestScore()) {
            std::abort();
        }
    }
    return 0;
}
