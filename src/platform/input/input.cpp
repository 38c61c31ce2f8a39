#include "platform/input/input.h"

namespace lr {

void Input::FeedPointerDown(Vec2 pos) {
    position_ = pos;
    fedDown_ = true;
    fedHeld_ = true;
}

void Input::FeedPointerMove(Vec2 pos) {
    position_ = pos;
}

void Input::FeedPointerUp(Vec2 pos) {
    position_ = pos;
    fedUp_ = true;
    fedHeld_ = false;
}

void Input::FeedKey(Key key, bool down) {
    if (down) fedKeyDown_[Index(key)] = true;
    fedKeyHeld_[Index(key)] = down;
}

void Input::FeedText(std::string_view utf8) {
    fedText_.append(utf8);
}

void Input::BeginFrame() {
    // A release ends the UI's claim on the pointer one frame later, so the release frame
    // is still seen as consumed by steering code.
    if (!held_ && !fedDown_) consumed_ = false;
    if (fedDown_) consumed_ = false;
    pressed_ = fedDown_;
    released_ = fedUp_;
    // A press and release fed in the same frame still show as held for that frame.
    held_ = fedHeld_ || (fedDown_ && fedUp_);
    fedDown_ = fedUp_ = false;
    for (int i = 0; i < kKeys; ++i) {
        keysPressed_[i] = fedKeyDown_[i];
        keysHeld_[i] = fedKeyHeld_[i] || fedKeyDown_[i];
        fedKeyDown_[i] = false;
    }
    text_.swap(fedText_);
    fedText_.clear();
    focusLost_ = fedFocusLost_;
    fedFocusLost_ = false;
}

}  // namespace lr
