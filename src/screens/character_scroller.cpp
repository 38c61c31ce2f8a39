/*
 * Builds the row of cars from the catalogue and then drives it frame by frame. Update reads the
 * pointer and arrow keys first, then refreshes the labels and buttons, so a newly centred car
 * shows its own data in the same frame. Both inputs lead to the same path: stop the spin, choose a
 * new `currentCharacter`, and start SnappingAndRotating, which slides the whole row and restarts
 * the spin at the end. `currentCharacter` and `lastCurrentCharacter` tie the parts together: while
 * they differ, the buttons are refreshed each frame and a finished snap moves the spin to the new
 * car.
 */
#include "screens/character_scroller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/service_lookup.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/text_3d.h"
#include "services/character_info.h"
#include "services/character_manager.h"

namespace lr {

namespace {

// Null while the services object does not exist, so callers check the result before use.
CharacterManager* Catalogue() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->CharacterManager() : nullptr;
}

// Reads 0 without the coin service, so a locked car with a positive price is then not offered for
// sale.
int Balance() {
    CoinManager* coins = CoinService();
    return coins ? coins->Coins() : 0;
}

// Update calls this every frame; the comparison leaves a label untouched while its text is the
// same.
template <class Label>
void SetText(const Handle<Label>& label, std::string text) {
    if (Label* t = label.Get(); t && t->text != text) t->text = std::move(text);
}

// Switches the button's whole object on or off, which hides it rather than only greying it out.
void ShowButton(const Handle<UiButton>& button, bool shown) {
    if (UiButton* b = button.Get()) b->Object().SetActive(shown);
}

/// Yaw as the engine reports it, in [0, 360).
float Yaw(const SceneObject& car) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
    float yaw = std::fmod(car.LocalEulerAngles().y, 360.0f);
    return yaw < 0 ? yaw + 360.0f : yaw;
}

}  // namespace

// The cars, routine handle, drag samples and flags are left out on purpose and start from their
// defaults, so the copy lays out its own row in Start. A new tuning field must be added to this
// list, or copies silently get its default.
CharacterScroller::CharacterScroller(const CharacterScroller& other)
    : BehaviourOf<CharacterScroller>(other),
      spaceBetweenCharacters(other.spaceBetweenCharacters),
      thresholdX(other.thresholdX),
      rotatingSpeed(other.rotatingSpeed),
      snappingTime(other.snappingTime),
      scrollingSpeed(other.scrollingSpeed),
      lockedColor(other.lockedColor),
      unlockColor(other.unlockColor),
      totalCoinsTxt(other.totalCoinsTxt),
      characterPriceTxt(other.characterPriceTxt),
      characterPriceUI(other.characterPriceUI),
      selectButon(other.selectButon),
      unlockButton(other.unlockButton),
      characterNameTxt(other.characterNameTxt),
      characterPosition(other.characterPosition),
      originalAngles(other.originalAngles) {}

// --- Layout ----------------------------------------------------------------------------------

void CharacterScroller::Start() {
    LayOut();
}

void CharacterScroller::LayOut() {
    CharacterManager* catalogue = Catalogue();
    int n = catalogue ? catalogue->Count() : 0;
    // An empty catalogue must not reach the clamp: its upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    int sel = n > 0 ? std::clamp(catalogue->SelectedIndex(), 0, n - 1) : 0;
    Scene& scene = GetScene();
    for (int i = 0; i < n; ++i) {
        SceneObject* carTemplate = catalogue->Character(i);
        // Entries without a template or a CharacterInfo are skipped, so the list can be shorter
        // than the catalogue.
        if (!carTemplate || !carTemplate->GetComponent<CharacterInfo>()) continue;
        SceneObject& car = scene.Instantiate(*carTemplate);
        car.SetPosition(characterPosition);
        car.SetLocalEulerAngles(originalAngles);
        CharacterInfo& info = *car.GetComponent<CharacterInfo>();
        // Keeps the catalogue index with the car, because its place in `listCharacter` can differ
        // after a skipped entry; SelectBtn stores this number.
        info.characterSequenceNumber = i;
        listCharacter.emplace_back(&info);
        // With a spacing of 10 and car 2 selected, car 0 stands at -20, car 2 at the centre and
        // car 3 at +10.
        car.SetPosition(characterPosition +
                        Vec3(spaceBetweenCharacters * static_cast<float>(i - sel), 0, 0));
        Tint(info, info.IsUnlocked() ? unlockColor : lockedColor);
    }
    if (!listCharacter.empty()) {
        int current = std::clamp(sel, 0, static_cast<int>(listCharacter.size()) - 1);
        currentCharacter = listCharacter[static_cast<size_t>(current)];
    }
    // With no previous car, the first Update sees a difference and sets up the buttons.
    lastCurrentCharacter = nullptr;
    StartRotateCurrentCharacter();
}

