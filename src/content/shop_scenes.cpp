#include "content/shop_scenes.h"

#include "content/screens/shop_screens.h"
#include "content/service_holder.h"
#include "content/showroom.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "screens/stage_framing.h"
#include "services/character_manager.h"
#include "services/services_manager.h"

namespace lr {
namespace {

// The upgrade shop frames the car high on the screen, over the two upgrade cards.
constexpr ShowroomFraming kUpgradeFraming{{0, 4.4f, -15.5f}, {0, -1.7f, 0}, 40.0f};
// In a wide window the cards flank the car, which then stands larger in the middle.
constexpr ShowroomFraming kUpgradeWideFraming{{0, 3.4f, -11.0f}, {0, 0.3f, 0}, 40.0f};
// Where the upgrade framing shows the stage centre on a 9:16 phone, in canvas units from the
// top; taller phones show the car larger and lower, over the cards.
constexpr float kUpgradeStageFromTop = 460.0f;
constexpr float kUpgradeTallZoom = 0.8f;
constexpr float kUpgradeTallLift = 50.0f;
constexpr float kUpgradeTallDrop = 0.34f;
// The carousel keeps the car a little above the middle, between the title and the buttons.
constexpr ShowroomFraming kCharacterFraming{{0, 3.2f, -13.0f}, {0, 0.5f, 0}, 40.0f};
// In a wide window the car stands nearer, its centre this many canvas units under the top.
constexpr float kCharacterWideStageFromTop = 665.0f;
constexpr float kCharacterWideDistanceScale = 0.8f;
// On a phone taller than 9:16 the car grows, is seen a little more from above and stands
// lower, filling the extra height over the swipe hint.
constexpr float kCharacterTallZoom = 0.4f;
constexpr float kCharacterTallLift = 30.0f;
constexpr float kCharacterTallDrop = 0.36f;

void ShowSelectedCar(Scene& scene) {
    ServicesManager* services = ServicesManager::Instance.Get();
    CharacterManager* catalogue = services ? services->CharacterManager() : nullptr;
    SceneObject* car = catalogue ? catalogue->Character(catalogue->SelectedIndex()) : nullptr;
    if (!car) return;
    SceneObject& shown = scene.Instantiate(*car);
    shown.SetName("SelectedCar");
    shown.SetPosition(showroom::kStageCentre);
    shown.SetEulerAngles({0, showroom::kShowYaw, 0});
}

}  // namespace

void BuildUpgradeScene(Scene& scene, const GameContent& content) {
    EnsureServiceHolder(scene, content);
    SceneObject& camera = BuildShowroom(scene, kUpgradeFraming);
    ShowSelectedCar(scene);
    StageFraming& framing = camera.AddComponent<StageFraming>();
    framing.stageCentre = showroom::kStageCentre;
    framing.stageFromTop = kUpgradeStageFromTop;
    framing.tallZoom = kUpgradeTallZoom;
    framing.tallLift = kUpgradeTallLift;
    framing.tallDrop = kUpgradeTallDrop;
    framing.hasWidePose = true;
    framing.widePosition = kUpgradeWideFraming.cameraPosition;
    framing.wideAngles = ShowroomCameraAngles(kUpgradeWideFraming);
    BuildUpgradeScreens(scene);
}

void BuildCharacterScene(Scene& scene, const GameContent& content) {
    EnsureServiceHolder(scene, content);
    SceneObject& camera = BuildShowroom(scene, kCharacterFraming);
    // The car and its name stand just under the title, whatever the phone's shape; on its side
    // the car comes nearer, to fill the height between the title and the buttons.
    StageFraming& framing = camera.AddComponent<StageFraming>();
    framing.stageCentre = showroom::kStageCentre;
    framing.wideStageFromTop = kCharacterWideStageFromTop;
    framing.wideDistanceScale = kCharacterWideDistanceScale;
    framing.tallZoom = kCharacterTallZoom;
    framing.tallLift = kCharacterTallLift;
    framing.tallDrop = kCharacterTallDrop;
    BuildCharacterScreens(scene);
}

}  // namespace lr
