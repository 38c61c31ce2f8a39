#pragma once
// Writes pictures to PNG files off the frame loop: a full-screen capture takes tens of
// milliseconds to encode, far more than a frame has.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "platform/image/image.h"
#include "platform/image/png.h"

namespace lr {

/// Encodes images as PNG and writes them to files on a worker thread of its own (started by the
/// first Write). Where files may not be written from another thread (the browser build, see
/// BackgroundWritesSupported) each Write does the work at once on the caller's thread.
/// Writes are done in the order they were queued. Create, use and destroy it on one thread.
class PngFileWriter {
  public:
    PngFileWriter() = default;
    /// A copy (of a cloned component holding one) is a new writer with nothing queued.
    PngFileWriter(const PngFileWriter&) : PngFileWriter() {}
    PngFileWriter& operator=(const PngFileWriter&) = delete;
    /// Finishes every queued write before it returns: nothing queued is lost.
    ~PngFileWriter();

    /// Queues `image` to replace the file at `path` (atomically, see WriteWholeFile) as a PNG
    /// of `channels`, and returns at once. An invalid image or a failed write logs one line and
    /// leaves the file as it was.
    void Write(Image image, std::filesystem::path path, PngChannels channels);
    /// Queues the removal of the file at `path` behind the writes queued before, and returns at
    /// once (freeing a file's blocks can wait for the disk). A failure other than a missing
    /// file logs one line.
    void Remove(std::filesystem::path path);
    /// Blocks until every write and removal queued before the call is done (or failed).
    void Finish();
    /// True while a queued write is not done yet.
    bool Busy();
    /// Hands out the picture of the last finished write when `fileBytes` are exactly the bytes
    /// it wrote to `path`, so that a reader of that file can skip decoding it (the picture is
    /// the file's content decoded, alpha 255 where the file has none). Call Finish first to
    /// see the latest write. The picture is given once; none when it was taken, was replaced by
    /// a later write, or the bytes differ.
    std::optional<Image> TakeWritten(const std::filesystem::path& path,
                                     std::span<const uint8_t> fileBytes);

  private:
    struct Job {
        Image image;
        std::filesystem::path path;
        PngChannels channels;
        bool remove = false;  ///< removes the file at `path` instead
    };
    void Queue(Job job);
    /// What the last finished write left on disk.
    struct Written {
        std::filesystem::path path;
        uint64_t hash = 0;
        size_t size = 0;
        Image image;
    };
    void Run(Job job);
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool working_ = false;
    bool stopping_ = false;
    std::optional<Written> written_;
    std::thread thread_;
};

}  // namespace lr
