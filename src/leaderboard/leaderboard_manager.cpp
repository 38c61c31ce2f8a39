/*
 * Talks to the leaderboard service over HTTP without blocking the frame loop. The public calls
 * start a routine that checks for board codes, sends a GET through one shared client, waits frame
 * by frame and then hands the outcome to the caller's callback, if there is one. Posting is a GET
 * too, with the name and score in the address. Fetched text goes through ConvertData, and the name
 * check is built on the same fetch.
 */
#include "leaderboard/leaderboard_manager.h"

#include <algorithm>
#include <chrono>

#include "leaderboard/board_body.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "platform/storage/preference_store.h"
#include "platform/system/log.h"
#include "services/score_manager.h"
#include "services/services_manager.h"

namespace lr {

namespace {

/// Stops the request when the routine waiting for it is dropped (its owner went away).
struct CancelOnExit {
    // Held by reference, so the handle must be declared before this guard: locals are destroyed in
    // reverse order, and Cancel then still has a live handle. It also runs when the routine ends
    // normally.
    HttpRequestHandle& request;
    ~CancelOnExit() { request.Cancel(); }
};

}  // namespace

LeaderboardManager* LeaderboardService() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->LeaderboardManager() : nullptr;
}

LeaderboardManager::LeaderboardManager() = default;

// The client and the told-once flag are left out: a unique_ptr cannot be copied, so a copy makes
// its own client at its first request and may log the missing codes once itself.
LeaderboardManager::LeaderboardManager(const LeaderboardManager& other)
    : BehaviourOf<LeaderboardManager>(other),
      maxUser(other.maxUser),
      leaderboardPrivateCode(other.leaderboardPrivateCode),
      leaderboardPublicCode(other.leaderboardPublicCode),
      baseUrl(other.baseUrl),
      probeUrl(other.probeUrl),
      requestTimeout(other.requestTimeout),
      connectTimeout(other.connectTimeout) {}

// Defined here because the header only declares HttpClient, and destroying the unique_ptr needs
// the complete type.
LeaderboardManager::~LeaderboardManager() = default;

void LeaderboardManager::Configure(const LeaderboardSettings& settings) {
    baseUrl = settings.baseUrl;
    probeUrl = settings.probeUrl;
    leaderboardPrivateCode = settings.privateCode;
    leaderboardPublicCode = settings.publicCode;
}

// Both codes are required, even for a call that uses just one of them or, like the probe, neither.
// Each routine asks this before it touches the client.
bool LeaderboardManager::HasBoard() const {
    if (!leaderboardPrivateCode.empty() && !leaderboardPublicCode.empty()) return true;
    if (!toldNoBoard_) {
        toldNoBoard_ = true;
        Logf(
            "leaderboard: no board codes set (a board=PRIVATE:PUBLIC line in %s in the data "
            "directory); the board stays offline",
            LeaderboardSettings::kFileName);
    }
    return false;
}

HttpClient& LeaderboardManager::Http() {
    // The timeouts are read only when the client is made, so set them before the first request;
    // later changes have no effect on it. Seconds become whole milliseconds: 5 gives 5000.
    if (!http_) {
        HttpClientOptions options;
        options.connectTimeout =
            std::chrono::milliseconds(static_cast<long long>(connectTimeout * 1000));
        options.totalTimeout =
            std::chrono::milliseconds(static_cast<long long>(requestTimeout * 1000));
        http_ = std::make_unique<HttpClient>(options);
    }
    return *http_;
}

void LeaderboardManager::CheckConnectedInternet(ConnectedCallback callback) {
    StartRoutine(CRCheckConnectedInternet(std::move(callback)));
}

bool LeaderboardManager::IsSetUsername() const {
    return !SavedUsername().empty();
}

std::string LeaderboardManager::SavedUsername() {
    return PreferenceStore::Instance().GetString(SAVED_USER_NAME_PPK, "");
}

void LeaderboardManager::CheckUsernameExists(std::string username, ExistsCallback callback) {
    GetPlayerLeaderboardData([username = std::move(username), callback = std::move(callback)](
                                 std::vector<PlayerLeaderboardData> list) {
        // Searches the whole board, not just the first `maxUser` rows, so a name too far down to
        // be shown still counts as taken.
        const bool found = std::any_of(list.begin(), list.end(), [&](const auto& record) {
            return record.Name() == username;
        });
        if (callback) callback(found);
    });
}

void LeaderboardManager::SetPlayerLeaderboardData() {
    StartRoutine(CRSetPlayerLeaderboardData());
}

void LeaderboardManager::GetPlayerLeaderboardData(BoardCallback callback) {
    StartRoutine(CRGetPlayerLeaderboardData(std::move(callback)));
}

// The callback is taken by value so that it lives in the routine's own frame while the request is
// pending; a reference could dangle after the first wait.
Routine LeaderboardManager::CRCheckConnectedInternet(ConnectedCallback callback) {
    if (!HasBoard()) {
        if (callback) callback(false);
        co_return;
    }
    HttpRequestHandle request = Http().Get(probeUrl.empty() ? baseUrl : probeUrl);
    CancelOnExit cancel{request};
    while (!request.IsDone()) co_await NextFrame{};
    if (callback) callback(!request.Failed());
}

Routine LeaderboardManager::CRSetPlayerLeaderboardData() {
    if (!HasBoard()) co_return;
    ServicesManager* services = ServicesManager::Instance.Get();
    const ScoreManager* scores = services ? services->ScoreManager() : nullptr;
    // Without a score store the post carries 0.
    const int bestScore = scores ? scores->BestScore() : 0;
    // The name must be saved before this runs, as it is read from the preferences here. "Ann Lee"
    // with 120 ends the address in "/add-pipe/Ann+Lee/120". The address holds the private code, so
    // keep it out of the log.
    HttpRequestHandle request =
        Http().Get(SetLeaderboardDataUrl() + "/add-pipe/" + EscapeName(SavedUsername()) + "/" +
                   std::to_string(bestScore));
    CancelOnExit cancel{request};
    while (!request.IsDone()) co_await NextFrame{};
}

Routine LeaderboardManager::CRGetPlayerLeaderboardData(BoardCallback callback) {
    if (!HasBoard()) {
        Log("Error downloading: no board set");
        co_return;
    }
    HttpRequestHandle request = Http().Get(GetLeaderboardDataUrl() + "/pipe");
    CancelOnExit cancel{request};
    while (!request.IsDone()) co_await NextFrame{};
    if (request.Failed()) {
        Log("Error downloading: " + request.Error());
        co_return;
    }
    std::vector<PlayerLeaderboardData> list = ConvertData(request.Text());
    if (callback) callback(std::move(list));
}

std::vector<PlayerLeaderboardData> LeaderboardManager::ConvertData(std::string_view data) {
    BoardBody body = ReadBoardBody(data);
    if (body.skipped > 0) {
        // The two endings keep the grammar right: "1 record that does not", "3 records that do
        // not".
        Logf(
            "leaderboard: skipped %d record%s that do%s not read as name|score (first on line "
            "%d)",
            body.skipped, body.skipped == 1 ? "" : "s", body.skipped == 1 ? "es" : "",
            body.firstSkippedLine);
    }
    // A member of a local is not moved by a plain return, so without std::move the whole list
    // would be copied.
    return std::move(body.records);
}

std::string LeaderboardManager::EscapeName(std::string_view name) {
    return UrlEscape(name, UrlEscapeStyle::Form);
}

}  // namespace lr
