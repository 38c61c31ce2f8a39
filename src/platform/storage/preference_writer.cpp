#include "platform/storage/preference_writer.h"

#include "platform/storage/durable_storage.h"
#include "platform/storage/file_io.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// Half a second collects a burst of changes into one write and still leaves the disk current
// well within a second of any change.
constexpr std::chrono::milliseconds kWriteDelay{500};
constexpr std::chrono::seconds kMaxRetryDelay{60};

}  // namespace

PreferenceWriter::PreferenceWriter(std::filesystem::path file, std::filesystem::path backup,
                                   PreferenceValues values, std::string goodText)
    : file_(std::move(file)),
      backup_(std::move(backup)),
      mirror_(std::move(values)),
      goodText_(std::move(goodText)) {
    // Without threads (the browser build) every change is written on the caller's thread.
    if (BackgroundWritesSupported()) thread_ = std::thread([this] { Loop(); });
}

PreferenceWriter::~PreferenceWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // A failure the owner already reported (the last save at exit) is not logged twice.
    std::string reported;
    WritePending(failureReported_ ? &reported : nullptr);
}

void PreferenceWriter::Set(std::string_view key, const PreferenceValue& value) {
    Queue({std::string(key), value, false});
}

void PreferenceWriter::Erase(std::string_view key) {
    Queue({std::string(key), std::nullopt, false});
}

void PreferenceWriter::EraseAll() {
    Queue({{}, std::nullopt, true});
}

void PreferenceWriter::Queue(Change change) {
    {
        std::lock_guard lock(mutex_);
        if (queuedCount_ == writtenCount_) firstPendingChange_ = SteadyClock::now();
        ++queuedCount_;
        queue_.push_back(std::move(change));
    }
    if (thread_.joinable())
        wake_.notify_all();
    else
        WritePending(nullptr);
}

bool PreferenceWriter::WriteNow() {
    if (!thread_.joinable()) return WritePending(nullptr);
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        urgent_ = true;
        failed = lastWriteFailed_;
    }
    wake_.notify_all();
    return !failed;
}

bool PreferenceWriter::Flush(std::string* failure) {
    bool written = WritePending(failure);
    std::lock_guard writeLock(writeMutex_);
    failureReported_ = !written && failure != nullptr;
    return written;
}

bool PreferenceWriter::WritePending(std::string* failure) {
    std::lock_guard writeLock(writeMutex_);
    std::vector<Change> changes;
    uint64_t target = 0;
    {
        std::lock_guard lock(mutex_);
        if (queuedCount_ == writtenCount_) return true;
        changes.swap(queue_);
        target = queuedCount_;
        urgent_ = false;
    }
    // Everything below works on the writer's own copy, with the callers' lock released.
    for (Change& change : changes) {
        if (change.eraseAll)
            mirror_.clear();
        else if (!change.value)
            mirror_.erase(change.key);
        else
            mirror_.insert_or_assign(std::move(change.key), std::move(*change.value));
    }
    std::string text = WritePreferenceText(mirror_);
    std::string why;
    bool written = true;
    if (text != goodText_) {
        // The last good copy first: whatever happens to the replace, one complete file stays.
        if (!goodText_.empty() && !backupCurrent_) {
            std::string backupWhy;
            backupCurrent_ = WriteWholeFile(backup_, goodText_, backupWhy);
            // Said once until a copy is kept again: a full or read-only disk fails every retry.
            if (!backupCurrent_ && !backupFailureLogged_)
                Logf("cannot keep the last good copy %s: %s", backup_.c_str(), backupWhy.c_str());
            backupFailureLogged_ = !backupCurrent_;
        }
        written = WriteWholeFile(file_, text, why);
        if (written) {
            goodText_ = std::move(text);
            backupCurrent_ = false;
            PersistWrites();
        }
    }
    std::lock_guard lock(mutex_);
    if (written) {
        writtenCount_ = target;
        retryDelay_ = {};
        lastWriteFailed_ = false;
    } else {
        // A full or read-only disk: keep the changes pending (they are in the copy already) and
        // retry with a growing pause so the log is not flooded.
        retryDelay_ = std::min<SteadyClock::duration>(
            std::max<SteadyClock::duration>(retryDelay_ * 2, std::chrono::seconds(1)),
            kMaxRetryDelay);
        retryNotBefore_ = SteadyClock::now() + retryDelay_;
        lastWriteFailed_ = true;
        if (failure != nullptr)
            *failure = why;
        else
            Logf("cannot write %s: %s", file_.c_str(), why.c_str());
    }
    return written;
}

void PreferenceWriter::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queuedCount_ == writtenCount_) {
            wake_.wait(lock, [this] { return stopping_ || queuedCount_ != writtenCount_; });
            continue;
        }
        // An urgent write only waits out the pause after a failed one.
        const bool urgent = urgent_;
        SteadyClock::time_point due =
            urgent ? retryNotBefore_ : std::max(firstPendingChange_ + kWriteDelay, retryNotBefore_);
        bool woken = wake_.wait_until(lock, due, [this, urgent] {
            return stopping_ || urgent_ != urgent || queuedCount_ == writtenCount_;
        });
        if (woken) continue;  // stopped, hurried or flushed by someone else: look again
        lock.unlock();
        WritePending(nullptr);
        lock.lock();
    }
}

}  // namespace lr
