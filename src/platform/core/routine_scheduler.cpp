/*
 * Allocates coroutine frames from a pool and drives started routines through one vector of
 * entries. Start adopts a frame and runs it to its first wait, where SuspendFor writes the wake
 * condition into the promise; each frame phase then gives ResumeWhere a test for the promises that
 * are due. Kill destroys a frame but leaves its entry in place with a null handle, so indexes held
 * further up the stack stay valid. Compact drops such entries once no routine is being resumed.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <new>

#include "platform/core/behaviour.h"
#include "platform/core/frame_time.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// Size-classed free lists for coroutine frames (frame-loop thread only). Blocks are never
// returned to the heap, so a warm pool serves every later routine without allocating.
class FramePool {
  public:
    void* Take(size_t size) {
        size_t cls = ClassOf(size);
        // Classes count 64-byte granules, rounded up: 100 bytes give class 2, a 128-byte block.
        // Sizes above 1984 bytes give class 32 or more and bypass the pool, here and in Give.
        if (cls >= kClasses) return ::operator new(size);
        if (Node* n = free_[cls]) {
            free_[cls] = n->next;
            return n;
        }
        return ::operator new(BlockSize(cls));
    }
    void Give(void* p, size_t size) {
        size_t cls = ClassOf(size);
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        // A free block holds the list link in its own first bytes. `size` must match the one given
        // to Take, or the block lands in the wrong list.
        auto* n = static_cast<Node*>(p);
        n->next = free_[cls];
        free_[cls] = n;
    }

  private:
    struct Node {
        Node* next;
    };
    static constexpr size_t kGranule = 64;
    static constexpr size_t kClasses = 32;  // frames up to 2 KiB
    static size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule; }
    static size_t BlockSize(size_t cls) { return std::max<size_t>(cls, 1) * kGranule; }
    Node* free_[kClasses] = {};
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    return Pool().Take(size);
}
void Routine::promise_type::operator delete(void* p, size_t size) {
    Pool().Give(p, size);
}

void Routine::promise_type::unhandled_exception() {
    // Rethrows to sort the exception by type. Returning normally takes the coroutine to its final
    // suspend, so Resume sees done() and kills it.
    try {
        throw;
    } catch (const std::exception& e) {
        Logf("routine stopped by an exception: %s", e.what());
    } catch (...) {
        Log("routine stopped by an unknown exception");
    }
}

void detail::SuspendFor(Routine::promise_type& p, WaitKind kind, double seconds) {
    p.wait = kind;
    const FrameTime& t = p.scheduler->Time();
    // Waiting 0.5 game seconds at frame 10, time 2.0, gives wakeFrame 11 and wakeTime 2.5; the
    // frame bound makes even a zero-second wait last until the next frame.
    p.wakeFrame = t.frameCount + 1;
    if (kind == WaitKind::GameSeconds) p.wakeTime = t.time + seconds;
    if (kind == WaitKind::RealSeconds) p.wakeTime = t.realTime + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    // Kill is bypassed so that no owner's routineCount_ is touched; the owners may be gone by now.
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Must precede the first resume, because SuspendFor reaches the clock through it.
    h.promise().scheduler = this;
    uint64_t id = nextId_++;
    entries_.push_back({h, &owner, id, false, false});
    ++owner.routineCount_;
    Resume(entries_.size() - 1);
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(size_t index) {
    // While depth_ is above zero Compact is held off, so `index` survives nested starts and
    // passes.
    ++depth_;
    entries_[index].running = true;
    Routine::Handle h = entries_[index].handle;
    h.resume();
    // Resuming may have started routines and grown the vector: index again.
    Entry& e = entries_[index];
    e.running = false;
    if (h.done() || e.stopRequested) Kill(index);
    --depth_;
}

void RoutineScheduler::Kill(size_t index) {
    Entry& e = entries_[index];
    if (!e.handle) return;
    // A coroutine cannot be destroyed while it executes; Resume finishes the job when it next
    // suspends.
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    --e.owner->routineCount_;
    needsCompact_ = true;
    // Comes last because destructors of the routine's locals may call back into the scheduler and
    // grow entries_, leaving `e` dangling.
    h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == handle.id) {
            Kill(i);
            return;
        }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == &owner && entries_[i].handle) Kill(i);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (const auto& e : entries_)
        if (e.id == handle.id) return e.handle && !e.stopRequested;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.handle && !e.stopRequested) ++n;
    return n;
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
    // Routines started during this pass wait for the next one.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // A nested pass can meet the routine that is calling it, and resuming a coroutine that is
        // not suspended is undefined behaviour.
        if (!e.handle || e.running || e.stopRequested) continue;
        if (ready(e.handle.promise())) Resume(i);
    }
    if (depth_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
    const FrameTime& t = time_;
    // A small tolerance keeps sums of frame times from missing a wait by one frame.
    constexpr double kEpsilon = 1e-6;
    ResumeWhere([&](const Routine::promise_type& p) {
        if (t.frameCount < p.wakeFrame) return false;
        switch (p.wait) {
            case WaitKind::Frame:
                return true;
            case WaitKind::GameSeconds:
                return t.time + kEpsilon >= p.wakeTime;
            case WaitKind::RealSeconds:
                return t.realTime + kEpsilon >= p.wakeTime;
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const Routine::promise_type& p) { return p.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumePhysicsStep() {
    ResumeWhere([](const Routine::promise_type& p) { return p.wait == WaitKind::PhysicsStep; });
}

void RoutineScheduler::Compact() {
    // remove_if keeps the survivors in order, which is the start order they are resumed in.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
        entries_.end());
    needsCompact_ = false;
}

}  // namespace lr
