#pragma once
// The client of the online leaderboard service and its pipe-text protocol.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/leaderboard_settings.h"
#include "leaderboard/player_leaderboard_data.h"
#include "platform/core/behaviour.h"

namespace lr {

class HttpClient;

/// The leaderboard service on the service holder. Posts the saved user name's best score,
/// fetches the board as "name|score" lines (turned into records, best first), tells whether a
/// name is on the board and probes whether the service is reachable. Every request is a timed
/// routine on this behaviour's object, so it outlives the screen or scene that asked for it;
/// results come back through callbacks on the frame-loop thread. Requests give up after
/// `requestTimeout` seconds. A fetch that fails writes "Error downloading: <error>" to the log
/// and never calls back.
///
/// Scene data / settings: `maxUser`, the two board codes and the addresses (see
/// LeaderboardSettings). The private code is the board's write secret: never logged or shown.
class LeaderboardManager final : public BehaviourOf<LeaderboardManager> {
  public:
    using ConnectedCallback = std::function<void(bool isConnect)>;
    using ExistsCallback = std::function<void(bool isExists)>;
    using BoardCallback = std::function<void(std::vector<PlayerLeaderboardData>)>;

    /// Preference key of the saved user name (string, absent = no name).
    static constexpr const char* SAVED_USER_NAME_PPK = "QUARLE_SAVED_USERNAME";

    /// Most rows the leaderboard screen shows; -1 = no limit.
    int maxUser = 100;
    /// The board's write code (part of every post address).
    std::string leaderboardPrivateCode;
    /// The board's read code (part of every fetch address).
    std::string leaderboardPublicCode;
    /// The service's address, ending in "/lb/".
    std::string baseUrl = LeaderboardSettings::kDefaultBaseUrl;
    /// The connectivity probe's address; empty = `baseUrl`.
    std::string probeUrl;
    /// Seconds a request may take before it fails (connection set-up included).
    float requestTimeout = 15;
    /// Seconds the connection to the service may take to be set up.
    float connectTimeout = 5;

    LeaderboardManager();
    LeaderboardManager(const LeaderboardManager& other);
    ~LeaderboardManager() override;

    /// Takes the addresses and codes of `settings`.
    void Configure(const LeaderboardSettings& settings);

    int MaxUser() const { return maxUser; }
    /// Base address + private code.
    std::string SetLeaderboardDataUrl() const { return baseUrl + leaderboardPrivateCode; }
    /// Base address + public code.
    std::string GetLeaderboardDataUrl() const { return baseUrl + leaderboardPublicCode; }

    /// Probes the service: `callback(true)` when the probe address answers without an error,
    /// `callback(false)` otherwise (also when no board is set). A null callback hears nothing.
    void CheckConnectedInternet(ConnectedCallback callback);
    /// True when a user name is saved.
    bool IsSetUsername() const;
    /// The saved user name ("" when none).
    static std::string SavedUsername();
    /// Fetches the board and reports whether `username` is on it (exact, case-sensitive). When
    /// the fetch fails the callback is never called.
    void CheckUsernameExists(std::string username, ExistsCallback callback);
    /// Posts the saved user name with the score store's best score (read now). Silent.
    void SetPlayerLeaderboardData();
    /// Fetches the board; on success calls back with it best first.
    void GetPlayerLeaderboardData(BoardCallback callback);

    /// Reads a fetch response: one "name|score" record a line, empty lines skipped, fields
    /// past the second ignored, the score a decimal integer (white space around it and a sign
    /// allowed). A record that does not read so is skipped; one log line counts the skipped
    /// ones. Returns the records best score first.
    static std::vector<PlayerLeaderboardData> ConvertData(std::string_view data);
    /// The post address's escaping of a name (space as "+", listed bytes as "%xx").
    static std::string EscapeName(std::string_view name);

    /// The timed routines behind the operations above (start them on this behaviour).
    Routine CRCheckConnectedInternet(ConnectedCallback callback);
    Routine CRSetPlayerLeaderboardData();
    Routine CRGetPlayerLeaderboardData(BoardCallback callback);

  private:
    bool HasBoard() const;
    HttpClient& Http();

    std::unique_ptr<HttpClient> http_;  // made with the first request, with this one's timeouts
    mutable bool toldNoBoard_ = false;  // the missing-codes line is written once
};

/// The registry's leaderboard service, or nullptr.
LeaderboardManager* LeaderboardService();

}  // namespace lr
