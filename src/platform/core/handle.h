#pragma once
// Weak handles: references that read as none once their target is destroyed.

#include <memory>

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

/// A non-owning reference to a `T` (a Trackable) that reads as none after the target is
/// destroyed. Cheap to copy; creating one never allocates once the target has a token.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    Handle(T& target) { Reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : ptr_(other.ptr_), token_(other.token_) {}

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
    }

  private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace lr
