/*
 * Runs the shop by polling: each frame it reads the balance and levels again and rewrites labels
 * and colours, so a purchase needs no refresh of its own. Both upgrades share the same Refresh and
 * Buy steps, which work on a bundle of references built afresh for each call. Start has to turn
 * the base prices into current ones before Update shows or Buy charges them. A purchase sets
 * isClicking, and the cover routine clears it when the dip ends.
 */
#include "screens/upgrade_controller.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/service_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/data_controller.h"

namespace lr {

/// One of the two upgrades, as the shared refresh and purchase steps see it.
struct UpgradeController::Upgrade {
    // A reference into the controller, so the doubling in Buy changes the controller's own field
    // even though the bundle is passed as const.
    int& price;
    int (*level)();
    void (*increase)(int);
    int maxLevel;
    Color normalColor, disableColor;
    // These handles are references to the controller's members as well, so a bundle must not
    // outlive its controller.
    const Handle<UiText>& levelTxt;
    const Handle<UiText>& priceTxt;
    const Handle<UiButton>& button;
    const Handle<UiImage>& buttonImg;
    const Handle<UiRect>& coverTrans;
    const Handle<UiImage>& coverImg;
};

namespace {

void SetText(const Handle<UiText>& label, std::string text) {
    // Update calls this every frame; the comparison leaves a label untouched while its text is
    // unchanged.
    if (UiText* t = label.Get(); t && t->text != text) t->text = std::move(text);
}

void SetColor(const Handle<UiImage>& image, Color color) {
    if (UiImage* i = image.Get()) i->color = color;
}

}  // namespace

std::string UpgradeController::OneDecimal(float value) {
    char text[32];
    // Rounding happens before the ending is checked, so 29.97 becomes "30.0" and is then cut to
    // "30".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

int UpgradeController::DoubledPrice(int price) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Comparing with half the maximum first avoids signed overflow: 1073741823 still doubles to
    // 2147483646, while 1073741824 gives 2147483647.
    return price > kMax / 2 ? kMax : price * 2;
}

// The loop doubles level - 1 times: base 100 at level 4 goes 200, 400, 800. A level of 1 or less
// returns the base unchanged.
int UpgradeController::PriceAtLevel(int base, int level) {
    int price = base;
    // Past 31 doublings every positive price has saturated; a stored level far beyond the
    // limit must not spin here.
    for (int i = 1; i < level && i <= 32; ++i) price = DoubledPrice(price);
    return price;
}

UpgradeController::Upgrade UpgradeController::Health() {
    return {coinToUpgradeHealth,
            &DataController::Get_Health_Level,
            &DataController::Increase_Health_Level,
            DataController::Max_Health_Level,
            healthNormalColor,
            healthDisableColor,
            healthLevelTxt,
            healthPriceTxt,
            upgradeHealthBtn,
            upgradeHealthButtonImg,
            healthCoverTrans,
            healthCoverImg};
}

UpgradeController::Upgrade UpgradeController::Healing() {
    return {coinToUpgradeTurningSpeed,
            &DataController::Get_Healing_Level,
            &DataController::Increase_Healing_Level,
            DataController::Max_Healing_Level,
            turningSpeedNormalColor,
            turningSpeedDisableColor,
            healingLevelTxt,
            healingPriceTxt,
            upgradeHealingBtn,
            upgradeHealingButtonImg,
            healingCoverTrans,
            healingCoverImg};
}

void UpgradeController::Start() {
    // The field holds the base price before this line and the current price after it, so this may
    // run only once per loaded controller. At level 3 a base of 100 becomes 400; a second pass
    // would make it 1600.
    coinToUpgradeHealth = PriceAtLevel(coinToUpgradeHealth, DataController::Get_Health_Level());
    coinToUpgradeTurningSpeed =
        PriceAtLevel(coinToUpgradeTurningSpeed, DataController::Get_Healing_Level());
}

void UpgradeController::Update() {
    CoinManager* coins = CoinService();
    // Without a coin service the balance counts as 0, which greys out both upgrades at any
    // positive price.
    int balance = coins ? coins->Coins() : 0;
    // Escape (the phone's back key) leaves the shop like the back button.
    if (GetInput().KeyPressed(Key::Escape)) BackBtn();
    SetText(totalCoinsTxt, std::to_string(balance));
    Refresh(Health(), balance);
    Refresh(Healing(), balance);
    SetText(statsTxt, "MAX HEALTH " + OneDecimal(DataController::Get_Health_Value()) +
                          "    HEAL +" + OneDecimal(DataController::Get_Healing_Value()));
}

void UpgradeController::Refresh(const Upgrade& upgrade, int balance) {
    SetText(upgrade.levelTxt, "LEVEL : " + std::to_string(upgrade.level()));
    SetText(upgrade.priceTxt, std::to_string(upgrade.price));
    bool affordable = balance >= upgrade.price;
    if (UiButton* button = upgrade.button.Get()) button->interactable = affordable;
    Color color = affordable ? upgrade.normalColor : upgrade.disableColor;
    SetColor(upgrade.coverImg, color);
    SetColor(upgrade.buttonImg, color);
}

void UpgradeController::UpgradeHealthBtn() {
    Buy(Health());
}

void UpgradeController::UpgradeTurningSpeedBtn() {
    Buy(Healing());
}

void UpgradeController::Buy(const Upgrade& upgrade) {
    SoundManager* sound = SoundService();
    if (sound) sound->PlaySound(sound->unlock, true, 1.0f);
    if (upgrade.level() >= upgrade.maxLevel || isClicking) return;
    CoinManager* coins = CoinService();
    // The button is kept non-interactable while the balance is short, but a click can land in
    // the frame before that refresh (the other upgrade was just bought): never go below zero.
    if (!coins || coins->Coins() < upgrade.price) return;
    // The charge has to come before the price is doubled, or a 100-coin upgrade would cost 200.
    coins->RemoveCoins(upgrade.price);
    // The till rings only when something was bought; a refused press has the unlock sound alone.
    if (sound) sound->PlaySound(sound->coin, true, 1.0f);
    upgrade.price = DoubledPrice(upgrade.price);
    upgrade.increase(1);
    isClicking = true;
    StartRoutine(MovingCoverImg(upgrade.coverTrans));
}

// The handle is taken by value, so the coroutine keeps its own copy across frames. It is resolved
// again at each step because the cover may be gone by then.
Routine UpgradeController::MovingCoverImg(Handle<UiRect> cover) {
    UiRect* rect = cover.Get();
    Vec2 start = rect ? rect->anchoredPosition : Vec2{};
    // Keeping the starting x makes the dip purely vertical.
    Vec2 end{start.x, kCoverDipY};
    for (int half = 0; half < 2; ++half) {
        Vec2 from = half == 0 ? start : end;
        Vec2 to = half == 0 ? end : start;
        float t = 0;
        // The body runs at least once per half, and the clamp makes the last step land exactly on
        // the target however long the frame was. With frames of 0.02 s, k goes 0.4, 0.8, 1, so a
        // cover starting at y 0 passes -16 and -32 on its way to -40.
        do {
            t += Time().deltaTime;
            float k = Clamp01(t / kCoverStepTime);
            if (UiRect* r = cover.Get())
                r->anchoredPosition = {Lerp(from.x, to.x, k), Lerp(from.y, to.y, k)};
            co_await NextFrame{};
        } while (t < kCoverStepTime);
    }
    // The timing loops run even when there is no cover to move, so the lock is released after the
    // same wait in that case too.
    isClicking = false;
}

void UpgradeController::BackBtn() {
    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->button, true, 1.0f);
    GetScene().GetEngine().LoadScene("Gameplay");
}

}  // namespace lr
