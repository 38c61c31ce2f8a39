/*
 * Tracks picture requests through weak pointers, so a requester cancels just by dropping its slot.
 */
#include "platform/render/scene_capture.h"

#include <algorithm>
#include <utility>

namespace lr {

SceneCapture::Slot SceneCapture::Request() {
    Slot slot = std::make_shared<ScenePicture>();
    waiting_.push_back(slot);
    return slot;
}

bool SceneCapture::Pending() {
    std::erase_if(waiting_, [](const auto& w) { return w.expired(); });
    return !waiting_.empty();
}

std::vector<SceneCapture::Slot> SceneCapture::TakeDrawn() {
    std::vector<Slot> slots;
    for (const auto& w : waiting_) {
        // Locking keeps the slot alive for the caller; a dropped one yields null.
        if (Slot s = w.lock()) {
            s->drawn = true;
            slots.push_back(std::move(s));
        }
    }
    waiting_.clear();
    return slots;
}

void SceneCapture::Fill(const std::vector<Slot>& slots, Image frame) {
    // With three slots, 0 and 1 copy the frame and 2 moves it.
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i]->image = i + 1 < slots.size() ? frame : std::move(frame);
}

}  // namespace lr
