#include "platform/ui/ui_gl_renderer.h"

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/draw_state_log.h"
#include "platform/render/gl_device.h"
#include "platform/system/heap.h"
#include "platform/system/log.h"

namespace lr {

namespace {

// The vertex shader of every UI program; with `premultiplied` the colour reaches the fragment
// shader with its alpha multiplied in, for programs blended as premultiplied.
std::string VertexShader(bool premultiplied) {
    return std::string(R"(#version 300 es
layout(location = 0) in highp vec2 aPosition;
layout(location = 1) in highp vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in highp vec4 aShape;
layout(location = 4) in highp float aRadius;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec4 aShadow;
uniform highp vec2 uScreen;
out highp vec2 vUv;
out vec4 vColor;
out highp vec4 vShape;
out highp float vRadius;
flat out vec4 vOutline;
flat out vec4 vShadow;
void main() {
    vUv = aUv;
)") +
           (premultiplied ? "    vColor = vec4(aColor.rgb * aColor.a, aColor.a);\n"
                          : "    vColor = aColor;\n") +
           R"(    vShape = aShape;
    vRadius = aRadius;
    vOutline = aOutline;
    vShadow = aShadow;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";
}

// A fragment shader whose `colour` statements set the colour `c` from the inputs `declarations`
// names, followed by the rounded-rectangle mask: shapes with a radius fade out over one pixel
// at the signed distance from their rounded edge; `masked` names what the mask multiplies (the
// alpha of a straight colour, all of a premultiplied one).
std::string MaskedFragmentShader(const char* declarations, const char* colour, const char* masked) {
    return std::string("#version 300 es\nprecision mediump float;\n") + declarations + R"(
in highp vec4 vShape;
in highp float vRadius;
out vec4 fragColor;
void main() {
)" + colour +
           R"(
    if (vRadius > 0.0) {
        highp vec2 q = abs(vShape.xy) - (vShape.zw - vec2(vRadius));
        highp float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vRadius;
        )" +
           std::string(masked) +
           R"( *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";
}

// Plain shapes: the vertex colour, no texture. On a software rasteriser the texture fetch is
// most of what a UI pixel costs, so shapes have a program without one; and the rounded mask,
// which costs a third more per pixel even where it is skipped, is left to the rims of rounded
// shapes (the next program). Shapes and text blend premultiplied, which the rasteriser does
// in fewer steps than straight alpha's separate colour and alpha factors.
constexpr const char* kShapeFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The rims of rounded shapes: the vertex colour through the mask.
std::string RoundedFragmentShader() {
    return MaskedFragmentShader("in vec4 vColor;\n", "    vec4 c = vColor;", "c");
}

// Plain text: the vertex colour, the glyph atlas's fill coverage (red) as its alpha.
constexpr const char* kTextFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv).r;
}
)";

// Pictures (straight alpha). The rounded mask costs a picture's pixel about a fifth more even
// where it is skipped, so only rounded pictures' rims take the masked program (the next).
constexpr const char* kPictureFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The rims of rounded pictures: the picture through the mask.
std::string RoundedPictureFragmentShader() {
    return MaskedFragmentShader(R"(uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
)",
                                "    vec4 c = texture(uTexture, vUv) * vColor;", "c.a");
}

// Glyphs with an outline or a shadow: the atlas holds fill, outline and shadow coverage in red,
// green and blue. The three are composed, each with its own colour, and handed to the blend
// premultiplied (as composing gives them, with no division back to straight alpha): the same
// pixels as drawing shadow, outline and fill one over the other. A program of its own, so
// shapes and plain text do not pay for the composition.
constexpr const char* kGlyphFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vShadow;
out vec4 fragColor;
void main() {
    vec3 t = texture(uTexture, vUv).rgb;
    float fill = vColor.a * t.r;
    float outline = vOutline.a * t.g;
    float shadow = vShadow.a * t.b;
    vec3 rgb = mix(mix(vShadow.rgb * shadow, vOutline.rgb, outline), vColor.rgb, fill);
    float a = 1.0 - (1.0 - fill) * (1.0 - outline) * (1.0 - shadow);
    fragColor = vec4(rgb, a);
}
)";

}  // namespace

std::unique_ptr<UiGlRenderer> UiGlRenderer::Create() {
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    std::unique_ptr<UiGlRenderer> r(new UiGlRenderer());
    r->context_ = SDL_GL_GetCurrentContext();
    if (!r->Init()) return nullptr;
    return r;
}

