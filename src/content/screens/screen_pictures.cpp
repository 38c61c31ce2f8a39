/*
 * Hands out painted textures by name, so that a picture asked for again is shared instead of
 * painted anew.
 */
#include "content/screens/screen_pictures.h"

#include <utility>

#include "platform/core/scene_object.h"
#include "services/services_manager.h"

namespace lr {

TextureRef ScreenPictures::Get(const std::string& key, int width, int height,
                               std::function<Image()> paint) {
    // The lookup adds an empty entry for a new key; for a known one, size and `paint` are ignored.
    TextureRef& picture = pictures_[key];
    if (!picture) {
        picture = Texture::Painted(width, height, std::move(paint));
        picture->wrap = TextureWrap::Clamp;
    }
    return picture;
}

ScreenPictures* ScreenPictures::Shared() {
    ServicesManager* services = ServicesManager::Instance.Get();
    return services ? services->Object().GetComponent<ScreenPictures>() : nullptr;
}

}  // namespace lr
