#include "services/services_manager.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace lr {

Handle<ServicesManager> ServicesManager::Instance;

void ServicesManager::Awake() {
    if (ServicesManager* current = Instance.Get(); current && current != this) {
        // A reloaded scene brought another holder: the one in charge keeps its services, its
        // balance and its music; this copy goes before any of its services starts.
        GetScene().DestroyImmediate(Object());
        return;
    }
    Instance = this;
    GetScene().DontDestroyOnLoad(Object());
}

void ServicesManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

}  // namespace lr
