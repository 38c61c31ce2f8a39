#pragma once
// Draws the UI's triangles with GL ES 3: programs for plain shapes (no texture) and the rims
// of rounded ones, one for plain text, one for pictures and one for glyphs with an outline or
// a shadow; one vertex buffer, the glyph atlas and the sprite textures.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/ui_mesh.h"

namespace lr {

/// The UI's GL objects on one context. Make it, draw with it and destroy it with that context
/// current on the frame-loop thread. Textures are uploaded on first use and again when their
/// Version() changes; their GL copies are deleted once the texture itself is gone.
class UiGlRenderer {
  public:
    /// Builds the programs and buffers on the current context; nullptr (one log line) when the
    /// shaders do not build.
    static std::unique_ptr<UiGlRenderer> Create();
    ~UiGlRenderer();
    UiGlRenderer(const UiGlRenderer&) = delete;
    UiGlRenderer& operator=(const UiGlRenderer&) = delete;

    /// The context it was made on.
    void* Context() const { return context_; }
    /// Forgets the GL objects without deleting them (their context is gone).
    void Abandon() { abandoned_ = true; }

    /// Draws `mesh` over the current framebuffer of `width` x `height` pixels with straight
    /// alpha blending, inside the scissor as it is set (if on), uploading what changed in
    /// `atlas`. Returns the draw calls issued.
    int Draw(const UiMesh& mesh, GlyphAtlas& atlas, int width, int height);
    /// Uploads the pictures of `pictures` ahead of the frame that first draws them, at least one
    /// and then until `budgetMs` have passed, and takes them off the list (those not on the GPU
    /// yet, with their pixels still on their way, too: their first draw uploads them).
    void Preload(std::vector<TextureRef>& pictures, double budgetMs);
    /// True until every draw state of the warm-up has been met (see ui_gl_warm_up.cpp).
    bool WarmingUp() const;
    /// True when `texture`'s current pixels are on the GPU.
    bool IsUploaded(const TextureRef& texture) const;

  private:
    UiGlRenderer() = default;
    bool Init();
    void UploadAtlas(GlyphAtlas& atlas);
    /// In the frames after the first, draws nothing with the next programs and states whose
    /// first use would be slow in a later frame (ui_gl_warm_up.cpp); leaves straight-alpha
    /// blending on, sampler 0 unbound and the UI's vertex array bound.
    void WarmUp();
    void MakeWarmUpTextures();
    GLuint TextureName(const TextureRef& texture);
    void CollectTextures();
    /// The sampler `batch` is drawn with: the cheapest filter that samples what the texture's
    /// own filter would (0 = the texture's own).
    GLuint SamplerFor(const UiMesh& mesh, const UiBatch& batch) const;

    struct CachedTexture {
        std::weak_ptr<Texture> texture;
        GLuint name = 0;
        uint64_t version = 0;
    };

    void* context_ = nullptr;
    bool abandoned_ = false;
    GlProgram shapeProgram_;  // plain colour, no texture
    GLint shapeScreenUniform_ = -1;
    GlProgram roundedProgram_;  // plain colour through the rounded mask
    GLint roundedScreenUniform_ = -1;
    GlProgram textProgram_;  // plain text from the glyph atlas
    GLint textScreenUniform_ = -1, textTextureUniform_ = -1;
    GlProgram program_;  // pictures
    GLint screenUniform_ = -1, textureUniform_ = -1;
    GlProgram roundedPictureProgram_;  // pictures through the rounded mask
    GLint roundedPictureScreenUniform_ = -1, roundedPictureTextureUniform_ = -1;
    GlProgram glyphProgram_;  // glyphs with an outline or a shadow
    GLint glyphScreenUniform_ = -1, glyphTextureUniform_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    int drawnFrames_ = 0;
    size_t warmUpStep_ = 0;
    // Tiny textures of each kind pictures come in (see ui_gl_warm_up.cpp).
    GLuint warmUpTextures_[4] = {};
    // The glyph atlas on the GPU, a new texture at each change: see UploadAtlas.
    GLuint atlasTexture_ = 0;
    GLuint nearestSampler_ = 0, linearSampler_ = 0;
    int atlasSize_ = 0;
    uint64_t atlasGeneration_ = 0;
    // Set when a picture's CPU copy was let go this frame (see Draw).
    bool releasedPixels_ = false;
    std::unordered_map<const Texture*, CachedTexture> textures_;
};

}  // namespace lr
