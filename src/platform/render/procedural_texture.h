#pragma once
// Textures drawn by code: noise, stripes and dashes, gradients, checkers, soft blobs.
// Every helper returns a new texture (owned by the caller's references); bad sizes are
// clamped to at least 1x1.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace lr {

/// Tileable value noise blended between `dark` and `light`. `cells` is the coarsest noise
/// feature count across the texture, `octaves` the finer layers (each half the size, half the
/// weight). The same seed gives the same pixels.
TextureRef NoiseTexture(int size, Color dark, Color light, int cells = 8, int octaves = 3,
                        uint32_t seed = 1);

/// Which way stripes run.
enum class StripeDirection : uint8_t { Horizontal, Vertical };

/// `count` stripes of `stripe` on `background`, each covering `fill` (0..1) of its period.
/// Vertical stripes run top to bottom (a period along x); horizontal ones along x. With one
/// horizontal stripe of fill 0.5 on a texture mapped along a road, that is a dashed line.
TextureRef StripesTexture(int width, int height, Color background, Color stripe, int count = 1,
                          float fill = 0.5f,
                          StripeDirection direction = StripeDirection::Horizontal);

/// A lane-marking tile: a `lineWidth` (0..1 of the width) line centred horizontally, drawn over
/// `dashFill` (0..1) of the height, on a transparent background. Tiled along V it dashes.
TextureRef DashTexture(int width, int height, Color line, float lineWidth = 0.5f,
                       float dashFill = 0.5f);

/// A vertical gradient from `top` (first row) to `bottom` (last row), `width` pixels wide.
TextureRef VerticalGradientTexture(int height, Color top, Color bottom, int width = 1);

/// A `cells` x `cells` checkerboard of `a` and `b` (a at the top-left).
TextureRef CheckerTexture(int size, int cells, Color a, Color b);

/// A round soft spot: `color` at the centre fading to transparent at the edge
/// (alpha falls off as (1 - r²)^falloff). Blob shadows, glows.
TextureRef RadialGradientTexture(int size, Color color, float falloff = 2.0f);

/// Converts a colour to packed RGBA bytes (each channel clamped to 0..1).
void ColorToBytes(Color c, uint8_t out[4]);

}  // namespace lr
