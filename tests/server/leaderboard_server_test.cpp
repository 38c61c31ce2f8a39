/*
 * Drives a leaderboard server in process, mostly over real loopback HTTP, and checks the status,
 * the board text and the log lines that result. Post and Fetch build the request targets: scores
 * go in under a write code and come out under the read code paired with it. Each fixture test gets
 * a new database in its own temporary directory, so its board starts empty. One test calls the
 * request handler directly, because the fixture's socket helper can send nothing but GET.
 */
#include "leaderboard_server.h"

#include <gtest/gtest.h>

#include "server_fixture.h"

namespace lr::leaderboard {
namespace {

using test::RunningServer;
using test::TempDir;

// The refusal test searches the log for this text, so it must stay something that no log line
// would contain by chance.
constexpr const char* kWrite = "W1ZS4yTSgl0ArNzw0Ru7TnlnElRbQUzqQnYS8pxCyrrm";
constexpr const char* kRead = "65d3b9c3fe2b4e1df0123abc";

ServerSettings OneBoard() {
    ServerSettings settings;
    settings.boards = {{kWrite, kRead}};
    // Zero means no limit, so a test that sends many requests is not answered with 429.
    settings.ratePerSecond = 0;
    return settings;
}

// Name and score go into the path as given, so the caller does the escaping: a space is written as
// + and a slash as %2f. That also lets tests send malformed escapes.
std::string Post(const std::string& name, const std::string& score) {
    return std::string("/lb/") + kWrite + "/add-pipe/" + name + "/" + score;
}

std::string Fetch() {
    return std::string("/lb/") + kRead + "/pipe";
}

class LeaderboardServerTest : public ::testing::Test {
  protected:
    std::string Board() {
        std::string body;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(server.Get(Fetch(), &body), 200);
        return body;
    }