bool UiGlRenderer::Init() {
    const std::string straight = VertexShader(false), premultiplied = VertexShader(true);
    if (!shapeProgram_.Build("UI shapes", premultiplied.c_str(), kShapeFragmentShader) ||
        !roundedProgram_.Build("UI rounded shapes", premultiplied.c_str(),
                               RoundedFragmentShader().c_str()) ||
        !textProgram_.Build("UI text", premultiplied.c_str(), kTextFragmentShader) ||
        !program_.Build("UI pictures", straight.c_str(), kPictureFragmentShader) ||
        !roundedPictureProgram_.Build("UI rounded pictures", straight.c_str(),
                                      RoundedPictureFragmentShader().c_str()) ||
        !glyphProgram_.Build("UI glyphs", straight.c_str(), kGlyphFragmentShader))
        return false;
    shapeScreenUniform_ = shapeProgram_.Uniform("uScreen");
    roundedScreenUniform_ = roundedProgram_.Uniform("uScreen");
    screenUniform_ = program_.Uniform("uScreen");
    textureUniform_ = program_.Uniform("uTexture");
    roundedPictureScreenUniform_ = roundedPictureProgram_.Uniform("uScreen");
    roundedPictureTextureUniform_ = roundedPictureProgram_.Uniform("uTexture");
    textScreenUniform_ = textProgram_.Uniform("uScreen");
    textTextureUniform_ = textProgram_.Uniform("uTexture");
    glyphScreenUniform_ = glyphProgram_.Uniform("uScreen");
    glyphTextureUniform_ = glyphProgram_.Uniform("uTexture");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    // Offset and half size are adjacent: one vec4.
    static_assert(offsetof(UiVertex, shapeHalfSize) == offsetof(UiVertex, shapeOffset) + 8);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shapeOffset)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shapeRadius)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(UiVertex, outlineColor)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(UiVertex, shadowColor)));
    glBindVertexArray(0);

    glGenSamplers(1, &nearestSampler_);
    glGenSamplers(1, &linearSampler_);
    for (GLuint sampler : {nearestSampler_, linearSampler_}) {
        GLint filter = sampler == nearestSampler_ ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return glGetError() == GL_NO_ERROR;
}

