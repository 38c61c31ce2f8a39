#pragma once
// Images: coloured or textured rectangles with rounded corners, nine-slicing and fills.

#include <cstdint>

#include "platform/render/texture.h"
#include "platform/ui/picture_copies.h"
#include "platform/ui/ui_graphic.h"

namespace lr {

/// How an image is partly filled (health bars, countdown covers).
enum class FillMethod : uint8_t {
    None,        ///< always whole
    Horizontal,  ///< from the left or right edge
    Vertical,    ///< from the bottom or top edge
    Radial360,   ///< a sweep around the centre, starting at the middle of one side
};

/// Where a fill starts. Horizontal uses Left or Right, Vertical uses Bottom or Top (other values
/// read as Left and Bottom); Radial360 starts at the middle of the named side.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

/// Widths of the four edges of a nine-sliced sprite, in sprite pixels.
struct UiEdges {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

/// A convex part of the image that stays after filling: up to two half-planes
/// dot(normal, p) >= offset in the image's local units (none = the whole image).
struct FillRegion {
    int planes = 0;
    Vec2 normal[2];
    float offset[2] = {0, 0};
};

/// The regions left visible in `rect` by a fill; returns how many (0 = nothing visible).
int BuildFillRegions(Rect rect, FillMethod method, FillOrigin origin, bool clockwise, float amount,
                     FillRegion out[2]);

/// A rectangle filling its UiRect: `color` times the sprite (none = plain colour), optionally
/// with rounded corners, nine-sliced edges and a partial fill.
class UiImage final : public ComponentOf<UiImage, UiGraphic> {
  public:
    UiImage() = default;
    explicit UiImage(Color c) : color(c) {}

    Color color = Color::White();
    /// The picture drawn (straight alpha); none = a solid rectangle of `color`.
    TextureRef sprite;
    /// Nine-slice edges of the sprite: corners keep their size, edges and centre stretch.
    /// All zero = the sprite is stretched over the whole rectangle.
    UiEdges sliceBorder;
    /// Canvas units per sprite pixel for the nine-slice edges.
    float borderScale = 1;
    /// Draws the centre slice of a nine-sliced sprite; off for a frame whose centre is clear,
    /// which would cost a blended pixel over everything inside it and show nothing.
    bool fillCenter = true;
    /// Corner radius in canvas units (0 = square corners); limited to half the shorter side.
    float cornerRadius = 0;
    /// Fits the sprite inside the rectangle keeping its aspect (simple, not sliced, sprites).
    bool preserveAspect = false;
    /// A round sprite (a disc or a ring filling the rectangle as an ellipse) is drawn as a band
    /// of quads around its centre instead of the whole rectangle, so its clear corners and hole
    /// cost no pixels: the band's inner edge as a share of the half size, at or inside where
    /// the sprite's hole begins (0 = a disc). Negative = not round. Simple sprites only.
    float roundInner = -1;

    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Visible fraction, clamped to [0, 1] when drawn.
    float fillAmount = 1;
    /// Direction of a radial sweep as seen on screen.
    bool fillClockwise = true;

    /// Sets the tint a button gives this image in frame `frame` (multiplied with `color`);
    /// without a call in a frame the image is drawn untinted.
    void ApplyTint(Color tint, int64_t frame) {
        tint_ = tint;
        tintFrame_ = frame;
    }
    /// The colour drawn in frame `frame`: `color` times that frame's tint.
    Color DrawnColor(int64_t frame) const {
        return tintFrame_ == frame ? Tinted(color, tint_) : color;
    }

    void Paint(const UiLayout& layout, UiPaintContext& context) override;

  private:
    Color tint_ = Color::White();
    // A simple sprite shrunk on screen is drawn from a copy at its drawn size.
    PictureSizing sizing_;
    int64_t tintFrame_ = -1;
};

/// Rectangle of `aspect` (width / height) fitted inside `rect`, centred.
Rect FitAspect(Rect rect, float aspect);

/// Adds `quad` clipped by each fill region to the mesh.
void AddFilledPolygon(UiMesh& mesh, const UiPolygon& quad, const FillRegion* regions,
                      int regionCount, const UiShapeStyle& style);

/// Adds `r`'s band between `inner` (a share of the half size; 0 = from the centre) and its
/// ellipse's edge as quads textured as the whole rectangle, clipped by each fill region.
void AddRoundBand(UiMesh& mesh, Rect r, float inner, const FillRegion* regions, int regionCount,
                  const UiShapeStyle& style);

}  // namespace lr
