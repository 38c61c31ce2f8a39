/*
 * Keeps the best score per name in SQLite, with one writing connection behind a mutex and a pool
 * of reading connections that are lent out one call at a time. The constructor sets up the file,
 * the writer and then the readers, and publishes `writer_` only when all of it worked, so a null
 * `writer_` makes both public calls return false. Ties are ordered by a sequence number that
 * continues from the highest one found in the file.
 */
#include "sqlite_score_store.h"

#include <sqlite3.h>

namespace lr::leaderboard {

namespace {

// The primary key is what the upsert's ON CONFLICT clause relies on. The index has the same order
// as the board query, so rows can be read in rank order without a sort.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores("
    " board TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL, reached INTEGER NOT NULL,"
    " PRIMARY KEY(board, name)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, score DESC, reached);";

// A name's row changes only when the new score beats the kept one; `reached` orders ties by
// who got there first.
constexpr const char* kUpsert =
    "INSERT INTO scores(board, name, score, reached) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(board, name) DO UPDATE SET score = excluded.score, reached = excluded.reached"
    " WHERE excluded.score > scores.score";

constexpr const char* kBoard =
    "SELECT name, score FROM scores WHERE board = ?1 ORDER BY score DESC, reached";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    // The message is allocated by SQLite and must be released by it, after the text has been
    // copied; null is accepted.
    sqlite3_free(message);
    return false;
}

sqlite3* Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking per connection, so a connection must never be used by two
    // threads at once. `writeMutex_` and the reader pool ensure that.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still hand back a handle, which holds the error text and has to be
        // closed.
        sqlite3_close(db);
        return nullptr;
    }
    // Readers and the writer meet only at checkpoints; wait for each other there.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

/// A read connection with its prepared board query.
struct SqliteScoreStore::Reader {
    sqlite3* db = nullptr;
    sqlite3_stmt* board = nullptr;
    ~Reader() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(board);
        sqlite3_close(db);
    }
};

SqliteScoreStore::SqliteScoreStore(const std::string& path, SyncMode sync, int readers) {
    if (readers < 1) readers = 1;
    sqlite3* db = Open(path, error_);
    if (!db) return;
    const char* pragmas = sync == SyncMode::Full
                              ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                              : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    // The order matters: the upsert can only be prepared once its table exists.
    if (!Exec(db, pragmas, error_) || !Exec(db, kSchema, error_) ||
        sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
            SQLITE_OK) {
        if (error_.empty()) error_ = sqlite3_errmsg(db);
        sqlite3_close(db);
        return;
    }
    // Resumes the tie-break sequence after a restart. With 41 as the highest stored number, the
    // next accepted score gets 42 and ranks behind earlier equal ones.
    sqlite3_stmt* last = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT coalesce(max(reached), 0) FROM scores", -1, &last,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(last) == SQLITE_ROW) {
        reached_ = sqlite3_column_int64(last, 0);
    }
    sqlite3_finalize(last);

    for (int i = 0; i < readers; ++i) {
        auto reader = std::make_unique<Reader>();
        reader->db = Open(path, error_);
        if (!reader->db || sqlite3_prepare_v3(reader->db, kBoard, -1, SQLITE_PREPARE_PERSISTENT,
                                              &reader->board, nullptr) != SQLITE_OK) {
            if (reader->db && error_.empty()) error_ = sqlite3_errmsg(reader->db);
            // Undoes the writer by hand, since `writer_` is not set yet and the destructor would
            // not close this connection.
            sqlite3_finalize(upsert_);
            upsert_ = nullptr;
            sqlite3_close(db);
            readers_.clear();
            return;
        }
        idleReaders_.push_back(reader.get());
        readers_.push_back(std::move(reader));
    }
    // Set last, so IsOpen() is true only with the upsert and every reader ready.
    writer_ = db;
}

SqliteScoreStore::~SqliteScoreStore() {
    readers_.clear();
    sqlite3_finalize(upsert_);
    // The last connection to close folds the log back into the database file.
    sqlite3_close(writer_);
}

bool SqliteScoreStore::Submit(std::string_view board, std::string_view name, int32_t score) {
    if (!writer_) return false;
    std::lock_guard lock(writeMutex_);
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. They stay valid through
    // the step, and the bindings are cleared before returning.
    sqlite3_bind_text(upsert_, 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, score);
    sqlite3_bind_int64(upsert_, 4, reached_ + 1);
    const int result = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    // A score that does not beat the kept one also ends in SQLITE_DONE, so it counts as success
    // and merely leaves a gap in the sequence. A failed write leaves the number to be used again.
    if (result != SQLITE_DONE) return false;
    ++reached_;
    return true;
}

bool SqliteScoreStore::ReadBoard(std::string_view board, std::vector<BoardEntry>& entries) {
    entries.clear();
    if (!writer_) return false;
    Reader* reader = TakeReader();
    sqlite3_stmt* query = reader->board;
    sqlite3_bind_text(query, 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(query)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        // Asked for after the text, so the length is that of the UTF-8 form just fetched.
        const int length = sqlite3_column_bytes(query, 0);
        entries.push_back({std::string(text ? text : "", static_cast<size_t>(length)),
                           static_cast<int32_t>(sqlite3_column_int(query, 1))});
    }
    // Ends the read transaction. A reader returned without this would keep its old snapshot and
    // hold back checkpoints.
    sqlite3_reset(query);
    sqlite3_clear_bindings(query);
    ReturnReader(reader);
    if (result != SQLITE_DONE) {
        // Rows gathered before the error are dropped, so a caller never gets part of a board.
        entries.clear();
        return false;
    }
    return true;
}

SqliteScoreStore::Reader* SqliteScoreStore::TakeReader() {
    std::unique_lock lock(readMutex_);
    // With all readers lent out the call blocks until one is returned; the predicate also covers
    // spurious wakeups.
    readerFree_.wait(lock, [&] { return !idleReaders_.empty(); });
    Reader* reader = idleReaders_.back();
    idleReaders_.pop_back();
    return reader;
}

void SqliteScoreStore::ReturnReader(Reader* reader) {
    {
        std::lock_guard lock(readMutex_);
        idleReaders_.push_back(reader);
    }
    // Notifies after the lock is released, so the woken thread does not run straight into it.
    readerFree_.notify_one();
}

}  // namespace lr::leaderboard
