/*
 * Saves and removes picture files one job at a time, on a worker thread where the platform allows
 * it and otherwise on the caller's. The worker takes jobs from the front of a queue and does the
 * encoding and disk work without holding the lock. The picture of the last successful write is
 * kept for a reader of the same file. One mutex guards the queue, the flags and that picture.
 */
#include "platform/image/png_file_writer.h"

#include <string_view>
#include <utility>

#include "platform/storage/durable_storage.h"
#include "platform/storage/file_io.h"
#include "platform/system/log.h"

namespace lr {
namespace {

uint64_t Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

PngFileWriter::~PngFileWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PngFileWriter::Write(Image image, std::filesystem::path path, PngChannels channels) {
    Queue(Job{std::move(image), std::move(path), channels});
}

void PngFileWriter::Remove(std::filesystem::path path) {
    Queue(Job{Image{}, std::move(path), PngChannels::Rgb, true});
}

void PngFileWriter::Queue(Job job) {
    // Run locks `mutex_` itself, so it is called here before the lock is taken.
    if (!BackgroundWritesSupported()) {
        Run(std::move(job));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    wake_.notify_all();
}

void PngFileWriter::Finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the worker pops a job before running it.
    idle_.wait(lock, [this] { return queue_.empty() && !working_; });
}

bool PngFileWriter::Busy() {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || working_;
}

std::optional<Image> PngFileWriter::TakeWritten(const std::filesystem::path& path,
                                                std::span<const uint8_t> fileBytes) {
    std::lock_guard lock(mutex_);
    // The hash comes last, so the bytes are only read through when path and size already match.
    if (!written_ || written_->path != path || written_->size != fileBytes.size() ||
        written_->hash != Fnv1a(fileBytes))
        return std::nullopt;
    std::optional<Image> image = std::move(written_->image);
    written_.reset();
    return image;
}

void PngFileWriter::Run(Job job) {
    if (job.remove) {
        // With an error code, remove does not throw, and a file that is already missing is no
        // error.
        std::error_code error;
        std::filesystem::remove(job.path, error);
        if (error) Logf("%s not removed: %s", job.path.string().c_str(), error.message().c_str());
        std::lock_guard lock(mutex_);
        if (written_ && written_->path == job.path) written_.reset();
        return;
    }
    // Logs its own failure; leaves the picture as the file has it (opaque for RGB).
    std::vector<uint8_t> png = EncodePngInPlace(job.image, job.channels);
    bool ok = !png.empty() &&
              WriteWholeFile(job.path, std::string_view(reinterpret_cast<const char*>(png.data()),
                                                        png.size()));
    // Whatever the outcome, the picture kept before is dropped, even one for another path, so at
    // most one is held.
    std::lock_guard lock(mutex_);
    // A failed write leaves the file as it was, which may no longer be this picture.
    if (ok)
        written_ = Written{std::move(job.path), Fnv1a(png), png.size(), std::move(job.image)};
    else
        written_.reset();
}

void PngFileWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, with nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so Finish and Busy never see the job in neither
        // place.
        working_ = true;
        lock.unlock();
        Run(std::move(job));
        lock.lock();
        working_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace lr
