#pragma once
// What a button calls when it is clicked.

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lr {

/// An ordered list of calls run by a click. Each call is either a method of a component reached
/// through a weak handle (skipped once that component is destroyed, so a button never calls into
/// a dead screen) or a plain function. Any component type can be a target: the screens bind their
/// own behaviours' handlers, tests bind lambdas. Copies share nothing.
class ButtonHandler {
  public:
    ButtonHandler() = default;
    ButtonHandler(std::nullptr_t) {}
    /// A plain function (an empty one adds no call).
    template <class F>
    requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, ButtonHandler>)
        ButtonHandler(F function) {
        if constexpr (std::is_constructible_v<bool, const F&>) {
            if (!function) return;
        }
        calls_.push_back({{}, false, [f = std::move(function)](Component*) mutable { f(); }});
    }
    /// `method` of `target`, with the given arguments (stored by value).
    template <class T, class... Params, class... Args>
    requires std::is_base_of_v<Component, T> ButtonHandler(T& target, void (T::*method)(Params...),
                                                           Args&&... args) {
        calls_.push_back({Handle<Component>(&target), true,
                          [method, ... a = std::decay_t<Params>(std::forward<Args>(args))](
                              Component* c) { (static_cast<T*>(c)->*method)(a...); }});
    }

    /// Appends `next`'s calls after this handler's; returns this handler.
    ButtonHandler& Then(ButtonHandler next);
    /// Runs the calls in order; a call whose target is gone is skipped.
    void operator()() const;
    /// True when there is at least one call.
    explicit operator bool() const { return !calls_.empty(); }

    /// Component targets of the calls, in order (none for plain functions). Used to point a
    /// cloned button at the clones of its targets.
    size_t TargetCount() const { return calls_.size(); }
    Component* Target(size_t i) const { return calls_[i].target.Get(); }
    void SetTarget(size_t i, Component& target);

  private:
    struct Call {
        Handle<Component> target;
        bool bound = false;
        std::function<void(Component*)> invoke;
    };
    std::vector<Call> calls_;
};

}  // namespace lr
