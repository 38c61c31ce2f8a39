#pragma once
// A picture of the 3D scene alone, read before the UI is drawn over it.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/scene_extension.h"
#include "platform/image/image.h"

namespace lr {

class Scene;

/// Requests for the next frame's 3D scene without its overlays (the HUD, menus, banners).
/// RenderSystem serves them in the render phase, right after the scene is drawn and before the
/// first overlay, so the picture shows the world as the camera saw it.
class SceneCapture final : public SceneExtension {
  public:
    /// Where a requested picture lands: empty until a render phase has drawn the scene (so
    /// still empty after a headless frame), then the frame as an RGBA image, rows top to
    /// bottom (an invalid image when it could not be read).
    using Slot = std::shared_ptr<std::optional<Image>>;

    explicit SceneCapture(Scene&) {}
    /// Asks for the scene of the next frame drawn. Dropping the slot withdraws the request.
    Slot Request();
    /// True while a request whose slot is still held waits.
    bool Pending();
    /// Render phase, after the scene: fills every waiting slot with `frame` (a copy each, the
    /// last one takes it) and forgets the requests.
    void Serve(Image frame);

  private:
    std::vector<std::weak_ptr<std::optional<Image>>> waiting_;
};

}  // namespace lr
