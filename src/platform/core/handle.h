#pragma once
// Weak handles: references that read as none once their target is destroyed.

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace lr {

/// Base of everything a weak handle can point at (scene objects, components).
/// Copying a trackable gives the copy a new identity: handles never follow a clone.
class Trackable {
  public:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    /// The token weak handles watch. Empty once ExpireHandles() has run.
    const std::shared_ptr<const char>& LifeToken() const {
        if (!token_ && !expired_) token_ = std::make_shared<const char>('\0');
        return token_;
    }
    /// Turns every handle to this object into none, at once. Called when it is destroyed.
    void ExpireHandles() {
        expired_ = true;
        token_.reset();
    }
    /// True until ExpireHandles() has run.
    bool IsAlive() const { return !expired_; }

  private:
    mutable std::shared_ptr<const char> token_;
    bool expired_ = false;
};

namespace detail {

/// What a scene clone records while it copies a subtree: each original object and component with
/// its copy, and every handle made or assigned meanwhile on this thread (the handles inside the
/// copied components, whatever container or struct holds them). Applying it points each of those
/// handles that targets an original at that original's copy; handles to anything outside the
/// subtree stay as they are. Used by Scene; one is active per thread at a time.
class CloneLog {
  public:
    using Repoint = void (*)(void* handle, const CloneLog& log);
    struct Copy {
        std::ptrdiff_t offset = 0;  ///< byte distance from the original to its copy
        std::weak_ptr<const char> token;
    };

    /// The log of the clone running on this thread, or nullptr.
    static CloneLog*& Active() {
        static thread_local CloneLog* active = nullptr;
        return active;
    }

    /// Records that `copy` (of the same type) is the clone of `original`.
    void Map(const Trackable& original, const Trackable& copy) {
        copies_[original.LifeToken().get()] = {
            reinterpret_cast<const char*>(&copy) - reinterpret_cast<const char*>(&original),
            copy.LifeToken()};
    }
    /// The copy of the trackable whose life token is `token`; nullptr when it was not cloned.
    const Copy* CopyOf(const char* token) const {
        auto it = copies_.find(token);
        return it == copies_.end() ? nullptr : &it->second;
    }
    void Note(void* handle, Repoint repoint) { handles_[handle] = repoint; }
    void Forget(void* handle) { handles_.erase(handle); }
    /// Re-points every noted handle. Call once the copy is complete, with the log inactive.
    void Apply() const {
        for (const auto& [handle, repoint] : handles_) repoint(handle, *this);
    }

  private:
    std::unordered_map<const char*, Copy> copies_;
    std::unordered_map<void*, Repoint> handles_;
};

}  // namespace detail

/// A non-owning reference to a `T` (a Trackable) that reads as none after the target is
/// destroyed. Cheap to copy; creating one never allocates once the target has a token. A handle
/// inside a component that a scene clones points at the clone's own object or component when
/// its target is part of the cloned subtree.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    Handle(T& target) { Reset(&target); }
    Handle(const Handle& other) : ptr_(other.ptr_), token_(other.token_) { NoteForClone(); }
    Handle(Handle&& other) noexcept : ptr_(other.ptr_), token_(std::move(other.token_)) {
        other.ptr_ = nullptr;
        NoteForClone();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : ptr_(other.ptr_), token_(other.token_) {
        NoteForClone();
    }
    Handle& operator=(const Handle& other) {
        ptr_ = other.ptr_;
        token_ = other.token_;
        NoteForClone();
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        if (this == &other) return *this;
        ptr_ = other.ptr_;
        token_ = std::move(other.token_);
        other.ptr_ = nullptr;
        NoteForClone();
        return *this;
    }
    ~Handle() {
        if (detail::CloneLog* log = detail::CloneLog::Active()) log->Forget(this);
    }

    /// The target, or nullptr when empty or destroyed.
    T* Get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset(T* target = nullptr) {
        // Through Trackable: a component may have an IsAlive() of its own with another meaning.
        if (target && static_cast<const Trackable*>(target)->IsAlive()) {
            ptr_ = target;
            token_ = target->LifeToken();
        } else {
            ptr_ = nullptr;
            token_.reset();
        }
        NoteForClone();
    }

  private:
    template <class U>
    friend class Handle;

    void NoteForClone() {
        if (detail::CloneLog* log = detail::CloneLog::Active()) log->Note(this, &Repoint);
    }
    // The copy has the same type and layout as the original, so the T inside it lies at the
    // same distance from the original's T as the copy from the original.
    static void Repoint(void* handle, const detail::CloneLog& log) {
        auto& self = *static_cast<Handle*>(handle);
        std::shared_ptr<const char> token = self.token_.lock();
        if (!token) return;
        const detail::CloneLog::Copy* copy = log.CopyOf(token.get());
        if (!copy) return;
        self.ptr_ = reinterpret_cast<T*>(
            const_cast<char*>(reinterpret_cast<const char*>(self.ptr_) + copy->offset));
        self.token_ = copy->token;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace lr
