#include "platform/ui/button_handler.h"

namespace lr {

ButtonHandler& ButtonHandler::Then(ButtonHandler next) {
    for (Call& call : next.calls_) calls_.push_back(std::move(call));
    return *this;
}

void ButtonHandler::operator()() const {
    // A call may replace the button's handler or destroy its object: run from a copy.
    std::vector<Call> calls = calls_;
    for (const Call& call : calls) {
        if (!call.bound) {
            call.invoke(nullptr);
        } else if (Component* target = call.target.Get()) {
            call.invoke(target);
        }
    }
}

void ButtonHandler::SetTarget(size_t i, Component& target) {
    if (calls_[i].bound) calls_[i].target = Handle<Component>(&target);
}

}  // namespace lr
