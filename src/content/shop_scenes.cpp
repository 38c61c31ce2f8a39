#include "content/shop_scenes.h"

#include "content/screens/shop_screens.h"
#include "content/service_holder.h"
#include "content/showroom.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "screens/landscape_layout.h"
#include "screens/stage_framing.h"
#include "services/character_manager.h"
#include "services/services_manager.h"

namespace lr {
namespace {

// The upgrade shop frames the car high on the screen, over the two upgrade cards.
constexpr ShowroomFraming kUpgradeFraming{{0, 4.4f, -15.5f}, {0, -1.7f, 0}, 40.0f};
// In a wide window the cards flank the car, which then stands larger in the middle.
constexpr ShowroomFraming kUpgradeWideFraming{{0, 3.4f, -11.0f}, {0, 0.3f, 0}, 40.0f};
// The carousel keeps the car a little above the middle, between the title and the buttons.
constexpr ShowroomFraming kCharacterFraming{{0, 3.2f, -13.0f}, {0, 0.5f, 0}, 40.0f};
// In a wide window the car stands nearer, its centre this many canvas units under the top.
constexpr float kCharacterWideStageFromTop = 665.0f;
constexpr float kCharacterWideDistanceScale = 0.8f;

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
    SceneObject& screens = BuildUpgradeScreens(scene);
    if (LandscapeLayout* landscape = screens.GetComponent<LandscapeLayout>())
        landscape->Add(camera, kUpgradeWideFraming.cameraPosition,
                       ShowroomCameraAngles(kUpgradeWideFraming));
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
    BuildCharacterScreens(scene);
}

}  // namespace lr
