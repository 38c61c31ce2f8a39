#pragma once
// Keeps a screen's buttons clear of the ad banner.

#include "platform/core/behaviour.h"

namespace lr {

/// On a UI element stretched over a screen: every frame it raises the element's bottom edge by
/// the room the ad banner takes at the bottom of the screen (BannerSpace) less `clearance`, so
/// what is laid out inside stays clear of the banner; the top edge stays. Without a banner the
/// element covers its parent again.
class BannerInset final : public BehaviourOf<BannerInset> {
  public:
    /// Canvas units at the element's bottom that its content leaves free anyway.
    float clearance = 0;

  protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

  private:
    void Fit();
};

}  // namespace lr
