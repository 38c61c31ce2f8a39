#include "content/screens/screen_widgets.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lr {
namespace {

constexpr int kIconPixels = 128;

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

UiRect& StretchRect(SceneObject& object, Vec2 inset = {0, 0}, Vec2 offset = {0, 0}) {
    UiRect& rect = object.AddComponent<UiRect>();
    rect.Stretch();
    rect.sizeDelta = {-inset.x, -inset.y};
    rect.anchoredPosition = offset;
    return rect;
}

}  // namespace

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
        label.shadowOffset = {0, -std::max(2.0f, style.size * 0.06f)};
        label.shadowColor = Color::Black().WithAlpha(0.45f);
    }
    label.bestFit = true;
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
                                  Vec2 size, Color base, float radius,
                                  ButtonHandler onClick) {
    SceneObject& root = Node(parent, std::move(name), anchor, pos, size);
    float h = size.y;
    float edge = std::max(3.0f, h * 0.035f);
    float lip = std::max(6.0f, h * 0.08f);

    // Layers from the bottom: soft shadow, dark rim, darker lip, the face, a gloss on the face.
    SceneObject& shadow = scene_.CreateObject("Shadow", &root);
    StretchRect(shadow, {-4, 0}, {0, -6});
    shadow.AddComponent<UiImage>(Color::Black().WithAlpha(0.28f)).cornerRadius = radius + 2;

    SceneObject& rim = scene_.CreateObject("Rim", &root);
    StretchRect(rim);
    rim.AddComponent<UiImage>(Shade(base, 0.42f)).cornerRadius = radius;

    SceneObject& lipObject = scene_.CreateObject("Lip", &root);
    StretchRect(lipObject, {edge * 2, edge * 2});
    lipObject.AddComponent<UiImage>(Shade(base, 0.72f)).cornerRadius = radius - edge;

    SceneObject& face = scene_.CreateObject("Face", &root);
    StretchRect(face, {edge * 2, edge * 2 + lip}, {0, lip * 0.5f});
    UiImage& faceImage = face.AddComponent<UiImage>(base);
    faceImage.cornerRadius = radius - edge;

    float faceH = h - edge * 2 - lip;
    float glossInset = std::min(radius * 0.6f, size.x * 0.2f);
    SceneObject& gloss = scene_.CreateObject("Gloss", &face);
    UiRect& glossRect = gloss.AddComponent<UiRect>();
    glossRect.anchorMin = {0, 1};
    glossRect.anchorMax = {1, 1};
    glossRect.pivot = {0.5f, 1};
    glossRect.sizeDelta = {-glossInset * 2, faceH * 0.4f};
    glossRect.anchoredPosition = {0, -faceH * 0.07f};
    gloss.AddComponent<UiImage>(Color::White().WithAlpha(0.22f)).cornerRadius = faceH * 0.2f;

    UiButton& button = root.AddComponent<UiButton>(std::move(onClick));
    button.targetImage = &faceImage;
    button.pressedColor = {0.8f, 0.8f, 0.8f, 1};
    button.disabledColor = {0.72f, 0.72f, 0.76f, 1};
    return {root, face, button};
}

ButtonParts ScreenWidgets::RoundIconButton(SceneObject& parent, std::string name, Vec2 anchor,
                                           Vec2 pos, float size, Color base, Icon icon,
                                           ButtonHandler onClick) {
    ButtonParts parts = Button(parent, std::move(name), anchor, pos, {size, size}, base,
                               size * 0.5f, std::move(onClick));
    IconImage(parts.content, icon, {0.5f, 0.5f}, {0, 0}, size * 0.52f);
    return parts;
}

TextureRef ScreenWidgets::IconTexture(Icon icon) {
    TextureRef& texture = icons_[icon];
    if (!texture) {
        texture = std::make_shared<Texture>(PaintIcon(icon, kIconPixels));
        texture->wrap = TextureWrap::Clamp;
    }
    return texture;
}

TextureRef ScreenWidgets::RingTexture() {
    if (!ring_) {
        ring_ = std::make_shared<Texture>(PaintRing(256, 34));
        ring_->wrap = TextureWrap::Clamp;
    }
    return ring_;
}

}  // namespace lr
