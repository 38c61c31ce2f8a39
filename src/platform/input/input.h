#pragma once
// Pointer and keyboard state for one frame, fed by the window's event pump or by a script.

#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace lr {

/// Keys the game and the UI react to.
enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    Enter,
    Escape,
    Backspace,
    Delete,
    Home,
    End,
    Space,
    Count
};

/// The state of the first touch (or the left mouse button) and of the keyboard.
/// Writers (event pump, script player) call the Feed functions between frames; readers see a
/// stable state for the whole frame. BeginFrame() is called by the engine at the start of
/// each frame and turns the fed events into this frame's pressed/released edges.
class Input {
  public:
    /// True in the frame the pointer went down.
    bool PointerPressed() const { return pressed_; }
    /// True while the pointer is down (including the frame it went down).
    bool PointerHeld() const { return held_; }
    /// True in the frame the pointer went up.
    bool PointerReleased() const { return released_; }
    /// Pointer position in window pixels, (0,0) at the top-left.
    Vec2 PointerPosition() const { return position_; }

    /// True while `key` is down.
    bool KeyHeld(Key key) const { return keysHeld_[Index(key)]; }
    /// True in the frame `key` went down (key repeats count as presses).
    bool KeyPressed(Key key) const { return keysPressed_[Index(key)]; }
    /// True in the frame the window lost the focus or was minimised (the app left the screen).
    bool FocusLost() const { return focusLost_; }
    /// UTF-8 text typed this frame.
    const std::string& TextTyped() const { return text_; }

    /// Marks the pointer as taken by the UI this frame, so steering ignores it.
    void ConsumePointer() { consumed_ = true; }
    /// True when the UI took this frame's pointer press (and keeps it until release).
    bool PointerConsumed() const { return consumed_; }

    // Feeding (between frames).
    void FeedPointerDown(Vec2 pos);
    void FeedPointerMove(Vec2 pos);
    void FeedPointerUp(Vec2 pos);
    void FeedKey(Key key, bool down);
    void FeedText(std::string_view utf8);
    void FeedFocusLost() { fedFocusLost_ = true; }

    /// Turns fed events into this frame's state. Called once per frame by the engine.
    void BeginFrame();

  private:
    static constexpr int Index(Key k) { return static_cast<int>(k); }
    static constexpr int kKeys = static_cast<int>(Key::Count);

    Vec2 position_;
    bool held_ = false, pressed_ = false, released_ = false, consumed_ = false;
    bool focusLost_ = false, fedFocusLost_ = false;
    // Fed since the last BeginFrame.
    bool fedDown_ = false, fedUp_ = false, fedHeld_ = false;
    bool keysHeld_[kKeys] = {};
    bool keysPressed_[kKeys] = {};
    bool fedKeyDown_[kKeys] = {};
    bool fedKeyHeld_[kKeys] = {};
    std::string text_, fedText_;
};

}  // namespace lr
