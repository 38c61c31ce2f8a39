#pragma once
// The room the ad banner takes at the bottom edge of the screen.

namespace lr {

/// Screen pixels at the bottom edge that the banner covers now (0 while no banner is shown).
/// Written by whatever draws the banner, read by the screens, which lay their buttons out above
/// it. Frame-loop thread only.
class BannerSpace {
  public:
    static float BottomPixels() { return bottomPixels_; }
    static void SetBottomPixels(float pixels) { bottomPixels_ = pixels > 0 ? pixels : 0; }

  private:
    static inline float bottomPixels_ = 0;
};

}  // namespace lr
