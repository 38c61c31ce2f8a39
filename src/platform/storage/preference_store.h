#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace lr {

/// Persistent typed key-value store (integers, floats, UTF-8 strings) kept in memory and mirrored
/// to one JSON file. Every change reaches the disk by itself within about a second (a background
/// writer, debounced by half a second), every write is atomic, and pending changes are written
/// when the store is destroyed. Meant for the frame-loop thread; internally locked against its
/// own writer thread.
class PreferenceStore {
  public:
    /// Loads `file` (a missing file is an empty store). A file that cannot be read or parsed is
    /// renamed aside to "<name>.corrupt-<YYYYMMDD-HHMMSS>" in the same directory with one log
    /// line, and the store starts empty, so every Get returns its default.
    explicit PreferenceStore(std::filesystem::path file);
    /// Stops the writer and writes any pending change synchronously.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// The integer under `key`; `def` when absent or when the key holds another type.
    int GetInt(std::string_view key, int def = 0) const;
    /// The float under `key`; `def` when absent or of another type.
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

    /// Writes pending changes now, on the calling thread. True when the file holds every change
    /// (also when nothing was pending); false, with one log line, when the write failed, in which
    /// case the background writer keeps retrying.
    bool Save();
    /// Writes pending changes now, on the calling thread, without logging a failure: true when
    /// the file holds every change; otherwise `failure` says why. For the last save at exit.
    bool Flush(std::string& failure);

    /// The file this store mirrors.
    const std::filesystem::path& File() const { return file_; }

    /// The published store, created on first use from DataDirectory()/"preferences.json" and
    /// written at exit; the override instead while one is set.
    static PreferenceStore& Instance();
    /// Publishes `store` (borrowed; it must outlive its publication) in place of the default
    /// one; nullptr restores the default. For tests, before anything reads Instance().
    static void Override(PreferenceStore* store);

  private:
    using Value = std::variant<int, float, std::string>;
    using SteadyClock = std::chrono::steady_clock;

    void Load();
    void SetAside(const std::string& problem);
    void Store(std::string_view key, Value value);
    void MarkChangedLocked();
    bool WritePending(std::string* failure);
    std::string SerializeLocked() const;
    void WriterLoop();

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Value, std::less<>> values_;
    uint64_t changeCount_ = 0;   // bumped by every change
    uint64_t writtenCount_ = 0;  // the change count the file on disk reflects
    SteadyClock::time_point firstPendingChange_;
    SteadyClock::time_point retryNotBefore_;
    SteadyClock::duration retryDelay_{};
    bool stopping_ = false;
    std::mutex writeMutex_;  // keeps Save and the writer from renaming snapshots out of order
    std::thread writer_;
};

}  // namespace lr
