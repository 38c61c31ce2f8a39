/*
 * Turns the script's due actions into pointer, key and text events, once per frame. Each call
 * first finishes what earlier frames began (releases, a hold that has run out, the next step of a
 * drag) and only then starts the actions whose time has come. That order puts a tap's press and
 * its release into different frames. The end times of holds and drags use -1 for "none", which
 * Finished also reads.
 */
#include "app/script_player.h"

#include <algorithm>

#include "platform/system/log.h"

namespace lr {

namespace {

// An empty result tells the caller to feed the name as text; after parsing, that is a single
// character.
std::optional<Key> KeyFromName(const std::string& name) {
    static const std::pair<const char*, Key> keys[] = {{"left", Key::Left},
                                                       {"right", Key::Right},
                                                       {"up", Key::Up},
                                                       {"down", Key::Down},
                                                       {"enter", Key::Enter},
                                                       {"escape", Key::Escape},
                                                       {"backspace", Key::Backspace},
                                                       {"delete", Key::Delete},
                                                       {"home", Key::Home},
                                                       {"end", Key::End},
                                                       {"space", Key::Space}};
    for (auto& [n, k] : keys)
        if (name == n) return k;
    return std::nullopt;
}

}  // namespace

void ScriptPlayer::BeforeFrame(double frameTime, Input& input, Vec2 screen) {
    // Lets a frame time that falls short of an action's time by rounding still count: 0.9999999
    // fires an action set for 1.
    constexpr double kEpsilon = 1e-6;
    if (pendingRelease_) {
        input.FeedPointerUp(releaseAt_);
        pendingRelease_ = false;
    }
    for (Key k : keysToRelease_) input.FeedKey(k, false);
    keysToRelease_.clear();
    if (holdUntil_ >= 0 && frameTime + kEpsilon >= holdUntil_) {
        input.FeedPointerUp(holdAt_);
        holdUntil_ = -1;
    }
    if (dragUntil_ >= 0) {
        // The pointer follows the line at this frame's time; the frame that reaches the end
        // holds at the end point and the release goes out with the next frame.
        double span = dragUntil_ - dragStart_;
        // A drag of zero length in time jumps to its end rather than dividing by zero. Otherwise
        // `k` is the share covered: from x 100 to 300 over seconds 2 to 4, a frame at 2.5 gives k
        // = 0.25 and x = 150.
        float k = span > 0
                      ? static_cast<float>(std::clamp((frameTime - dragStart_) / span, 0.0, 1.0))
                      : 1.0f;
        input.FeedPointerMove({dragFrom_.x + (dragTo_.x - dragFrom_.x) * k,
                               dragFrom_.y + (dragTo_.y - dragFrom_.y) * k});
        if (k >= 1.0f || frameTime + kEpsilon >= dragUntil_) {
            // The tolerance can end the drag with `k` just under 1, so this move puts the pointer
            // exactly on the end point.
            input.FeedPointerMove(dragTo_);
            pendingRelease_ = true;
            releaseAt_ = dragTo_;
            dragUntil_ = -1;
        }
    }
    // The list is sorted, so the first action not yet due ends the loop. A long frame can run
    // several in order, and the index moves on before the action runs, so a tap that finds no
    // target is not tried again.
    while (next_ < actions_.size() && actions_[next_].time <= frameTime + kEpsilon) {
        const ScriptAction& a = actions_[next_++];
        switch (a.verb) {
            case ScriptVerb::Tap: {
                std::optional<Vec2> at =
                    hooks_.buttonCentre ? hooks_.buttonCentre(a.text) : std::nullopt;
                if (!at) {
                    Logf("script line %d: no active button or input field '%s' at %.2f s", a.line,
                         a.text.c_str(), frameTime);
                    break;
                }
                input.FeedPointerDown(*at);
                pendingRelease_ = true;
                releaseAt_ = *at;
                break;
            }
            case ScriptVerb::Press:
                input.FeedPointerDown({a.x, a.y});
                break;
            case ScriptVerb::Release:
                input.FeedPointerUp(input.PointerPosition());
                break;
            case ScriptVerb::Hold:
                // Aims at the middle of the chosen half: on an 800 x 600 screen, left is (200,
                // 300) and right is (600, 300). The point is kept so the release happens at the
                // same place.
                holdAt_ = {screen.x * (a.text == "left" ? 0.25f : 0.75f), screen.y * 0.5f};
                input.FeedPointerDown(holdAt_);
                // Counted from the frame that starts the hold, not from the scripted time, so a
                // late frame does not shorten it. Drags do the same.
                holdUntil_ = frameTime + a.x;
                break;
            case ScriptVerb::Key:
                if (auto k = KeyFromName(a.text)) {
                    input.FeedKey(*k, true);
                    keysToRelease_.push_back(*k);
                } else {
                    input.FeedText(a.text);
                }
                break;
            case ScriptVerb::Drag:
                dragFrom_ = {a.x, a.y};
                dragTo_ = {a.toX, a.toY};
                dragStart_ = frameTime;
                dragUntil_ = frameTime + a.duration;
                input.FeedPointerDown(dragFrom_);
                break;
            case ScriptVerb::Type:
                input.FeedText(a.text);
                break;
            case ScriptVerb::Screenshot:
                if (hooks_.screenshot) hooks_.screenshot(a.text);
                break;
            case ScriptVerb::Quit:
                if (hooks_.quit) hooks_.quit();
                break;
        }
    }
}

}  // namespace lr
