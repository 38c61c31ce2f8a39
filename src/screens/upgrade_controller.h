#pragma once
// The upgrade shop: health and healing levels bought with coins at doubling prices.

#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lr {

class SceneObject;
class UiButton;
class UiImage;
class UiRect;
class UiText;

/// The one behaviour of the "Upgrade" scene. It sells the two upgrade levels DataController
/// keeps: the health level (maximum health) and the healing level (what a health pack heals).
/// The price of the next level is the base price doubled once per level above 1, rebuilt from
/// the stored levels at the first frame and never stored. Every frame it rewrites the balance,
/// level and price labels and greys out what the balance does not cover; affordability is the
/// only thing that disables a buy button. A purchase dips that upgrade's cover for 0.1 s, during
/// which both buy handlers only play their sound.
///
/// The second upgrade is the healing upgrade throughout; its price, colours and handler carry
/// the "TurningSpeed" names the scene data binds to.
///
/// Scene data: every reference below; an unwired one reads none and the step that needs it is
/// skipped.
class UpgradeController final : public BehaviourOf<UpgradeController> {
  public:
    /// Where a cover dips to (its anchored y) while a purchase is pressed in.
    static constexpr float kCoverDipY = -40.0f;
    /// Seconds of each half of the cover dip (down, then back up).
    static constexpr float kCoverStepTime = 0.05f;

    /// Price of the next health level; the base price at level 1.
    int coinToUpgradeHealth = 100;
    /// Price of the next healing level; the base price at level 1.
    int coinToUpgradeTurningSpeed = 100;
    Color healthNormalColor{0, 0, 1, 1};
    Color healthDisableColor{0, 0, 1, 1};
    Color turningSpeedNormalColor{1, 0, 1, 1};
    Color turningSpeedDisableColor{1, 0, 1, 1};

    Handle<UiText> totalCoinsTxt;
    Handle<UiText> healthLevelTxt, healingLevelTxt;
    Handle<UiText> healthPriceTxt, healingPriceTxt;
    Handle<UiButton> upgradeHealthBtn, upgradeHealingBtn;
    Handle<UiImage> upgradeHealthButtonImg, upgradeHealingButtonImg;
    Handle<UiRect> healthCoverTrans, healingCoverTrans;
    Handle<UiImage> healthCoverImg, healingCoverImg;
    /// What the car gets from its levels now: maximum health and healing per pack (optional).
    Handle<UiText> statsTxt;

    /// True while a cover dip runs; blocks both buy handlers.
    bool isClicking = false;

    UpgradeController() = default;
    UpgradeController(const UpgradeController& other) = default;

    // --- Button handlers ------------------------------------------------------------------
    /// Plays the unlock sound, then buys the next health level (with the coin sound) unless it
    /// is at the limit, a dip is running or the balance does not cover the price.
    void UpgradeHealthBtn();
    /// The same for the healing level.
    void UpgradeTurningSpeedBtn();
    /// Plays the button sound and goes back to "Gameplay" at once (also on Escape or the
    /// phone's back key).
    void BackBtn();

    /// `price` doubled, held at the largest int instead of wrapping past it.
    static int DoubledPrice(int price);
    /// `base` doubled once per level above 1 (saturating as DoubledPrice does).
    static int PriceAtLevel(int base, int level);
    /// `value` rounded to one decimal, without a trailing ".0" (30 -> "30", 31.4 -> "31.4").
    static std::string OneDecimal(float value);

  protected:
    void Start() override;
    void Update() override;

  private:
    struct Upgrade;
    Upgrade Health();
    Upgrade Healing();
    void Refresh(const Upgrade& upgrade, int balance);
    void Buy(const Upgrade& upgrade);
    Routine MovingCoverImg(Handle<UiRect> cover);
};

}  // namespace lr
