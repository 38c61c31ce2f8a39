// Events: typed arguments, subscription by handler, changes during a raise.

#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <vector>

namespace lr {
namespace {

struct Listener {
    Event<int>* event = nullptr;
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    // Removes itself while the event is still calling its handlers. The event pointer must be set
    // before this handler runs.
    void OnceThenLeave(int v) {
        got.push_back(v);
        event->Unsubscribe(this, &Listener::OnceThenLeave);
    }
};

TEST(Event, RaiseWithoutSubscribersIsHarmless) {
    Event<int> e;
    e.Raise(3);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(Event, SubscribeAndUnsubscribeByHandler) {
    Event<int> e;
    Listener a, b;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Raise(1);
    e.Unsubscribe(&a, &Listener::On);
    e.Unsubscribe(&a, &Listener::On);  // already gone: nothing happens
    e.Raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
}

TEST(Event, HandlersMayUnsubscribeThemselvesAndOthersMayJoinDuringARaise) {
    Event<int> e;
    Listener a, late;
    a.event = &e;
    e.Subscribe(&a, &Listener::OnceThenLeave);
    // The unary plus below turns the lambda into a plain function pointer, which allows no
    // captures. Static locals can be used without one.
    static Event<int>* sEvent;
    static Listener* sLate;
    sEvent = &e;
    sLate = &late;
    e.Subscribe(+[](int) { sEvent->Subscribe(sLate, &Listener::On); });
    e.Raise(1);
    e.Raise(2);
    // A handler that left during the first raise must not hear the second.
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    // The lambda subscribes the listener again in the second raise, so only the first value is
    // checked. A call during the first raise would have put 1 there.
    EXPECT_EQ(late.got.front(), 2);  // joined during the first raise, called from the next
}

}  // namespace
}  // namespace lr
