/*
 * Drives a scene object's pose from keyframes. Play records the object's present pose and writes
 * the first sample at once; each Update then moves the clock and has Apply sample the channels one
 * by one, writing back those that have keys. The current state is held by name and looked up on
 * each use, so the list of states can change while one plays.
 */
#include "platform/ui/ui_animator.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/system/log.h"
#include "platform/ui/rect_transform.h"

namespace lr {

float ApplyEase(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            // u runs from -1 to 0, so the curve starts at 0 and ends at 1 but passes above it: t =
            // 0.5 gives 1 - 0.338 + 0.425, about 1.09.
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

UiAnimationState UiAnimationState::MoveTo(std::string name, Vec2 to, float seconds, Ease ease) {
    // No key sits at time 0, so Sample blends from the position Play recorded. With zero or
    // negative seconds the key lands at time 0 and Play applies the target at once.
    UiKeyframe end;
    end.time = std::max(seconds, 0.0f);
    end.position = to;
    end.ease = ease;
    return {std::move(name), {end}, false};
}

UiAnimationState UiAnimationState::Move(std::string name, Vec2 from, Vec2 to, float seconds,
                                        Ease ease) {
    UiKeyframe start, end;
    start.position = from;
    end.time = std::max(seconds, 0.0f);
    end.position = to;
    end.ease = ease;
    return {std::move(name), {start, end}, false};
}

UiAnimationState UiAnimationState::FadeTo(std::string name, float to, float seconds, Ease ease) {
    UiKeyframe end;
    end.time = std::max(seconds, 0.0f);
    end.alpha = to;
    end.ease = ease;
    return {std::move(name), {end}, false};
}

// Copies the setup only: clock, current state and start pose keep their defaults, so a copy is
// idle until a state is played on it.
UiAnimator::UiAnimator(const UiAnimator& other)
    : BehaviourOf<UiAnimator>(other),
      states(other.states),
      defaultState(other.defaultState),
      useRealTime(other.useRealTime),
      onStateFinished(other.onStateFinished) {}

void UiAnimator::AddState(UiAnimationState state) {
    for (auto& s : states)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    states.push_back(std::move(state));
}

const UiAnimationState* UiAnimator::Find(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

UiAnimator::Pose UiAnimator::CurrentPose() const {
    Pose p;
    const SceneObject& o = Object();
    if (const auto* rect = o.GetComponent<UiRect>()) {
        p.position = rect->anchoredPosition;
        p.alpha = rect->alpha;
    }
    p.scale = {o.LocalScale().x, o.LocalScale().y};
    p.rotation = WrapDegrees180(o.LocalEulerAngles().z);
    return p;
}

bool UiAnimator::Play(std::string_view name) {
    if (!Find(name)) {
        Logf("UI animator on '%s' has no state '%.*s'", Object().Name().c_str(),
             static_cast<int>(name.size()), name.data());
        return false;
    }
    current_ = std::string(name);
    time_ = 0;
    playing_ = true;
    // Must come before Apply, which overwrites the pose that channels without a key at time 0
    // blend from.
    start_ = CurrentPose();
    Apply(0);
    return true;
}

void UiAnimator::Seek(float seconds) {
    const UiAnimationState* state = Find(current_);
    if (!state) return;
    // The running flag stays as it was: a finished state shows this pose and remains stopped, a
    // running one continues from here.
    time_ = Clamp(seconds, 0.0f, state->Duration());
    Apply(time_);
}

void UiAnimator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void UiAnimator::Update() {
    if (!playing_) return;
    const UiAnimationState* state = Find(current_);
    if (!state) {
        playing_ = false;
        return;
    }
    time_ += useRealTime ? Time().realDeltaTime : Time().deltaTime;
    float duration = state->Duration();
    if (state->loop && duration > 0) {
        // The remainder carries over, so a 2 s loop at 2.1 s resumes at 0.1 s. A looping state of
        // zero length finishes below instead, as fmod by zero gives NaN.
        time_ = std::fmod(time_, duration);
        Apply(time_);
        return;
    }
    if (time_ >= duration) {
        time_ = duration;
        Apply(duration);
        // Cleared before the handler runs, so a state the handler starts keeps running.
        playing_ = false;
        if (onStateFinished) {
            // Calls a copy because the handler may assign onStateFinished, which would destroy the
            // function while it runs.
            auto handler = onStateFinished;
            handler(current_);
        }
        return;
    }
    Apply(time_);
}

namespace {

// Value of one channel at time t: keys that set it, with the starting value standing in for a
// key at time 0 when the first such key comes later.
template <class T, class Get>
std::optional<T> Sample(const std::vector<UiKeyframe>& keys, float t, T startValue, Get get) {
    float prevTime = 0;
    T prev = startValue;
    bool any = false;
    for (const UiKeyframe& k : keys) {
        const auto& v = get(k);
        if (!v) continue;
        if (!any && k.time <= 0) {
            prev = *v;
            prevTime = k.time;
            any = true;
            if (t <= k.time) return prev;
            continue;
        }
        any = true;
        // The first key at or after t ends the segment, hence the need for time order. From a
        // start value of 0, a linear key of 10 at 2 s gives u = 0.25 and the result 2.5 at t =
        // 0.5.
        if (t <= k.time) {
            float span = k.time - prevTime;
            float u = span > 0 ? ApplyEase(k.ease, (t - prevTime) / span) : 1.0f;
            return prev + (*v - prev) * u;
        }
        prev = *v;
        prevTime = k.time;
    }
    // Without a key for this channel Apply leaves the property alone, so other code can drive it.
    if (!any) return std::nullopt;
    return prev;
}

}  // namespace

void UiAnimator::Apply(float t) {
    const UiAnimationState* state = Find(current_);
    if (!state) return;
    SceneObject& o = Object();
    UiRect* rect = o.GetComponent<UiRect>();
    const auto& keys = state->keys;
    if (auto p = Sample<Vec2>(
            keys, t, start_.position, [](const UiKeyframe& k) -> auto& { return k.position; }))
        if (rect) rect->anchoredPosition = *p;
    // Clamped because an overshooting ease can carry a fade to 1 past it.
    if (auto a = Sample<float>(
            keys, t, start_.alpha, [](const UiKeyframe& k) -> auto& { return k.alpha; }))
        if (rect) rect->alpha = Clamp01(*a);
    if (auto s = Sample<Vec2>(
            keys, t, start_.scale, [](const UiKeyframe& k) -> auto& { return k.scale; }))
        o.SetLocalScale({s->x, s->y, o.LocalScale().z});
    if (auto r = Sample<float>(
            keys, t, start_.rotation, [](const UiKeyframe& k) -> auto& { return k.rotation; })) {
        Vec3 e = o.LocalEulerAngles();
        o.SetLocalEulerAngles({e.x, e.y, *r});
    }
}

}  // namespace lr
