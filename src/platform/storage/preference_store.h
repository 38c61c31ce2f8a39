#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/preference_codec.h"

namespace lr {

class PreferenceWriter;

/// Persistent typed key-value store (integers, floats, UTF-8 strings) kept in memory and mirrored
/// to one JSON file. Every change reaches the disk by itself within about a second, written by a
/// background writer from its own copy of the values, so no call here waits on the disk or on
/// the size of the file. Every write is atomic, the file's previous content is kept beside it
/// as the last good copy ("<name>.bak"), and pending changes are written when the store is
/// destroyed. Meant for the frame-loop thread; safe from others.
class PreferenceStore {
  public:
    /// Loads `file` (a missing file is an empty store) and removes temporary files that
    /// interrupted saves left beside it. A file that cannot be read or parsed is renamed aside to
    /// "<name>.corrupt-<YYYYMMDD-HHMMSS>" in the same directory and the store starts from the
    /// last good copy, or empty when there is none, with one log line saying which. A file with
    /// some malformed entries keeps the others (and is set aside the same way, then rewritten).
    explicit PreferenceStore(std::filesystem::path file);
    /// Stops the writer and writes any pending change synchronously.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// The integer under `key`; a float holding a whole number reads as that integer (logged
    /// once per key); `def` when absent or of another type.
    int GetInt(std::string_view key, int def = 0) const;
    /// The float under `key`; an integer that a float holds exactly reads as that float (logged
    /// once per key); `def` when absent or of another type.
    float GetFloat(std::string_view key, float def = 0) const;
    /// The string under `key`; `def` when absent or of another type.
    std::string GetString(std::string_view key, std::string_view def = {}) const;

    /// Stores a value under `key`, replacing one of any type. Setting the value already held is
    /// not a change and writes nothing.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    /// Strings are UTF-8; bytes that are not valid UTF-8 are written to disk as U+FFFD.
    void SetString(std::string_view key, std::string_view value);
    /// Removes `key`; absent keys are ignored.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Asks for pending changes to reach the disk now instead of within the second, without
    /// waiting for it (the frame goes on while the writer writes). False when the last write
    /// failed; the writer keeps retrying and logs each failure.
    bool Save();
    /// Writes pending changes now, on the calling thread, and waits: true when the file holds
    /// every change made before the call. On failure `failure` (if given) says why and nothing
    /// is logged. For the last save at exit, and tests.
    bool Flush(std::string* failure = nullptr);

    /// The file this store mirrors.
    const std::filesystem::path& File() const { return file_; }
    /// The last good copy kept beside it.
    const std::filesystem::path& BackupFile() const { return backup_; }

    /// The published store, created on first use from DataDirectory()/"preferences.json" and
    /// written at exit; the override instead while one is set.
    static PreferenceStore& Instance();
    /// Publishes `store` (borrowed; it must outlive its publication) in place of the default
    /// one; nullptr restores the default. For tests, before anything reads Instance().
    static void Override(PreferenceStore* store);

  private:
    /// Reads the file (or the last good copy); true when what was read must be rewritten at once.
    bool Load(std::string& goodText);
    void SetAside(const std::string& problem, const std::string& outcome);
    void Store(std::string_view key, PreferenceValue value);
    void NoteConversion(std::string_view key, const char* from, const char* to) const;

    const std::filesystem::path file_;
    const std::filesystem::path backup_;
    mutable std::mutex mutex_;
    PreferenceValues values_;
    mutable std::set<std::string, std::less<>> conversionsLogged_;
    std::unique_ptr<PreferenceWriter> writer_;
};

}  // namespace lr
