/*
 * Makes sure a set of services exists and fills it with this game's content. EnsureServiceHolder
 * returns the registry in charge if there is one; otherwise it passes the service builder a
 * callback that adds pictures, sounds, starting coins, car templates, ads and leaderboard
 * settings. BuildCatalogue makes one template object per catalogue entry, which scenes can then
 * instantiate.
 */
#include "content/service_holder.h"

#include <string>

#include "ads/ad_manager.h"
#include "content/ads/ad_services.h"
#include "content/gameplay_assets.h"
#include "content/models/car_catalogue.h"
#include "content/screens/screen_pictures.h"
#include "content/sounds/game_sounds.h"
#include "content/sounds/sound_loader.h"
#include "content/tuning.h"
#include "leaderboard/leaderboard_manager.h"
#include "leaderboard/leaderboard_settings.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/system/paths.h"
#include "services/character_info.h"
#include "services/character_manager.h"
#include "services/coin_manager.h"
#include "services/score_manager.h"
#include "services/service_set.h"
#include "services/services_manager.h"
#include "services/share_manager.h"
#include "services/sound_manager.h"

namespace lr {
namespace {

// The catalogue's car templates: mesh, material, price and trail anchors; kept across loads.
void BuildCatalogue(Scene& scene, CharacterManager& catalogue) {
    // One white material serves every car. The entry's paint goes into BuildCarModel instead, so
    // cars differ by their mesh and not by their material.
    MaterialRef paint = MakeMaterial("player_car", Color::White());
    for (const CatalogueCar& entry : PlayerCatalogue()) {
        std::string name(entry.name);
        CarModel model = BuildCarModel(entry.shape, entry.paint, name.c_str());
        SceneObject& car = scene.CreateTemplate("Car_" + name);
        car.AddComponent<MeshHolder>(model.mesh);
        car.AddComponent<Renderer>(paint).castShadow = true;
        CharacterInfo& info = car.AddComponent<CharacterInfo>();
        info.characterName = name;
        info.characterPrice = entry.price;
        info.isFree = entry.isFree;
        SceneObject& left = scene.CreateObject("LeftTrail", &car);
        left.SetLocalPosition(model.leftTrail);
        SceneObject& right = scene.CreateObject("RightTrail", &car);
        right.SetLocalPosition(model.rightTrail);
        info.leftTrail = &left;
        info.rightTrail = &right;
        scene.DontDestroyOnLoad(car);
        // Templates are appended in catalogue order, and cars are looked up by index, so
        // reordering the catalogue changes which car an index means.
        catalogue.characters.emplace_back(&car);
    }
}

}  // namespace

ServicesManager& EnsureServiceHolder(Scene& scene, const GameContent& content) {
    if (ServicesManager* current = ServicesManager::Instance.Get()) return *current;
    // The callback captures `scene` and `content` by reference, so it must not be kept and run
    // after this function returns.
    ServiceSet services = BuildServiceHolder(scene, [&](const ServiceSet& set) {
        // Having no audio device is allowed: the sound service then simply isn't given one.
        if (content.audio) set.sound->UseAudioDevice(*content.audio);
        // Painted once per run: every scene build after the first reuses them.
        set.object->AddComponent<ScreenPictures>();
        set.object->AddComponent<SoundLoader>();
        set.coins->initialCoins = tuning::kInitialCoins;
        BuildCatalogue(scene, *set.characters);
        set.registry->adManager = &BuildAdServices(scene, *set.object, content);
        set.leaderboard->maxUser = tuning::kLeaderboardMaxUser;
        LeaderboardSettings settings =
            LoadLeaderboardSettings(DataDirectory() / LeaderboardSettings::kFileName);
        // An address supplied by the caller wins over the loaded one, and an empty one leaves the
        // loaded value alone. This has to come before Configure, which receives the finished
        // settings.
        if (!content.leaderboardUrl.empty()) settings.baseUrl = content.leaderboardUrl;
        set.leaderboard->Configure(settings);
    });
    return *services.registry;
}

}  // namespace lr
