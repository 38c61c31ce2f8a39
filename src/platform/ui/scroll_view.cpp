/*
 * Scrolls a content rectangle by writing its anchoredPosition.y, either directly from a drag or
 * from a glide in Update. BeginDrag, DragBy and EndDrag must come in that order: DragBy does
 * nothing outside a drag, and the velocity it gathers is what Update uses up afterwards. Writes of
 * the offset are clamped to the range from MaxScroll, which is worked out afresh from the current
 * layout.
 */
#include "platform/ui/scroll_view.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_registry.h"

namespace lr {

void UiScrollView::Awake() {
    if (UiRect* rect = Object().GetComponent<UiRect>()) rect->clipChildren = true;
}

float UiScrollView::PixelsPerUnit() const {
    const UiRect* rect = Object().GetComponent<UiRect>();
    auto layout = rect ? rect->CurrentLayout() : std::nullopt;
    return layout ? layout->PixelScale() : 1.0f;
}

float UiScrollView::MaxScroll() const {
    const UiRect* rect = Object().GetComponent<UiRect>();
    const UiRect* c = content.Get();
    if (!rect || !c) return 0;
    auto view = rect->CurrentLayout();
    if (!view) return 0;
    // sizeDelta.y is the full height only while the content's vertical anchors coincide. Its own
    // scale counts too: 600 units at scale 0.5 in a 200 unit view leave 100 to scroll.
    float contentHeight = c->sizeDelta.y * std::fabs(c->Object().LocalScale().y);
    return std::max(0.0f, contentHeight - view->local.Height());
}

float UiScrollView::ScrollOffset() const {
    const UiRect* c = content.Get();
    return c ? c->anchoredPosition.y : 0.0f;
}

void UiScrollView::SetScrollOffset(float offset) {
    velocity_ = 0;
    if (UiRect* c = content.Get()) c->anchoredPosition.y = Clamp(offset, 0.0f, MaxScroll());
}

void UiScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = 0;
}

void UiScrollView::DragBy(float dyPixels, float dt) {
    UiRect* c = content.Get();
    if (!c || !dragging_) return;
    float ppu = PixelsPerUnit();
    float delta = ppu > 0 ? dyPixels / ppu : 0.0f;  // finger down = content down = less offset
    float before = c->anchoredPosition.y;
    // The speed below comes from the clamped movement, so pushing against an end adds none.
    c->anchoredPosition.y = Clamp(before - delta, 0.0f, MaxScroll());
    if (dt > 0) {
        // Smoothed so the last jittery frame before lifting the finger does not set the glide.
        float v = (c->anchoredPosition.y - before) / dt;
        // A steady 400 units per second builds up as 200, 300, 350; a call without movement halves
        // the value.
        velocity_ = Lerp(velocity_, v, 0.5f);
    }
}

void UiScrollView::EndDrag() {
    // velocity_ is kept on purpose, since Update starts the glide from it.
    dragging_ = false;
}

void UiScrollView::Update() {
    UiRect* c = content.Get();
    if (!c || dragging_) return;
    float dt = Time().deltaTime;
    float maxScroll = MaxScroll();
    float offset = c->anchoredPosition.y;
    if (std::fabs(velocity_) > 1.0f && dt > 0) {
        offset += velocity_ * dt;
        // Raising to dt makes the slowdown independent of frame rate. With 0.135, half a second
        // leaves about 0.37 of the speed.
        velocity_ *= std::pow(Clamp01(deceleration), dt);
    } else {
        velocity_ = 0;
    }
    // Reaching either end stops the glide, so no leftover speed resumes if the range grows later.
    if (offset <= 0 || offset >= maxScroll) velocity_ = 0;
    // Content that shrank (rows hidden) pulls the offset back in range.
    c->anchoredPosition.y = Clamp(offset, 0.0f, maxScroll);
}

void UiScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
}

void UiScrollView::LiveChanged(bool live) {
    BehaviourOf<UiScrollView>::LiveChanged(live);
    UiRegistry::Track(GetScene().Extension<UiRegistry>().scrollViews, this, live);
}

}  // namespace lr
