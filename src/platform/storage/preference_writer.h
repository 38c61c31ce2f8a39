#pragma once
// The preference store's writer: keeps its own copy of the values and writes the file from it,
// on a thread of its own, so that the frame loop never serialises or waits on the disk. Where
// there are no threads (the browser build, see durable_storage.h) it writes each change at once
// on the caller's thread, into memory that the page then copies to its storage.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/preference_codec.h"

namespace lr {

/// Mirrors the changes it is given into the preference file. Each change is queued in O(1) of
/// the file's size; the writer thread applies the queue to its own copy of the values,
/// serialises that snapshot and replaces the file atomically, half a second after the first
/// pending change (at once after WriteNow). Before each replace the file's previous content,
/// known good, is written beside it as the last good copy (`backup`). A failed write (full or
/// read-only disk) keeps the changes pending and is retried with a growing pause.
class PreferenceWriter {
  public:
    /// `values` is what `file` holds now, and `goodText` its text when that is a clean copy worth
    /// keeping as the last good one (empty otherwise).
    PreferenceWriter(std::filesystem::path file, std::filesystem::path backup,
                     PreferenceValues values, std::string goodText);
    /// Stops the thread and writes what is pending on the calling thread.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    /// Queue a change: `key` set to `value`, `key` removed, every key removed. Any thread.
    void Set(std::string_view key, const PreferenceValue& value);
    void Erase(std::string_view key);
    void EraseAll();
    /// Asks for the pending changes to be written now rather than after the usual delay, and
    /// returns at once. False when the last write failed (the writer keeps retrying).
    bool WriteNow();
    /// Writes the pending changes on the calling thread and waits for the file: true when it
    /// holds every change queued before the call. On failure `failure` (if given) says why and
    /// nothing is logged; without it the failure is logged.
    bool Flush(std::string* failure = nullptr);

  private:
    struct Change {
        std::string key;
        std::optional<PreferenceValue> value;  // none: the key is removed
        bool eraseAll = false;
    };
    using SteadyClock = std::chrono::steady_clock;

    void Queue(Change change);
    bool WritePending(std::string* failure);
    void Loop();

    const std::filesystem::path file_;
    const std::filesystem::path backup_;

    // Shared with the callers, always held briefly.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Change> queue_;
    uint64_t queuedCount_ = 0;   // bumped by every change
    uint64_t writtenCount_ = 0;  // the change count the file on disk reflects
    SteadyClock::time_point firstPendingChange_;
    SteadyClock::time_point retryNotBefore_;
    SteadyClock::duration retryDelay_{};
    bool urgent_ = false;
    bool lastWriteFailed_ = false;
    bool stopping_ = false;

    // The writing side: one writer of the files at a time, however many threads flush.
    std::mutex writeMutex_;
    PreferenceValues mirror_;
    std::string goodText_;              // what the file holds, when it is a clean copy
    bool backupCurrent_ = false;        // the last good copy already holds goodText_
    bool backupFailureLogged_ = false;  // the last good copy could not be kept, and it was said
    bool failureReported_ = false;      // the last Flush failed and its caller was told why

    std::thread thread_;
};

}  // namespace lr
