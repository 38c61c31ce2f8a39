#pragma once
// The screens' procedural pictures: icons, glossy button faces, panels and bar frames.

#include "platform/core/math.h"
#include "platform/image/image.h"

namespace lr {

/// The icons of the gameplay screens, drawn from simple shapes.
enum class Icon {
    Heart,
    Coin,
    Play,
    Restart,
    Leaderboard,
    Car,
    Upgrade,
    Star,
    Share,
    Gear,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Back,
    Video,
    Gift,
    Skip,
    Lock,
    Check,
    Plus,
    Pause,
    Close,
};

/// A square `size` x `size` picture of `icon` in `color` on transparency. The coin keeps its
/// own gold colours.
Image PaintIcon(Icon icon, int size, Color color = Color::White());

/// A glossy rounded button face of `width` x `height` pixels in `base` colour, with a darker
/// lip along the bottom and a dark outline. `radius` is the corner radius in pixels.
Image PaintButtonFace(int width, int height, Color base, float radius);

/// A glossy round button face of `size` pixels across.
Image PaintRoundButtonFace(int size, Color base);

/// A rounded panel: fill, outline and a soft drop shadow (for cards, pills and bar frames).
Image PaintPanel(int width, int height, Color fill, Color outline, float radius,
                 float outlineWidth);

/// A plain rounded box in white, for bars that are tinted and filled at run time.
Image PaintRoundedBox(int width, int height, float radius);

/// A white ring of `thickness` pixels, `size` across, for radial countdowns tinted at run time.
Image PaintRing(int size, float thickness);

/// A hollow photo frame for nine-slicing: a transparent margin of `shadow` pixels holding a soft
/// shadow, then a white border `border` pixels wide with outer corner `radius`, and a
/// transparent centre. `size` pixels square.
Image PaintPhotoFrame(int size, float shadow, float border, float radius);

}  // namespace lr
