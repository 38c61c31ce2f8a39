#pragma once
// The car carousel: every catalogue car in a row, dragged sideways and snapped to the centre.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lr {

class CharacterInfo;
class SceneObject;
class Text3D;
class UiButton;
class UiText;

/// The one behaviour of the "Character" scene. At its first frame it lays a copy of every
/// catalogue car out along world X, the selected car in the centre and the others
/// `spaceBetweenCharacters` apart, tinted `unlockColor` or `lockedColor`. A one-finger drag
/// moves the row with the finger (at the finger's speed times `scrollingSpeed`, once the finger
/// has travelled `thresholdX` pixels since the last sample); on release the car nearest the
/// centre glides there in exactly `snappingTime`. The centred car spins slowly; a drag turns it
/// back to rest first. For the centred car the screen offers the select button (unlocked) or
/// the unlock button (locked and affordable), and shows its price unless it is free. On a
/// desktop the Left and Right arrow keys step to the neighbouring car.
///
/// Scene data: the tuning values and references below; an unwired reference reads none and
/// the step that needs it is skipped. An empty catalogue shows no car and no button.
class CharacterScroller final : public BehaviourOf<CharacterScroller> {
  public:
    // --- Tuning (scene data) ----------------------------------------------------------------
    /// World units between neighbouring cars along X.
    float spaceBetweenCharacters = 10;
    /// Pixels the finger must travel between two drag samples before the row moves.
    float thresholdX = 5;
    /// Spin of the centred car, degrees per second about the up axis.
    float rotatingSpeed = 50;
    /// Seconds every snap takes, whatever the distance.
    float snappingTime = 0.3f;
    /// Drag gain.
    float scrollingSpeed = 0.25f;
    Color lockedColor = Color::Black();
    Color unlockColor = Color::White();

    // --- References (scene data) ------------------------------------------------------------
    /// The coin balance (a screen label, like the upgrade shop's, so it reads the same at any
    /// window shape).
    Handle<UiText> totalCoinsTxt;
    Handle<Text3D> characterPriceTxt;
    /// The group showing the price (hidden for free cars).
    Handle<SceneObject> characterPriceUI;
    Handle<UiButton> selectButon;
    Handle<UiButton> unlockButton;
    /// The centred car's name (optional).
    Handle<Text3D> characterNameTxt;

    // --- Run-time state ----------------------------------------------------------------------
    /// The cars made at the first frame, in catalogue order.
    std::vector<Handle<CharacterInfo>> listCharacter;
    /// The centred car; none with an empty catalogue.
    Handle<CharacterInfo> currentCharacter;
    /// The car that was current before the last completed drag.
    Handle<CharacterInfo> lastCurrentCharacter;
    /// The running spin routine.
    RoutineHandle rotateCR;
    /// Centre of the carousel.
    Vec3 characterPosition{0, 0, 0};
    /// Rest orientation of every car (Euler degrees).
    Vec3 originalAngles{0, 0, 0};
    Vec2 firstPos, currentPos;
    float firstTime = 0, currentTime = 0;
    bool isCurrentCharRotating = false;
    bool isMoving = false;

    CharacterScroller() = default;
    /// A copy keeps the tuning and references, not the cars or routines of the original.
    CharacterScroller(const CharacterScroller& other);

    /// The car nearest the centre along X (earlier in the list on a tie); none when empty.
    Handle<CharacterInfo> GetNearestCharacter() const;
    /// Moves `car` by `step` world units.
    static void MoveAndScaleCharacter(CharacterInfo& car, Vec3 step);
    void StopRotateCurrentCharacter(bool isResetRotation);
    void StartRotateCurrentCharacter();
    /// Routine: glides the row by `snapDistance` along X in `snappingTime` (the last step lands
    /// exactly), then restarts the spin when the centred car changed or was not spinning.
    Routine SnappingAndRotating(float snapDistance);
    /// Routine: spins `car` at `rotatingSpeed` without end.
    Routine RotatingCharacter(Handle<CharacterInfo> car);
    /// Routine: turns `car` back to `originalAngles` at 180 degrees a second.
    Routine ResetingCharRotation(Handle<CharacterInfo> car);

    // --- Button handlers ------------------------------------------------------------------
    /// Buys the centred car (refused when the balance is short); on success recolours it and
    /// swaps the unlock button for the select button.
    void UnlockBtn();
    /// Stores the centred car as the selected one and goes back to "Gameplay".
    void SelectBtn();
    /// Plays the button sound and goes back to "Gameplay" at once (also on Escape or the
    /// phone's back key).
    void BackBtn();

  protected:
    void Start() override;
    void Update() override;

  private:
    void LayOut();
    void FollowPointer();
    void FollowArrowKeys();
    void RefreshPrice();
    void RefreshButtons();
    void MoveAll(float dx);
    void Tint(CharacterInfo& car, Color color);
};

}  // namespace lr
