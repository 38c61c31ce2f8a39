/*
 * Sizes an object's rectangle to its texture's aspect within maxSize, or to maxSize itself when
 * the texture or a bound is unusable.
 */
#include "screens/picture_fitter.h"

#include "platform/core/scene_object.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_transform.h"

namespace lr {

void PictureFitter::Fit() {
    UiRect* rect = Object().GetComponent<UiRect>();
    if (!rect) return;
    Vec2 size = maxSize;
    UiPicture* picture = Object().GetComponent<UiPicture>();
    if (picture && picture->texture && picture->texture->Width() > 0 &&
        picture->texture->Height() > 0 && maxSize.x > 0 && maxSize.y > 0) {
        float aspect = static_cast<float>(picture->texture->Width()) /
                       static_cast<float>(picture->texture->Height());
        // Relatively wider than the box means width is the limit: a 1000 x 500 texture in 300 x
        // 520 becomes 300 x 150.
        if (aspect > maxSize.x / maxSize.y)
            size = {maxSize.x, maxSize.x / aspect};
        else
            size = {maxSize.y * aspect, maxSize.y};
    }
    rect->sizeDelta = size;
}

}  // namespace lr