// Colours every renderer found, so a car made of several meshes changes as one.
void CharacterScroller::Tint(CharacterInfo& car, Color color) {
    std::vector<Renderer*> renderers;
    car.Object().GetComponentsInChildren(renderers);
    for (Renderer* r : renderers) r->GetMaterial().color = color;
}

// --- Every frame -----------------------------------------------------------------------------

void CharacterScroller::Update() {
    FollowPointer();
    FollowArrowKeys();
    // Escape (the phone's back key) leaves the garage like the back button.
    if (GetInput().KeyPressed(Key::Escape)) BackBtn();
    SetText(totalCoinsTxt, std::to_string(Balance()));
    RefreshPrice();
    // Without a car (empty catalogue) there is nothing to select or buy.
    if (!currentCharacter || !(currentCharacter == lastCurrentCharacter)) RefreshButtons();
}

void CharacterScroller::FollowPointer() {
    Input& input = GetInput();
    if (input.PointerPressed()) {
        firstPos = input.PointerPosition();
        firstTime = static_cast<float>(Time().time);
        // Cleared on each press, so a tap that never passes the threshold starts no snap on
        // release.
        isMoving = false;
    } else if (input.PointerHeld()) {
        currentPos = input.PointerPosition();
        currentTime = static_cast<float>(Time().time);
        float dx = std::fabs(firstPos.x - currentPos.x);
        float elapsed = currentTime - firstTime;
        // With the game clock standing still between the samples the finger's speed is
        // unknown: nothing moves and the older sample stays, as below the threshold.
        if (dx >= thresholdX && elapsed > 0) {
            isMoving = true;
            if (isCurrentCharRotating) StopRotateCurrentCharacter(true);
            float direction = firstPos.x - currentPos.x >= 0 ? -1.0f : 1.0f;
            // The time between samples turns pixels into a speed, and the frame time turns that
            // into a step. For example, 20 pixels in a 0.02 s frame is 1000 pixels a second;
            // divided by 10, times a gain of 0.25, times 0.02 s, the row moves 0.5 units.
            float step = direction * (dx / elapsed / 10.0f) * scrollingSpeed *
                         static_cast<float>(Time().deltaTime);
            MoveAll(step);
            // The sample advances only after a move, so slow drags add up: at 2 pixels a frame and
            // a threshold of 5, the row moves on the third frame.
            firstPos = currentPos;
            firstTime = currentTime;
        }
    }
    if (input.PointerReleased() && isMoving) {
        // Saved before the new choice. If the same car is nearest again, both handles match and
        // the buttons stay as they are.
        lastCurrentCharacter = currentCharacter;
        currentCharacter = GetNearestCharacter();
        if (CharacterInfo* current = currentCharacter.Get())
            StartRoutine(SnappingAndRotating(characterPosition.x - current->Object().Position().x));
    }
}

