/*
 * Builds the basic elements that the screens are put together from: plain nodes, boxes, labels,
 * icons and buttons. Node creates the object with its rectangle, and the richer builders add their
 * image, text or button to it. Painted pictures go through Picture into a ScreenPictures store,
 * under a key that spells out the look, so that equal looks share one texture. New objects belong
 * to the scene, and the builders return references to them for the caller to adjust.
 */
#include "content/screens/screen_widgets.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "content/screens/button_painter.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lr {
namespace {

// Icons are painted at this one size whatever size they are shown at, so each needs a single
// picture.
constexpr int kIconPixels = 128;

// `inset` is the total taken off each axis, not the amount per side: 6 leaves 3 at either end. A
// negative inset makes the element larger than its parent.
UiRect& StretchRect(SceneObject& object, Vec2 inset = {0, 0}, Vec2 offset = {0, 0}) {
    UiRect& rect = object.AddComponent<UiRect>();
    rect.Stretch();
    rect.sizeDelta = {-inset.x, -inset.y};
    rect.anchoredPosition = offset;
    return rect;
}

// Names the look of a painted picture: equal looks share one picture.
std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    char number[32];
    for (float v : values) {
        // Nine significant digits tell any two different floats apart, so close but unequal looks
        // never share a picture. Icon value 1 at 128 pixels gives "icon 1 128".
        std::snprintf(number, sizeof number, " %.9g", static_cast<double>(v));
        key += number;
    }
    return key;
}

}  // namespace

ScreenWidgets::ScreenWidgets(Scene& scene) : scene_(scene), pictures_(ScreenPictures::Shared()) {
    // Without a shared store the kit owns one, so pictures are still shared among the elements
    // built by this kit.
    if (!pictures_) {
        ownPictures_ = std::make_unique<ScreenPictures>();
        pictures_ = ownPictures_.get();
    }
}

TextureRef ScreenWidgets::Picture(const std::string& key, int width, int height,
                                  std::function<Image()> paint) {
    return pictures_->Get(key, width, height, std::move(paint));
}

SceneObject& ScreenWidgets::Node(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos,
                                 Vec2 size) {
    SceneObject& object = scene_.CreateObject(std::move(name), &parent);
    object.AddComponent<UiRect>(anchor, pos, size);
    return object;
}

SceneObject& ScreenWidgets::Stretch(SceneObject& parent, std::string name) {
    SceneObject& object = scene_.CreateObject(std::move(name), &parent);
    StretchRect(object);
    return object;
}

UiImage& ScreenWidgets::Box(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                            Color color, float radius) {
    SceneObject& object = Node(parent, std::move(name), anchor, pos, size);
    UiImage& image = object.AddComponent<UiImage>(color);
    image.cornerRadius = radius;
    return image;
}

UiText& ScreenWidgets::Label(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos,
                             Vec2 size, std::string text, const LabelStyle& style) {
    SceneObject& object = Node(parent, std::move(name), anchor, pos, size);
    UiText& label = object.AddComponent<UiText>(std::move(text), style.size, style.color);
    label.bold = style.bold;
    label.align = style.align;
    label.outlineWidth = style.outline;
    label.outlineColor = screen_colors::kInk;
    if (style.outline > 0) {
        // y points up here, so the negative offset drops the shadow: 5.28 units at size 88, and
        // the minimum of 2 at size 32.
        label.shadowOffset = {0, -std::max(2.0f, style.size * 0.06f)};
        label.shadowColor = Color::Black().WithAlpha(0.45f);
    }
    label.bestFit = true;
    // Text too long for its box may shrink, but to no less than half the styled size.
    label.minFontSize = style.size * 0.5f;
    return label;
}

UiImage& ScreenWidgets::IconImage(SceneObject& parent, Icon icon, Vec2 anchor, Vec2 pos, float size,
                                  Color tint) {
    SceneObject& object = Node(parent, "Icon", anchor, pos, {size, size});
    UiImage& image = object.AddComponent<UiImage>(tint);
    image.sprite = IconTexture(icon);
    image.preserveAspect = true;
    return image;
}

ButtonParts ScreenWidgets::Button(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pos,
                                  Vec2 size, Color base, float radius, ButtonHandler onClick) {
    SceneObject& root = Node(parent, std::move(name), anchor, pos, size);
    ButtonLook look = ButtonLook::For(size, radius);

    // Shadow, rim, lip, face and gloss are painted into one picture: one quad to blend instead
    // of five stacked ones.
    SceneObject& body = scene_.CreateObject("Body", &root);
    // The body reaches kMargin beyond the root on every side, since the picture includes the
    // shadow; the root keeps the requested size for layout.
    StretchRect(body, {-2 * ButtonLook::kMargin, -2 * ButtonLook::kMargin});
    UiImage& bodyImage = body.AddComponent<UiImage>();
    Vec2 pixels = PaintedButtonSize(look);
    // Everything that sets buttons apart must be in the key, or two different ones would get the
    // same picture. The lambda copies its values because the store may keep it after this call
    // returns.
    bodyImage.sprite = Picture(Key("button", {look.size.x, look.size.y, look.radius, look.edge,
                                              look.lip, base.r, base.g, base.b, base.a}),
                               static_cast<int>(pixels.x), static_cast<int>(pixels.y),
                               [look, base] { return PaintButton(look, base); });

    SceneObject& face = scene_.CreateObject("Face", &root);
    // Content is centred on the face, not on the whole button: with edge 3 and lip 8 the rectangle
    // is 14 shorter and 4 higher, leaving 3 units above and 11 below.
    StretchRect(face, {look.edge * 2, look.edge * 2 + look.lip}, {0, look.lip * 0.5f});

    UiButton& button = root.AddComponent<UiButton>(std::move(onClick));
    button.targetImage = &bodyImage;
    button.pressedColor = {0.8f, 0.8f, 0.8f, 1};
    button.disabledColor = {0.72f, 0.72f, 0.76f, 1};
    return {root, face, button};
}

ButtonParts ScreenWidgets::RoundIconButton(SceneObject& parent, std::string name, Vec2 anchor,
                                           Vec2 pos, float size, Color base, Icon icon,
                                           ButtonHandler onClick) {
    // A corner radius of half the size turns the square into a circle.
    ButtonParts parts = Button(parent, std::move(name), anchor, pos, {size, size}, base,
                               size * 0.5f, std::move(onClick));
    IconImage(parts.content, icon, {0.5f, 0.5f}, {0, 0}, size * 0.52f);
    return parts;
}

TextureRef ScreenWidgets::IconTexture(Icon icon) {
    // The picture is painted white and coloured by the image's tint, so one texture serves every
    // colour of an icon.
    return Picture(Key("icon", {static_cast<float>(icon), kIconPixels}), kIconPixels, kIconPixels,
                   [icon] { return PaintIcon(icon, kIconPixels); });
}

TextureRef ScreenWidgets::RingTexture() {
    // The fixed key is enough because size and thickness never vary. The revive screen pairs this
    // picture with kRingHole, so a new thickness here concerns that constant too.
    return Picture("ring", 256, 256, [] { return PaintRing(256, 34); });
}

}  // namespace lr
