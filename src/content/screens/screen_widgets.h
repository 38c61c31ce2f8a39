#pragma once
// Building blocks of the gameplay screens' layout: anchored nodes, rounded boxes, outlined
// labels, icons and glossy buttons, all made of the UI toolkit's parts.

#include <functional>
#include <memory>
#include <string>

#include "content/screens/screen_icons.h"
#include "content/screens/screen_pictures.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/ui/button_handler.h"
#include "platform/ui/text_layout.h"

namespace lr {

class Scene;
class SceneObject;
class UiButton;
class UiImage;
class UiText;

/// The palette of the screens.
namespace screen_colors {
inline constexpr Color kGreen = Color::Hex(0x35c84a);
inline constexpr Color kOrange = Color::Hex(0xff9a1f);
inline constexpr Color kBlue = Color::Hex(0x2f86eb);
inline constexpr Color kPurple = Color::Hex(0x9a4fe0);
inline constexpr Color kRed = Color::Hex(0xe8434f);
inline constexpr Color kTeal = Color::Hex(0x14b8a6);
inline constexpr Color kGrey = Color::Hex(0x7d8796);
inline constexpr Color kYellow = Color::Hex(0xffd23f);
inline constexpr Color kInk = Color::Hex(0x1a1530);  ///< text outlines and dark rims
inline constexpr Color kPanel = Color::Hex(0x16202e, 0.78f);
}  // namespace screen_colors

/// A glossy button: `root` takes the presses, `content` is the face to put icons and labels on.
struct ButtonParts {
    SceneObject& root;
    SceneObject& content;
    UiButton& button;
};

/// How a label looks.
struct LabelStyle {
    float size = 40;
    Color color = Color::White();
    bool bold = true;
    float outline = 3;  ///< canvas units; 0 = none
    TextAlign align = TextAlign::Center;
};

/// Makes the pieces of the screens under a canvas. Pictures (icons, button bodies, rings) are
/// painted once and shared by every image that shows them: kept in the service holder's
/// ScreenPictures for the whole run, or by the kit alone when the scene has no holder.
class ScreenWidgets {
  public:
    explicit ScreenWidgets(Scene& scene);

    /// An empty element `size` units large whose pivot sits at `pos` from `anchor` of its parent.
    SceneObject& Node(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
    /// An empty element covering its parent.
    SceneObject& Stretch(SceneObject& parent, std::string name);
    /// A rounded box of `color` (radius in canvas units).
    UiImage& Box(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Color color, float radius);
    /// An outlined label in a box of `size`.
    UiText& Label(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                  std::string text, const LabelStyle& style);
    /// An icon picture `size` units square.
    UiImage& IconImage(SceneObject& parent, Icon icon, Vec2 anchor, Vec2 pos, float size,
                       Color tint = Color::White());
    /// A glossy rounded button named `name` (its handler's name) calling `onClick`.
    ButtonParts Button(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                       Color base, float radius, ButtonHandler onClick);
    /// A round glossy button with one icon.
    ButtonParts RoundIconButton(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos,
                                float size, Color base, Icon icon, ButtonHandler onClick);

    /// The shared picture of `icon` (white, tinted by the image showing it; the coin keeps
    /// its own colours).
    TextureRef IconTexture(Icon icon);
    /// A shared white ring picture for radial countdowns.
    TextureRef RingTexture();
    /// Inside this share of the ring picture's half size it is clear (for UiImage::roundInner;
    /// its hole begins at 0.73, less a texel for filtering).
    static constexpr float kRingHole = 0.7f;
    /// The shared picture named `key`, `width` x `height` pixels, painted by `paint` the first
    /// time it is asked for (in the background, see Texture::Painted: `paint` must read only
    /// what it captured).
    TextureRef Picture(const std::string& key, int width, int height, std::function<Image()> paint);

  private:
    Scene& scene_;
    ScreenPictures* pictures_;
    std::unique_ptr<ScreenPictures> ownPictures_;  // without a service holder
};

}  // namespace lr
