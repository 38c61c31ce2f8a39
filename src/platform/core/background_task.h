#pragma once
// One piece of pure work (painting a picture, rendering a sound) done away from the frame
// thread, its result handed back to the frame thread.

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace lr {

/// Runs `work` once, on a thread of its own where the platform has threads (the browser build
/// has none: there the work runs inside the first TryTake() or Take()). The work must touch
/// nothing that the frame thread uses: it gets its inputs by value and returns its result.
/// Methods are called from the frame thread only. Destroying a task waits for its work.
template <class T>
class BackgroundTask {
  public:
    /// A task with no work: not Started(), TryTake() and Take() give none.
    BackgroundTask() = default;
    explicit BackgroundTask(std::function<T()> work) { Start(std::move(work)); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask() { Join(); }

    /// Starts `work`, after waiting for (and dropping the result of) any earlier work.
    void Start(std::function<T()> work) {
        Join();
        result_.reset();
        done_.store(false, std::memory_order_relaxed);
        started_ = true;
#ifdef __EMSCRIPTEN__
        work_ = std::move(work);
#else
        thread_ = std::thread([this, work = std::move(work)] {
            result_.emplace(work());
            done_.store(true, std::memory_order_release);
        });
#endif
    }

    /// True from Start() until the result is taken.
    bool Started() const {
        return started_;
    }

    /// The result if the work has finished (handed out once), else none; never waits for a
    /// thread.
    std::optional<T> TryTake() {
        if (!started_) return std::nullopt;
#ifdef __EMSCRIPTEN__
        return Take();
#else
        if (!done_.load(std::memory_order_acquire)) return std::nullopt;
        return Take();
#endif
    }

    /// The result, waiting for the work to finish; none when nothing was started.
    std::optional<T> Take() {
        if (!started_) return std::nullopt;
#ifdef __EMSCRIPTEN__
        result_.emplace(work_());
        work_ = nullptr;
#else
        Join();
#endif
        started_ = false;
        std::optional<T> out = std::move(result_);
        result_.reset();
        return out;
    }

  private:
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    std::thread thread_;
    std::function<T()> work_;
    std::optional<T> result_;
    std::atomic<bool> done_{false};
    bool started_ = false;
};

}  // namespace lr