    // Declared before the server so that it is destroyed after it; the directory must outlive the
    // open database inside it.
    TempDir dir;
    RunningServer server{OneBoard(), dir.File("board.db")};
};

TEST_F(LeaderboardServerTest, AnswersTheHealthProbe) {
    std::string body;
    EXPECT_EQ(server.Get("/lb/", &body), 200);
    EXPECT_EQ(body, "ok\n");
    EXPECT_EQ(server.Get("/", &body), 200);
}

TEST_F(LeaderboardServerTest, KeepsTheBestScorePerNameAndAnswersBestFirst) {
    EXPECT_EQ(Board(), "");
    for (const auto& [name, score] :
         std::vector<std::pair<std::string, std::string>>{{"Ann+Lee", "120"},
                                                          {"Bob", "40"},
                                                          {"bob", "300"},
                                                          {"Ann+Lee", "90"},
                                                          {"Bob", "75"},
                                                          {"Cy", "-2"}}) {
        // Ann Lee's 90 arrives after 120 and changes nothing, while Bob's 75 replaces 40. A post
        // that does not improve the best is still answered with 200.
        ASSERT_EQ(server.Get(Post(name, score)), 200) << name;
    }
    // A lower post leaves the best; names are told apart by case.
    EXPECT_EQ(Board(), "bob|300\nAnn Lee|120\nBob|75\nCy|-2\n");
    EXPECT_TRUE(server.LogLines().empty());
}

TEST_F(LeaderboardServerTest, EqualScoresKeepTheOrderTheyWereReached) {
    ASSERT_EQ(server.Get(Post("First", "10")), 200);
    ASSERT_EQ(server.Get(Post("Second", "10")), 200);
    ASSERT_EQ(server.Get(Post("Third", "10")), 200);
    EXPECT_EQ(Board(), "First|10\nSecond|10\nThird|10\n");
}

// The path has to be split at its slashes before the segments are decoded: decoding x%2fy first
// would yield one segment too many.
TEST_F(LeaderboardServerTest, DecodesEscapedNamesFromTheRawAddress) {
    ASSERT_EQ(server.Get(Post("a%2bb", "1")), 200);      // a literal plus
    ASSERT_EQ(server.Get(Post("x%2fy", "2")), 200);      // a slash inside the name
    ASSERT_EQ(server.Get(Post("J%c3%bcrg", "3")), 200);  // UTF-8
    EXPECT_EQ(Board(), "J\xc3\xbcrg|3\nx/y|2\na+b|1\n");
}

TEST_F(LeaderboardServerTest, RefusesBadPostsWithA4xxAndOneLogLineStoringNothing) {
    // Both codes are real, but each is used for the other's job: reading a board's code must not
    // be enough to post to it.
    const std::string publicOnWritePath = std::string("/lb/") + kRead + "/add-pipe/Ann/1";
    const std::string privateOnReadPath = std::string("/lb/") + kWrite + "/pipe";
    // %7c decodes to the bar between name and score in the board text and %0a to the newline that
    // ends an entry, so either one inside a name would break the listing.
    const std::string refused[] = {
        "/lb/nosuchcode/add-pipe/Ann/1",
        publicOnWritePath,
        privateOnReadPath,
        "/lb/nosuchcode/pipe",
        Post("", "1"),
        Post(std::string(33, 'x'), "1"),
        Post("%ff", "1"),
        Post("a%0ab", "1"),
        Post("a%01", "1"),
        Post("a%7cb", "1"),
        Post("a%zz", "1"),
        Post("Ann", "2147483648"),
        Post("Ann", "-2147483649"),
        Post("Ann", "1.5"),
        Post("Ann", "+5"),
        Post("Ann", ""),
        Post("Ann", "ten"),
        std::string("/lb/") + kWrite + "/add-pipe/Ann",
        "/elsewhere",
        // A client whose base address lacks "/lb/", or mangles the code: what it sent is
        // quoted in the log, but not its write code.
        std::string("/") + kWrite + "/add-pipe/Ann/1",
        std::string("/lb/x") + kWrite + "/pipe",
        Post("Ann", kWrite),
        Post(std::string(kWrite) + "%01", "1"),
    };
    size_t lines = 0;
    for (const std::string& path : refused) {
        const int status = server.Get(path);
        EXPECT_GE(status, 400) << path;
        EXPECT_LT(status, 500) << path;
        const auto log = server.LogLines();
        EXPECT_EQ(log.size(), lines + 1) << path;
        // Taking the actual size, not the expected one, keeps a single wrong count from failing
        // the later paths as well.
        lines = log.size();
    }
    EXPECT_EQ(Board(), "");
    // The write code never shows in the log, whichever path it came on.
    for (const std::string& line : server.LogLines()) {
        EXPECT_EQ(line.find(kWrite), std::string::npos) << line;
    }
    // The limits themselves pass.
    EXPECT_EQ(server.Get(Post(std::string(32, 'x'), "2147483647")), 200);
    EXPECT_EQ(server.Get(Post("Min", "-2147483648")), 200);
}

TEST(LeaderboardRequests, OnlyGetAndHeadAreServedAndOtherMethodsAreLogged) {
    TempDir dir;
    SqliteScoreStore store(dir.File("board.db"), SyncMode::Normal);
    std::vector<std::string> log;
    RequestHandler handler(store, {{kWrite, kRead}}, 0, 1,
                           [&](std::string_view line) { log.emplace_back(line); });
    EXPECT_EQ(handler.Respond("HEAD", Fetch(), "127.0.0.1").status, 200);
    EXPECT_EQ(handler.Respond("POST", Post("Ann", "1"), "127.0.0.1").status, 405);
    // HTTP method names are case-sensitive, so a lower-case get is refused just like POST.
    EXPECT_EQ(handler.Respond("get", Post("Ann", "1"), "127.0.0.1").status, 405);
    EXPECT_EQ(log.size(), 2u);
    // The empty body also shows that neither refused method stored its score.
    EXPECT_EQ(handler.Respond("GET", Fetch(), "127.0.0.1").body, "");
}

TEST(LeaderboardServer, KeepsEachBoardApart) {
    TempDir dir;
    ServerSettings settings = OneBoard();
    settings.boards.push_back({"SecondWriteCode", "secondread"});
    RunningServer server(settings, dir.File("board.db"));
    ASSERT_EQ(server.Get(Post("Ann", "5")), 200);
    ASSERT_EQ(server.Get("/lb/SecondWriteCode/add-pipe/Bob/7"), 200);
    std::string first, second;
    EXPECT_EQ(server.Get(Fetch(), &first), 200);
    EXPECT_EQ(server.Get("/lb/secondread/pipe", &second), 200);
    EXPECT_EQ(first, "Ann|5\n");
    EXPECT_EQ(second, "Bob|7\n");
}

TEST(LeaderboardServer, LimitsTheRequestRateOfOneClientAndLogsOncePerFlood) {
    TempDir dir;
    ServerSettings settings = OneBoard();
    settings.ratePerSecond = 0.01;  // nothing refills within the test
    // Three requests empty the bucket; at 0.01 per second the next one would take 100 seconds to
    // earn.
    settings.rateBurst = 3;
    RunningServer server(settings, dir.File("board.db"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(server.Get(Post("Ann", std::to_string(i))), 200);
    // 100 would beat the accepted scores 0, 1 and 2, so a final best of 2 proves that the refused
    // posts were not stored.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(server.Get(Post("Ann", "100")), 429);
    EXPECT_EQ(server.LogLines().size(), 1u);
    // The health answer stays open to probes.
    EXPECT_EQ(server.Get("/lb/"), 200);
    // Read straight from the store, so the check does not depend on the limiter letting another
    // request through.
    std::vector<BoardEntry> entries;
    ASSERT_TRUE(server.Store().ReadBoard(kRead, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 2);
}

}  // namespace
}  // namespace lr::leaderboard
