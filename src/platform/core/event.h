#pragma once
// Events with typed arguments and handlers that may come and go during a raise.

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"

namespace lr {

/// A list of handlers called in subscription order by Raise(). Handlers are identified for
/// unsubscription by (object, member function) or by free function. Subscribing during a raise
/// takes effect from the next raise; unsubscribing during a raise takes effect at once.
/// A subscriber object that is destroyed without unsubscribing is skipped (it is held weakly
/// when it is a Trackable).
template <class... Args>
class Event {
  public:
    using FreeFunction = void (*)(Args...);

    /// Subscribes `method` of `target`. Subscribing the same pair twice calls it twice.
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        auto e = std::make_unique<Entry>();
        e->key = target;
        e->method = MethodKey(method);
        e->call = [target, method](Args... a) { (target->*method)(a...); };
        if constexpr (std::is_base_of_v<Trackable, T>) e->alive = target->LifeToken();
        e->tracked = std::is_base_of_v<Trackable, T>;
        entries_.push_back(std::move(e));
    }
    /// Removes one subscription of `method` of `target`; nothing happens if there is none.
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(target, MethodKey(method));
    }
    void Subscribe(FreeFunction f) {
        auto e = std::make_unique<Entry>();
        e->key = reinterpret_cast<const void*>(f);
        e->call = f;
        entries_.push_back(std::move(e));
    }
    void Unsubscribe(FreeFunction f) { Remove(reinterpret_cast<const void*>(f), {}); }

    /// Calls every handler with `args`. Harmless with no handler.
    void Raise(Args... args) {
        ++raising_;
        size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            // Entries are heap-held and only erased after the outermost raise, so a handler
            // that unsubscribes or subscribes never moves or destroys a running call.
            Entry& e = *entries_[i];
            if (e.removed || (e.tracked && e.alive.expired())) continue;
            e.call(args...);
        }
        if (--raising_ == 0) Compact();
    }

    /// Number of live subscriptions.
    size_t HandlerCount() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (!e->removed && !(e->tracked && e->alive.expired())) ++n;
        return n;
    }
    /// Removes every handler.
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        if (raising_ == 0) entries_.clear();
    }

  private:
    struct Entry {
        const void* key = nullptr;
        std::vector<unsigned char> method;
        std::function<void(Args...)> call;
        std::weak_ptr<const char> alive;
        bool tracked = false;
        bool removed = false;
    };
    template <class M>
    static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> bytes(sizeof(M));
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    void Remove(const void* key, const std::vector<unsigned char>& method) {
        for (auto& e : entries_)
            if (!e->removed && e->key == key && e->method == method) {
                e->removed = true;
                break;
            }
        if (raising_ == 0) Compact();
    }
    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
            return e->removed || (e->tracked && e->alive.expired());
        });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int raising_ = 0;
};

}  // namespace lr