void CharacterScroller::FollowArrowKeys() {
    // On a desktop the arrow keys step to the neighbouring car, as a short swipe would.
    Input& input = GetInput();
    // Both keys pressed in one frame cancel out.
    int step = (input.KeyPressed(Key::Right) ? 1 : 0) - (input.KeyPressed(Key::Left) ? 1 : 0);
    CharacterInfo* current = currentCharacter.Get();
    if (step == 0 || !current) return;
    int index = -1;
    for (size_t i = 0; i < listCharacter.size(); ++i)
        if (listCharacter[i] == current) index = static_cast<int>(i);
    int next = index + step;
    // The row does not wrap around: a step past either end, or a current car that is not in the
    // list, does nothing.
    if (index < 0 || next < 0 || next >= static_cast<int>(listCharacter.size())) return;
    CharacterInfo* target = listCharacter[static_cast<size_t>(next)].Get();
    if (!target) return;
    // Must come before `currentCharacter` changes, because the car it turns back to rest is the
    // one that handle names.
    if (isCurrentCharRotating) StopRotateCurrentCharacter(true);
    lastCurrentCharacter = currentCharacter;
    currentCharacter = target;
    StartRoutine(SnappingAndRotating(characterPosition.x - target->Object().Position().x));
}

void CharacterScroller::RefreshPrice() {
    CharacterInfo* current = currentCharacter.Get();
    bool priced = current && !current->isFree;
    if (SceneObject* group = characterPriceUI.Get()) group->SetActive(priced);
    if (priced) SetText(characterPriceTxt, std::to_string(current->characterPrice));
    if (current) SetText(characterNameTxt, current->characterName);
}

// A locked car the balance cannot cover gets neither button: at a price of 500 and a balance of
// 300 both are hidden.
void CharacterScroller::RefreshButtons() {
    CharacterInfo* current = currentCharacter.Get();
    if (!current) {
        ShowButton(selectButon, false);
        ShowButton(unlockButton, false);
        return;
    }
    if (!current->IsUnlocked()) {
        ShowButton(selectButon, false);
        bool affordable = Balance() >= current->characterPrice;
        ShowButton(unlockButton, affordable);
        if (UiButton* unlock = unlockButton.Get()) unlock->interactable = affordable;
    } else {
        ShowButton(unlockButton, false);
        ShowButton(selectButon, true);
    }
}

Handle<CharacterInfo> CharacterScroller::GetNearestCharacter() const {
    Handle<CharacterInfo> nearest;
    float best = 0;
    for (const Handle<CharacterInfo>& car : listCharacter) {
        CharacterInfo* c = car.Get();
        if (!c) continue;
        float d = std::fabs(c->Object().Position().x - characterPosition.x);
        // The first live car is taken whatever its distance, so `best` needs no large starting
        // value.
        if (!nearest || d < best) {
            nearest = car;
            best = d;
        }
    }
    return nearest;
}

void CharacterScroller::MoveAndScaleCharacter(CharacterInfo& car, Vec3 step) {
    car.Object().Translate(step);
}

void CharacterScroller::MoveAll(float dx) {
    for (const Handle<CharacterInfo>& car : listCharacter)
        if (CharacterInfo* c = car.Get()) MoveAndScaleCharacter(*c, {dx, 0, 0});
}

// --- Snap and spin ---------------------------------------------------------------------------

Routine CharacterScroller::SnappingAndRotating(float snapDistance) {
    float a = std::fabs(snapDistance);
    // The speed follows from the distance so that the time stays fixed: 6 units in 0.3 s gives 20
    // units a second.
    float speed = snappingTime > 0 ? a / snappingTime : 0;
    float sign = snapDistance < 0 ? -1.0f : 1.0f;
    float moved = 0;
    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->tick, true, 1.0f);
    while (std::fabs(moved) < a) {
        float r = std::fabs(a - std::fabs(moved));
        // A snapping time of zero (or less) lands at once.
        float s = speed > 0 ? sign * speed * static_cast<float>(Time().deltaTime) : sign * r;
        // Limits the step to what remains, so a long frame cannot carry the row past the centre.
        s = std::clamp(s, -r, r);
        // The last step takes the centred car exactly onto the centre, whatever rounding the
        // earlier steps left in the positions.
        CharacterInfo* current = currentCharacter.Get();
        if (std::fabs(s) >= r && current)
            MoveAll(characterPosition.x - current->Object().Position().x);
        else
            MoveAll(s);
        moved += s;
        co_await NextFrame{};
    }
    // A drag has already stopped the spin, so it restarts here even when the same car is centred
    // again.
    if (!(currentCharacter == lastCurrentCharacter) || !isCurrentCharRotating) {
        if (rotateCR) StopRoutine(rotateCR);
        rotateCR = {};
        isCurrentCharRotating = false;
        StartRotateCurrentCharacter();
    }
}

