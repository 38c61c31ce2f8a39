// The leaderboard client against the real server on loopback.

#include <gtest/gtest.h>

#include <algorithm>

#include "leaderboard_fixture.h"

namespace lr::leaderboard_test {
namespace {

// Feeds board text straight to ConvertData, then runs the client's name lookup, posting and
// fetching against a live server. Rows reduces records to name and score pairs, so one expectation
// compares a whole list, order included. Network results come in while frames are stepped, so the
// later tests start a request, step frames until its effect shows, and read the answer or the
// server's own board text.
std::vector<std::pair<std::string, int>> Rows(const std::vector<PlayerLeaderboardData>& list) {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& record : list) rows.emplace_back(record.Name(), record.BestScore());
    return rows;
}

TEST(LeaderboardConvertData, ReadsRecordsBestFirst) {
    using Rows_ = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* body;
        Rows_ rows;
    };
    // Input order differs from score order in the Bob, Ann, Cy case, which shows the sorting.
    // Fields after the score are dropped, blank lines pass without a log line, and spaces or a
    // carriage return around a number are ignored, so "Ann| -7 \r\n" gives -7. An empty name is
    // kept.
    const Case cases[] = {
        {"", {}},
        {"Ann|120\n", {{"Ann", 120}}},
        {"Bob|5\nAnn|120\nCy|40", {{"Ann", 120}, {"Cy", 40}, {"Bob", 5}}},
        {"Ann|120|x|y\n", {{"Ann", 120}}},
        {"\n\nAnn| -7 \r\n\n", {{"Ann", -7}}},
        {"Ann|+12\n", {{"Ann", 12}}},
        {"|3\n", {{"", 3}}},
        // Equal scores keep the service's order.
        {"First|10\nSecond|10\nThird|10\n", {{"First", 10}, {"Second", 10}, {"Third", 10}}},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps one case's log lines out of the next one's check.
        ScopedLogCapture logs;
        EXPECT_EQ(Rows(LeaderboardManager::ConvertData(c.body)), c.rows) << c.body;
        EXPECT_TRUE(logs.Lines().empty()) << c.body;
    }
}

TEST(LeaderboardConvertData, SkipsRecordsThatDoNotParseWithOneLogLine) {
    ScopedLogCapture logs;
    const auto list = LeaderboardManager::ConvertData(
        "Ann|120\nno bar here\nBob|ten\nCy|99999999999\nDee|+-4\nEve|7\n");
    EXPECT_EQ(Rows(list), (std::vector<std::pair<std::string, int>>{{"Ann", 120}, {"Eve", 7}}));
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_NE(logs.Lines()[0].find("skipped 4 records"), std::string::npos) << logs.Lines()[0];
    EXPECT_NE(logs.Lines()[0].find("line 2"), std::string::npos);
}

class LeaderboardClient : public LeaderboardTest {
  protected:
    void SetUp() override {
        LeaderboardTest::SetUp();
        // The server comes first because Build copies baseUrl into the client, and StartServer is
        // what sets it.
        StartServer();
        Build();
    }
    /// Runs CheckUsernameExists to its answer.
    std::optional<bool> Exists(const std::string& name) {
        std::optional<bool> answer;
        client->CheckUsernameExists(name, [&](bool isExists) { answer = isExists; });
        // If no reply comes before the limit, the answer stays empty and equals neither true nor
        // false, so the caller's expectation fails.
        FramesUntil([&] { return answer.has_value(); });
        return answer;
    }
};

TEST_F(LeaderboardClient, NameLookupIsExactAndCaseSensitive) {
    PostAs("Bob", 10);
    EXPECT_EQ(Exists("bob"), false);
    EXPECT_EQ(Exists("Bob"), true);
    // A prefix of a stored name is not a match.
    EXPECT_EQ(Exists("Bo"), false);
}

TEST_F(LeaderboardClient, ANewBestIsPostedOnlyWithASavedName) {
    score->AddScore(5);  // a new best, but no name yet: stored, not posted
    FramesFor(std::chrono::milliseconds(200));
    EXPECT_EQ(BoardText(), "");

    store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, "Ann Lee");
    // 5 + 3 makes 8, which beats the stored best of 5, and a name is now saved, so this one is
    // posted.
    score->AddScore(3);
    ASSERT_TRUE(FramesUntil([&] { return BoardText() == "Ann Lee|8\n"; })) << BoardText();
    // A score that only equals the best posts nothing new.
    score->Reset();
    score->AddScore(8);
    FramesFor(std::chrono::milliseconds(100));
    EXPECT_EQ(BoardText(), "Ann Lee|8\n");
}

TEST_F(LeaderboardClient, PostedNamesArriveEscapedAndIntact) {
    // Between them the names hold non-ASCII bytes, a plus sign that a URL can read as a space, and
    // characters that would split a path or start a query.
    for (const char* name : {"J\xc3\xbcrgen", "a+b", "x/y & z?"}) {
        store->SetString(LeaderboardManager::SAVED_USER_NAME_PPK, name);
        // No score was added, so each name is posted with 0.
        client->SetPlayerLeaderboardData();
    }
    ASSERT_TRUE(FramesUntil([&] {
        const std::string board = BoardText();
        return std::count(board.begin(), board.end(), '\n') == 3;
    }));
    const std::string board = BoardText();
    EXPECT_NE(board.find("J\xc3\xbcrgen|0\n"), std::string::npos) << board;
    EXPECT_NE(board.find("a+b|0\n"), std::string::npos) << board;
    EXPECT_NE(board.find("x/y & z?|0\n"), std::string::npos) << board;
}

TEST_F(LeaderboardClient, FetchesTheWholeBoardBestFirst) {
    // Each name carries its score, so P249 must come first and the record with 0 last.
    for (int i = 0; i < 250; ++i) PostAs("P" + std::to_string(i), i);
    std::optional<std::vector<PlayerLeaderboardData>> list;
    client->GetPlayerLeaderboardData([&](std::vector<PlayerLeaderboardData> l) { list = l; });
    ASSERT_TRUE(FramesUntil([&] { return list.has_value(); }));
    ASSERT_EQ(list->size(), 250u);
    EXPECT_EQ(list->front().Name(), "P249");
    EXPECT_EQ(list->back().BestScore(), 0);
}

}  // namespace
}  // namespace lr::leaderboard_test
