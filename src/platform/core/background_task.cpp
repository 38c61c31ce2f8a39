#include "platform/core/background_task.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace lr::detail {
namespace {

using State = BackgroundJob::State;

// One thread for all background work: the frame thread and the rasteriser already keep the
// other cores busy, and a job the frame needs now is run by the frame thread itself.
class Worker {
  public:
    void Enqueue(std::shared_ptr<BackgroundJob> job) {
#ifdef __EMSCRIPTEN__
        // No threads: the job stays with its task until the task takes its result.
        (void)job;
#else
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        wake_.notify_one();
#endif
    }

    void Finish(BackgroundJob& job) {
        std::unique_lock lock(mutex_);
        if (job.state == State::Queued) {
            job.state = State::Running;
            lock.unlock();
            Run(job);
            return;
        }
        done_.wait(lock, [&] { return job.state == State::Done; });
    }

    bool Done(const BackgroundJob& job) {
        std::lock_guard lock(mutex_);
        return job.state == State::Done;
    }

    void Drop(BackgroundJob& job) {
        std::unique_lock lock(mutex_);
        if (job.state == State::Queued) {
            // The queue keeps its entry; the worker skips a job that is no longer queued.
            job.state = State::Done;
            job.run = nullptr;
            return;
        }
        done_.wait(lock, [&] { return job.state == State::Done; });
    }

  private:
    void Loop() {
        for (;;) {
            std::shared_ptr<BackgroundJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !queue_.empty(); });
                job = std::move(queue_.front());
                queue_.pop_front();
                if (job->state != State::Queued) continue;
                job->state = State::Running;
            }
            Run(*job);
        }
    }

    void Run(BackgroundJob& job) {
        if (job.run) job.run();
        std::lock_guard lock(mutex_);
        job.run = nullptr;
        job.state = State::Done;
        done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<BackgroundJob>> queue_;
    std::thread thread_;
};

// Never destroyed: tasks may outlive static destruction order, and the thread only ever
// waits for work, so the process can end with it.
Worker& TheWorker() {
    static Worker* worker = new Worker();
    return *worker;
}

}  // namespace

void EnqueueBackgroundJob(std::shared_ptr<BackgroundJob> job) {
    TheWorker().Enqueue(std::move(job));
}

void FinishBackgroundJob(BackgroundJob& job) {
    TheWorker().Finish(job);
}

bool BackgroundJobDone(const BackgroundJob& job) {
    return TheWorker().Done(job);
}

void DropBackgroundJob(BackgroundJob& job) {
    TheWorker().Drop(job);
}

}  // namespace lr::detail
