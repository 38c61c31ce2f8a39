/*
 * Answers leaderboard requests from the method and raw address alone: a post submits a score
 * through a board's private code, a fetch lists a board through its public one. A request passes
 * the method check, loses its query, is matched against the prefix, takes a token from the rate
 * limiter and only then has its code looked up. Posts are split, decoded and checked before the
 * store sees them. Refusals become a status with a short text, and log lines leave through one
 * function that masks write codes.
 */
#include "request_handler.h"

#include <charconv>

#include "request_rules.h"

namespace lr::leaderboard {

namespace {

constexpr std::string_view kPrefix = "/lb/";
constexpr std::string_view kAddPipe = "/add-pipe/";
constexpr std::string_view kPipe = "/pipe";

void AppendDecimal(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room; it
    // writes no terminator, hence the end pointer below.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

}  // namespace

RequestHandler::RequestHandler(ScoreStore& store, std::vector<BoardCodes> boards,
                               double ratePerSecond, double rateBurst,
                               std::function<void(std::string_view)> log)
    : store_(store),
      boards_(std::move(boards)),
      limiter_(ratePerSecond, rateBurst),
      log_(log ? std::move(log) : [](std::string_view) {}) {}

void RequestHandler::Log(std::string line) const {
    // Refusals quote what the client sent, and a client with a wrong base address sends its
    // write code where something else belongs: every write code is masked before the line
    // leaves. (The mask begins and ends with characters no code holds, so masking cannot join
    // the text around it into a new code.)
    static constexpr std::string_view kMask = "(a write code)";
    for (const BoardCodes& board : boards_) {
        // An empty code would match at every position, and the loop would keep inserting the mask
        // without end.
        if (board.privateCode.empty()) continue;
        // The search resumes behind the mask: a code such as "write" occurs in the mask itself and
        // would otherwise be found again forever.
        for (size_t at = line.find(board.privateCode); at != std::string::npos;
             at = line.find(board.privateCode, at + kMask.size())) {
            line.replace(at, board.privateCode.size(), kMask);
        }
    }
    log_(line);
}

Answer RequestHandler::Respond(std::string_view method, std::string_view target,
                               const std::string& client) {
    if (method != "GET" && method != "HEAD") {
        Log("refused from " + client + ": method " + Printable(method));
        return {405, "only GET\n"};
    }
    return Route(target, client);
}

Answer RequestHandler::Route(std::string_view target, const std::string& client) {
    if (const size_t query = target.find('?'); query != std::string_view::npos) {
        target = target.substr(0, query);
    }
    if (target == "/" || target == "/lb" || target == kPrefix) return {200, "ok\n"};
    if (!target.starts_with(kPrefix)) {
        Log("refused from " + client + ": no such address " + Printable(target));
        return {404, "no such address\n"};
    }
    // For "/lb/abc/pipe" the code is "abc" and `after` is "/pipe", its slash kept to match the
    // constants. With no slash, `code` takes all of `rest` and `after` is empty, which ends in the
    // last 404.
    const std::string_view rest = target.substr(kPrefix.size());
    const std::string_view code = rest.substr(0, rest.find('/'));
    const std::string_view after = rest.substr(code.size());

    // Taken before the lookup, so a wrong code costs a token just as a right one does.
    const RateLimiter::Verdict verdict = limiter_.Take(client);
    if (verdict != RateLimiter::Verdict::Allowed) {
        if (verdict == RateLimiter::Verdict::FirstRefusal) {
            Log("refused from " + client + ": over the request rate limit");
        }
        return {429, "too many requests\n"};
    }

    if (after.starts_with(kAddPipe)) {
        // The write path names the board by its secret: never echo it back or log it.
        if (const BoardCodes* board = BoardByPrivateCode(code)) {
            return Post(*board, after.substr(kAddPipe.size()), client);
        }
        Log("post refused from " + client + ": unknown write code");
        return {404, "unknown board\n"};
    }
    if (after == kPipe) {
        if (const BoardCodes* board = BoardByPublicCode(code)) return Fetch(*board);
        // The client gets the same 404 either way; only the log tells that a write code was used
        // to read.
        const bool isSecret = BoardByPrivateCode(code) != nullptr;
        Log("fetch refused from " + client + ": unknown read code " +
            (isSecret ? std::string("(a write code)") : Printable(code)));
        return {404, "unknown board\n"};
    }
    Log("refused from " + client + ": no such address under a board code");
    return {404, "no such address\n"};
}

Answer RequestHandler::Post(const BoardCodes& board, std::string_view rest,
                            const std::string& client) {
    // The last slash splits, and decoding comes after, so "a%2Fb/120" gives the name part "a%2Fb"
    // and the score "120".
    const size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) {
        Log("post refused from " + client + ": no score after the name");
        return {400, "expected <name>/<score>\n"};
    }
    const std::optional<std::string> name = DecodeFormSegment(rest.substr(0, slash));
    if (!name) {
        Log("post refused from " + client + ": badly escaped name");
        return {400, "badly escaped name\n"};
    }
    if (const std::string problem = NameProblem(*name); !problem.empty()) {
        Log("post refused from " + client + ": name " + problem + " (" + Printable(*name) + ")");
        return {400, "name " + problem + "\n"};
    }
    const std::string_view scoreText = rest.substr(slash + 1);
    const std::optional<int32_t> score = ParseScore(scoreText);
    if (!score) {
        Log("post refused from " + client + ": score not a 32-bit decimal (" +
            Printable(scoreText) + ")");
        return {400, "score must be a 32-bit decimal integer\n"};
    }
    // Stored under the public code, so the write secret is not handed to the store.
    if (!store_.Submit(board.publicCode, *name, *score)) {
        Log("post from " + client + " not stored: the database refused it");
        return {503, "not stored, try again\n"};
    }
    return {200, "ok\n"};
}

Answer RequestHandler::Fetch(const BoardCodes& board) {
    std::vector<BoardEntry> entries;
    if (!store_.ReadBoard(board.publicCode, entries)) {
        Log("fetch of board " + board.publicCode + " failed: the database refused it");
        return {503, "board unavailable, try again\n"};
    }
    // A board with no entries gives 200 and an empty body. Names go out unescaped, so the
    // name|score lines rely on names free of '|' and line breaks.
    Answer answer{200, {}};
    answer.body.reserve(entries.size() * 24);
    for (const BoardEntry& entry : entries) {
        answer.body += entry.name;
        answer.body += '|';
        AppendDecimal(answer.body, entry.score);
        answer.body += '\n';
    }
    return answer;
}

const BoardCodes* RequestHandler::BoardByPrivateCode(std::string_view code) const {
    const BoardCodes* found = nullptr;
    // Every board is compared, so the time taken does not tell which one (if any) was close.
    for (const BoardCodes& board : boards_) {
        // SameSecret stands first so that it runs for each board even after a match; the other
        // order would skip it once `found` is set.
        if (SameSecret(code, board.privateCode) && !found) found = &board;
    }
    return found;
}

const BoardCodes* RequestHandler::BoardByPublicCode(std::string_view code) const {
    for (const BoardCodes& board : boards_) {
        if (code == board.publicCode) return &board;
    }
    return nullptr;
}

}  // namespace lr::leaderboard