// Stops the routine in `rotateCR` before starting another, so two spins started here never add up
// to double speed.
void CharacterScroller::StartRotateCurrentCharacter() {
    if (rotateCR) StopRoutine(rotateCR);
    rotateCR = {};
    isCurrentCharRotating = false;
    if (!currentCharacter) return;
    // The routine keeps its own handle to the car, so a later change of `currentCharacter` does
    // not redirect it; the spin has to be restarted.
    rotateCR = StartRoutine(RotatingCharacter(currentCharacter));
    isCurrentCharRotating = true;
}

// Without `isResetRotation` the car keeps the angle it had when the spin stopped.
void CharacterScroller::StopRotateCurrentCharacter(bool isResetRotation) {
    if (rotateCR) StopRoutine(rotateCR);
    rotateCR = {};
    isCurrentCharRotating = false;
    if (isResetRotation && currentCharacter) StartRoutine(ResetingCharRotation(currentCharacter));
}

Routine CharacterScroller::RotatingCharacter(Handle<CharacterInfo> car) {
    for (;;) {
        if (CharacterInfo* c = car.Get()) {
            SceneObject& object = c->Object();
            Vec3 angles = object.LocalEulerAngles();
            angles.y += rotatingSpeed * static_cast<float>(Time().deltaTime);
            object.SetLocalEulerAngles(angles);
        }
        co_await NextFrame{};
    }
}

Routine CharacterScroller::ResetingCharRotation(Handle<CharacterInfo> car) {
    CharacterInfo* c = car.Get();
    if (!c) co_return;
    Vec3 start = c->Object().LocalEulerAngles();
    // Folding the yaw into [0, 360) puts it at or above a rest yaw of 0, which makes the turn run
    // downwards: from 270 degrees it takes 1.5 s.
    start.y = Yaw(c->Object());
    Vec3 end = originalAngles;
    // Turns back at 180 degrees a second by decreasing yaw.
    float duration = std::fabs(end.y - start.y) / 180.0f;
    float t = 0;
    while (t < duration) {
        // Time advances before the pose is set, so the last pass reaches a factor of 1 and lands
        // exactly on the rest angles.
        t += static_cast<float>(Time().deltaTime);
        if (CharacterInfo* live = car.Get())
            live->Object().SetLocalEulerAngles(Lerp(start, end, Clamp01(t / duration)));
        co_await NextFrame{};
    }
}

// --- Buttons ---------------------------------------------------------------------------------

void CharacterScroller::UnlockBtn() {
    CharacterInfo* current = currentCharacter.Get();
    if (!current || !current->Unlock()) return;
    // Tint and buttons are updated here because Update skips RefreshButtons while the current and
    // last car are the same.
    Tint(*current, unlockColor);
    ShowButton(unlockButton, false);
    ShowButton(selectButon, true);
    if (SoundManager* sound = SoundService()) {
        sound->PlaySound(sound->unlock, true, 1.0f);
        sound->PlaySound(sound->coin, true, 1.0f);
    }
}

void CharacterScroller::SelectBtn() {
    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->button, true, 1.0f);
    CharacterInfo* current = currentCharacter.Get();
    if (CharacterManager* catalogue = Catalogue(); catalogue && current)
        catalogue->SetSelectedIndex(current->characterSequenceNumber);
    BackBtn();
}

void CharacterScroller::BackBtn() {
    if (SoundManager* sound = SoundService()) sound->PlaySound(sound->button, true, 1.0f);
    GetScene().GetEngine().LoadScene("Gameplay");
}

}  // namespace lr
