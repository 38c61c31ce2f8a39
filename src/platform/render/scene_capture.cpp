#include "platform/render/scene_capture.h"

#include <algorithm>
#include <utility>

namespace lr {

SceneCapture::Slot SceneCapture::Request() {
    Slot slot = std::make_shared<std::optional<Image>>();
    waiting_.push_back(slot);
    return slot;
}

bool SceneCapture::Pending() {
    std::erase_if(waiting_, [](const auto& w) { return w.expired(); });
    return !waiting_.empty();
}

void SceneCapture::Serve(Image frame) {
    std::vector<Slot> slots;
    for (const auto& w : waiting_)
        if (Slot s = w.lock()) slots.push_back(std::move(s));
    waiting_.clear();
    for (size_t i = 0; i < slots.size(); ++i)
        *slots[i] = i + 1 < slots.size() ? frame : std::move(frame);
}

}  // namespace lr
