#pragma once
// Pure work (painting a picture, rendering a sound) done away from the frame thread, its
// result handed back to the frame thread.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace lr {

namespace detail {

/// One piece of work for the engine's background worker.
struct BackgroundJob {
    enum class State { Queued, Running, Done };
    State state = State::Queued;
    std::function<void()> run;  ///< does the work and keeps its result; cleared once run
};

/// Hands `job` to the worker (a single thread shared by every task, first in, first out).
void EnqueueBackgroundJob(std::shared_ptr<BackgroundJob> job);
/// Returns once `job` has run: runs it on this thread when the worker has not started it yet,
/// else waits for the worker to finish it.
void FinishBackgroundJob(BackgroundJob& job);
/// True once `job` has run (or was dropped).
bool BackgroundJobDone(const BackgroundJob& job);
/// Drops `job` if it has not started; waits for it if it is running.
void DropBackgroundJob(BackgroundJob& job);

}  // namespace detail

/// Runs `work` once on the engine's background worker, where the platform has threads (the
/// browser build has none: there the work runs inside the first TryTake() or Take()). The work
/// must touch nothing that the frame thread uses: it gets its inputs by value and returns its
/// result. Methods are called from the frame thread only. Destroying a task drops work that has
/// not started and waits for work that is running.
template <class T>
class BackgroundTask {
  public:
    /// A task with no work: not Started(), TryTake() and Take() give none.
    BackgroundTask() = default;
    explicit BackgroundTask(std::function<T()> work) { Start(std::move(work)); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask() { Drop(); }

    /// Starts `work`, dropping any earlier work and its result.
    void Start(std::function<T()> work) {
        Drop();
        auto job = std::make_shared<Job>();
        job->run = [raw = job.get(), work = std::move(work)] { raw->result.emplace(work()); };
        job_ = job;
        detail::EnqueueBackgroundJob(std::move(job));
    }

    /// True from Start() until the result is taken.
    bool Started() const { return job_ != nullptr; }

    /// The result if the work has finished (handed out once), else none; never waits for the
    /// worker.
    std::optional<T> TryTake() {
        if (!job_) return std::nullopt;
#ifndef __EMSCRIPTEN__
        if (!detail::BackgroundJobDone(*job_)) return std::nullopt;
#endif
        return Take();
    }

    /// The result, doing or waiting for the work; none when nothing was started.
    std::optional<T> Take() {
        if (!job_) return std::nullopt;
        detail::FinishBackgroundJob(*job_);
        std::shared_ptr<Job> job = std::move(job_);
        if (!job->result) return std::nullopt;
        return std::optional<T>(std::move(*job->result));
    }

  private:
    struct Job : detail::BackgroundJob {
        std::optional<T> result;
    };

    void Drop() {
        if (job_) detail::DropBackgroundJob(*job_);
        job_.reset();
    }

    std::shared_ptr<Job> job_;
};

}  // namespace lr
