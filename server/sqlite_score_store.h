#pragma once
// The embedded store: one SQLite file in write-ahead-log mode.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "score_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lr::leaderboard {

/// How hard a commit waits for the disk.
enum class SyncMode {
    /// A commit is in the operating system's hands when it returns: it survives the server
    /// being killed (kill -9), and after a power cut the file is still whole but may miss the
    /// last moments.
    Normal,
    /// Every commit also waits for the disk (fsync): it survives a power cut too.
    Full,
};

/// `ScoreStore` on a SQLite database file in WAL mode. One connection writes (posts queue for
/// it); a few read connections serve fetches side by side with it.
class SqliteScoreStore final : public ScoreStore {
  public:
    /// Opens (creating when absent) the database at `path`. Check `IsOpen()`; `Error()` says
    /// what failed otherwise.
    SqliteScoreStore(const std::string& path, SyncMode sync, int readers = 4);
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    bool IsOpen() const { return writer_ != nullptr; }
    const std::string& Error() const { return error_; }

    bool Submit(std::string_view board, std::string_view name, int32_t score) override;
    bool ReadBoard(std::string_view board, std::vector<BoardEntry>& entries) override;

  private:
    struct Reader;

    Reader* TakeReader();
    void ReturnReader(Reader* reader);

    std::string error_;
    sqlite3* writer_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    long long reached_ = 0;  // last tie-break sequence number handed out
    std::mutex writeMutex_;

    std::vector<std::unique_ptr<Reader>> readers_;
    std::vector<Reader*> idleReaders_;
    std::mutex readMutex_;
    std::condition_variable readerFree_;
};

}  // namespace lr::leaderboard
