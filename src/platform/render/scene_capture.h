#pragma once
// A picture of the 3D scene alone, read before the UI is drawn over it.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/scene_extension.h"
#include "platform/image/image.h"

namespace lr {

class Scene;

/// Where a requested picture of the scene lands.
struct ScenePicture {
    /// Set by the render phase that drew the requested scene: its pixels are on their way.
    /// Still false after a headless frame, which draws nothing.
    bool drawn = false;
    /// The picture once read back (usually a frame or two after it was drawn): RGBA, rows top
    /// to bottom, opaque; an invalid image when it could not be read.
    std::optional<Image> image;
};

/// Requests for the next frame's 3D scene without its overlays (the HUD, menus, banners).
/// RenderSystem takes them in the render phase, right after the scene is drawn and before the
/// first overlay, so the picture shows the world as the camera saw it in that frame.
class SceneCapture final : public SceneExtension {
  public:
    using Slot = std::shared_ptr<ScenePicture>;

    explicit SceneCapture(Scene&) {}
    /// Asks for the scene of the next frame drawn. Dropping the slot withdraws the request.
    Slot Request();
    /// True while a request whose slot is still held waits for its frame.
    bool Pending();
    /// Render phase, after the scene: the waiting slots, marked drawn; the requests are
    /// forgotten here, the caller fills the slots once the pixels are read.
    std::vector<Slot> TakeDrawn();
    /// Fills every slot with `frame` (a copy each, the last one takes it).
    static void Fill(const std::vector<Slot>& slots, Image frame);

  private:
    std::vector<std::weak_ptr<ScenePicture>> waiting_;
};

}  // namespace lr