UiGlRenderer::~UiGlRenderer() {
    if (abandoned_ || SDL_GL_GetCurrentContext() != context_) {
        shapeProgram_.Forget();
        roundedProgram_.Forget();
        textProgram_.Forget();
        program_.Forget();
        roundedPictureProgram_.Forget();
        glyphProgram_.Forget();
        return;
    }
    for (auto& [key, cached] : textures_) glDeleteTextures(1, &cached.name);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (nearestSampler_) glDeleteSamplers(1, &nearestSampler_);
    if (linearSampler_) glDeleteSamplers(1, &linearSampler_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    glDeleteTextures(4, warmUpTextures_);
}

void UiGlRenderer::UploadAtlas(GlyphAtlas& atlas) {
    int first = 0, end = 0;
    bool dirty = atlas.TakeDirtyRows(first, end);
    bool replaced = atlas.Size() != atlasSize_ || atlas.Generation() != atlasGeneration_;
    if (!dirty && !replaced) return;
    // Writing into a texture that a frame still being rasterised has drawn from waits for
    // everything queued before the write (this frame's 3D scene included): on the software
    // rasteriser 5-19 ms where the copy itself takes 0.3. A new texture takes the whole atlas
    // instead, and the old one goes once the frames that read it are drawn.
    atlasSize_ = atlas.Size();
    atlasGeneration_ = atlas.Generation();
    GLuint fresh = 0;
    glGenTextures(1, &fresh);
    glBindTexture(GL_TEXTURE_2D, fresh);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    DrawStateLog::NoteTexture(fresh, atlasSize_, atlasSize_, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    atlasTexture_ = fresh;
}

GLuint UiGlRenderer::TextureName(const TextureRef& texture) {
    CachedTexture& cached = textures_[texture.get()];
    if (cached.name && cached.version == texture->Version() && !cached.texture.expired())
        return cached.name;
    if (!cached.name) glGenTextures(1, &cached.name);
    cached.texture = texture;
    cached.version = texture->Version();
    const Image& image = texture->Pixels();
    glBindTexture(GL_TEXTURE_2D, cached.name);
    bool mips = texture->mipmaps && (image.width > 1 || image.height > 1);
    UploadTexture2D(image, mips);
    bool nearest = texture->filter == TextureFilter::Nearest;
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (mips) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    // UI pictures never tile; clamping keeps the far edge from bleeding into the near one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Nothing reads a painted picture's pixels once they are on the GPU; it paints them again
    // if a new context needs them.
    texture->ReleasePixels();
    releasedPixels_ = releasedPixels_ || texture->PixelsReleased();
    return cached.name;
}

bool UiGlRenderer::IsUploaded(const TextureRef& texture) const {
    auto it = textures_.find(texture.get());
    return it != textures_.end() && it->second.name && it->second.version == texture->Version() &&
           !it->second.texture.expired();
}

void UiGlRenderer::Preload(std::vector<TextureRef>& pictures, double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double, std::milli>(budgetMs));
    size_t next = 0;
    for (; next < pictures.size() && (next == 0 || Clock::now() < deadline); ++next) {
        const TextureRef& picture = pictures[next];
        if (picture && picture->HasPixels() && !IsUploaded(picture)) TextureName(picture);
    }
    pictures.erase(pictures.begin(), pictures.begin() + static_cast<std::ptrdiff_t>(next));
}

GLuint UiGlRenderer::SamplerFor(const UiMesh& mesh, const UiBatch& batch) const {
    // What a texel fetch costs on a software rasteriser depends on the filter: one texel for
    // nearest, four for bilinear, eight and a level of detail for trilinear. Where the cheaper
    // filter samples the same values it is used instead of the texture's own.
    const Texture* picture = DrawsTexture(batch.fill) ? batch.texture.get() : nullptr;
    if (picture && picture->filter == TextureFilter::Nearest) return 0;
    const Vec2 texels = picture ? Vec2{float(picture->Width()), float(picture->Height())}
                                : Vec2{float(atlasSize_), float(atlasSize_)};
    const UiTexelMapping mapping = MeasureTexelMapping(mesh, batch, texels);
    // Texel centres on pixel centres: bilinear (and trilinear, which magnifies there) reads
    // each pixel's one texel.
    if (mapping.pixelExact) return nearestSampler_;
    // Not minified: trilinear filtering magnifies, which is bilinear from the top level.
    if (picture && picture->mipmaps && mapping.largestStep <= 1.001f) return linearSampler_;
    return 0;
}

void UiGlRenderer::CollectTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

int UiGlRenderer::Draw(const UiMesh& mesh, GlyphAtlas& atlas, int width, int height) {
    CollectTextures();
    UploadAtlas(atlas);
    if (mesh.Vertices().empty() || width <= 0 || height <= 0) return 0;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The scissor is left as it comes: on the part of the screen the frame redraws.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    shapeProgram_.Use();
    glUniform2f(shapeScreenUniform_, w, h);
    roundedProgram_.Use();
    glUniform2f(roundedScreenUniform_, w, h);
    textProgram_.Use();
    glUniform2f(textScreenUniform_, w, h);
    glUniform1i(textTextureUniform_, 0);
    glyphProgram_.Use();
    glUniform2f(glyphScreenUniform_, w, h);
    glUniform1i(glyphTextureUniform_, 0);
    roundedPictureProgram_.Use();
    glUniform2f(roundedPictureScreenUniform_, w, h);
    glUniform1i(roundedPictureTextureUniform_, 0);
    program_.Use();
    glUniform2f(screenUniform_, w, h);
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(UiVertex)),
                 mesh.Vertices().data(), GL_STREAM_DRAW);
    int calls = 0;
    const GlProgram* used = &program_;
    GLuint boundSampler = 0;
    bool blending = true;
    for (const UiBatch& batch : mesh.Batches()) {
        if (batch.count == 0) continue;
        const bool picture = DrawsTexture(batch.fill);
        // Pictures are checked when painted; one whose pixels went since has nothing to show.
        if (picture && !(batch.texture && batch.texture->HasPixels())) continue;
        const GlProgram* program = &program_;
        if (batch.fill == UiFill::Flat) program = &shapeProgram_;
        if (batch.fill == UiFill::Rounded) program = &roundedProgram_;
        if (batch.fill == UiFill::Coverage) program = &textProgram_;
        if (batch.fill == UiFill::Composed) program = &glyphProgram_;
        if (batch.fill == UiFill::RoundedPicture) program = &roundedPictureProgram_;
        if (program != used) {
            // Pictures come in straight alpha, everything else premultiplied.
            const bool straight = program == &program_ || program == &roundedPictureProgram_;
            if (straight != (used == &program_ || used == &roundedPictureProgram_))
                glBlendFuncSeparate(straight ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA,
                                    GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            used = program;
            program->Use();
        }
        if (batch.opaque == blending) {
            // Nothing shows through an opaque shape: writing its pixels skips reading the
            // ones under them.
            blending = !batch.opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        if (batch.fill != UiFill::Flat && batch.fill != UiFill::Rounded) {
            GLuint name = picture ? TextureName(batch.texture) : atlasTexture_;
            glBindTexture(GL_TEXTURE_2D, name);
            GLuint sampler = SamplerFor(mesh, batch);
            if (sampler != boundSampler) glBindSampler(0, boundSampler = sampler);
        }
        LR_LOGGED_DRAW("UI", false,
                       glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                                    static_cast<GLsizei>(batch.count)));
        ++calls;
    }
    if (!blending) glEnable(GL_BLEND);
    if (++drawnFrames_ >= 2) WarmUp();
    glBindVertexArray(0);
    glBindSampler(0, 0);  // the 3D renderer samples with its textures' own filters
    // The pictures were painted on the worker, whose arena would keep their pages.
    if (releasedPixels_) ReturnFreedHeapMemory();
    releasedPixels_ = false;
    return calls;
}

}  // namespace lr
