#include "platform/ui/ui_gl_renderer.h"

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/gl_device.h"
#include "platform/system/heap.h"
#include "platform/system/log.h"

namespace lr {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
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
    vColor = aColor;
    vShape = aShape;
    vRadius = aRadius;
    vOutline = aOutline;
    vShadow = aShadow;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// A fragment shader whose `colour` statements set the straight-alpha colour `c` from the inputs
// `declarations` names, followed by the rounded-rectangle mask: shapes with a radius fade out
// over one pixel at the signed distance from their rounded edge.
std::string MaskedFragmentShader(const char* declarations, const char* colour) {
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
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";
}

// Plain shapes: the vertex colour, no texture. On a software rasteriser the texture fetch is
// most of what a UI pixel costs, so shapes have a program without one.
std::string ShapeFragmentShader() {
    return MaskedFragmentShader("in vec4 vColor;\n", "    vec4 c = vColor;");
}

// Pictures (straight alpha), and plain text from the glyph atlas, which holds its fill
// coverage in red.
std::string TexturedFragmentShader() {
    return MaskedFragmentShader(R"(uniform sampler2D uTexture;
uniform float uCoverage;
in highp vec2 vUv;
in vec4 vColor;
)",
                                R"(    vec4 t = texture(uTexture, vUv);
    vec4 c = (uCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t) * vColor;)");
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
    if (!shapeProgram_.Build("UI shapes", kVertexShader, ShapeFragmentShader().c_str()) ||
        !program_.Build("UI", kVertexShader, TexturedFragmentShader().c_str()) ||
        !glyphProgram_.Build("UI glyphs", kVertexShader, kGlyphFragmentShader))
        return false;
    shapeScreenUniform_ = shapeProgram_.Uniform("uScreen");
    screenUniform_ = program_.Uniform("uScreen");
    textureUniform_ = program_.Uniform("uTexture");
    coverageUniform_ = program_.Uniform("uCoverage");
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
        program_.Forget();
        glyphProgram_.Forget();
        return;
    }
    for (auto& [key, cached] : textures_) glDeleteTextures(1, &cached.name);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (nearestSampler_) glDeleteSamplers(1, &nearestSampler_);
    if (linearSampler_) glDeleteSamplers(1, &linearSampler_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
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
    const Texture* picture = batch.fill == UiFill::Picture ? batch.texture.get() : nullptr;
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
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    shapeProgram_.Use();
    glUniform2f(shapeScreenUniform_, w, h);
    glyphProgram_.Use();
    glUniform2f(glyphScreenUniform_, w, h);
    glUniform1i(glyphTextureUniform_, 0);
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
        const bool picture = batch.fill == UiFill::Picture;
        // Pictures are checked when painted; one whose pixels went since has nothing to show.
        if (picture && !(batch.texture && batch.texture->HasPixels())) continue;
        const GlProgram* program = &program_;
        if (batch.fill == UiFill::Flat) program = &shapeProgram_;
        if (batch.fill == UiFill::Composed) program = &glyphProgram_;
        if (program != used) {
            // Composed glyphs come premultiplied, everything else in straight alpha.
            if (program == &glyphProgram_ || used == &glyphProgram_)
                glBlendFuncSeparate(program == &glyphProgram_ ? GL_ONE : GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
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
        if (batch.fill != UiFill::Flat) {
            GLuint name = picture ? TextureName(batch.texture) : atlasTexture_;
            glBindTexture(GL_TEXTURE_2D, name);
            GLuint sampler = SamplerFor(mesh, batch);
            if (sampler != boundSampler) glBindSampler(0, boundSampler = sampler);
        }
        if (program == &program_) glUniform1f(coverageUniform_, picture ? 0.0f : 1.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
        ++calls;
    }
    glBindVertexArray(0);
    if (!blending) glEnable(GL_BLEND);
    glBindSampler(0, 0);  // the 3D renderer samples with its textures' own filters
    // The pictures were painted on the worker, whose arena would keep their pages.
    if (releasedPixels_) ReturnFreedHeapMemory();
    releasedPixels_ = false;
    return calls;
}

}  // namespace lr
