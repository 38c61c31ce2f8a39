// GlRenderer: set-up, frame state, meshes, dynamic vertices, shadows and the scene pass. The
// sky is in gl_renderer_sky.cpp.

#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/render/draw_state_log.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/scene_damage.h"
#include "platform/system/log.h"

namespace lr {
namespace {

void SetVec3(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

constexpr Color kShadowColor{0.0f, 0.02f, 0.06f, 0.55f};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    if (!glGetString(GL_VERSION)) {
        Log("cannot draw: no OpenGL ES context is current");
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init()) return nullptr;
    return r;
}

bool GlRenderer::Init() {
    device_ = std::make_unique<GlDevice>();
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    flushAfterOpaque_ = rendererName && std::strstr(rendererName, "llvmpipe");
    // The plain programs draw nearly everything (the blended one the lamps as they fade, at
    // the start of a run); the textured and per-pixel-fog ones are built when a frame first
    // needs them (each costs a compile and megabytes of the driver's memory, and a scene may
    // never use them).
    if (!BuildMeshProgram(meshPrograms_[0][0][0], false, false, false) ||
        !BuildMeshProgram(meshPrograms_[1][0][0], true, false, false))
        return false;
    if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) ||
        !dynamic_.Build("dynamic", shaders::kDynamicVertex, shaders::kDynamicFragment))
        return false;
    dynamicUniforms_ = {dynamic_.Uniform("uFog"), dynamic_.Uniform("uAdditive")};

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &dynamicBuffer_);
    glGenVertexArrays(1, &dynamicArray_);
    glGenVertexArrays(1, &skyArray_);
    glGenBuffers(2, skyBuffers_);
    BuildSkyGrid();
    PrepareWarmUpMesh();
    glBindVertexArray(dynamicArray_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, shape)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        Logf("cannot draw: GL error 0x%x while setting up the renderer", e);
        return false;
    }
    return true;
}

void GlRenderer::BuildNeededMeshPrograms(const std::vector<DrawBatch>& batches,
                                         const std::vector<InstanceData>& instances,
                                         const RenderSettings& settings, bool blended) {
    for (const DrawBatch& b : batches) {
        const Mesh::GpuState* gpu = device_->Prepare(*b.mesh);
        if (!gpu) continue;
        bool textured = b.texture && b.texture->HasPixels();
        bool pixelFog = FogPerPixel(b, *gpu, instances, settings);
        MeshProgram& p = meshPrograms_[blended][textured][pixelFog];
        // A program that does not build is tried once; its batches are skipped.
        if (p.program.Id() == 0 && !p.tried) BuildMeshProgram(p, blended, textured, pixelFog);
        p.tried = true;
    }
}

bool GlRenderer::BuildMeshProgram(MeshProgram& p, bool blended, bool textured, bool pixelFog) {
    std::string header = std::string("#version 300 es\n") + (blended ? "" : "#define OPAQUE 1\n") +
                         (textured ? "#define TEXTURED 1\n" : "") +
                         (pixelFog ? "#define PIXEL_FOG 1\n" : "");
    std::string vertex = header + shaders::kMeshVertexBody;
    std::string fragment = header + shaders::kMeshFragmentBody;
    std::string name = std::string(blended ? "blended " : "") +
                       (textured ? "textured mesh" : "mesh") + (pixelFog ? ", fog per pixel" : "");
    if (!p.program.Build(name.c_str(), vertex.c_str(), fragment.c_str())) return false;
    p.program.Use();
    if (textured) glUniform1i(p.program.Uniform("uTexture"), 0);
    p.unlit = p.program.Uniform("uUnlit");
    p.uvScale = p.program.Uniform("uUvScale");
    p.fog = p.program.Uniform("uFog");
    p.additive = p.program.Uniform("uAdditive");
    return true;
}

GlRenderer::~GlRenderer() {
    GLuint buffers[] = {instanceBuffer_, dynamicBuffer_, warmUpInstances_};
    glDeleteBuffers(3, buffers);
    glDeleteBuffers(2, skyBuffers_);
    GLuint arrays[] = {dynamicArray_, skyArray_};
    glDeleteVertexArrays(2, arrays);
}

void GlRenderer::BeginFrame(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    drawCalls_ = 0;
    DrawStateLog::NextFrame();
    device_->CollectGarbage();
    glViewport(0, 0, width_, height_);
    ScissorToArea();
}

void GlRenderer::ScissorToArea() const {
    if (!PartialArea()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(area_.x0, area_.y0, area_.Width(), area_.Height());
}

bool GlRenderer::ReachesArea(const ScreenBounds& bounds) const {
    if (!PartialArea() || bounds.Unbounded()) return true;
    return !bounds.Empty() && bounds.Pixels(width_, height_).Overlaps(area_);
}

void GlRenderer::Clear(Color color) {
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1.0f);
    // A clear inside a scissor smaller than the framebuffer is drawn by the driver as a quad,
    // whose code the rasteriser builds at the first such clear (8 ms with its cache warm): the
    // first frame drawn in part, often a press on the home screen. The second whole clear
    // makes one of a single pixel first, which the clear after it covers.
    if (++clears_ == 2 && !PartialArea()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetFog(GLint location, const RenderSettings& settings, bool enabled) {
    float range = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    glUniform3f(location, settings.fogStart, 1.0f / range, settings.fog && enabled ? 1.0f : 0.0f);
}

void GlRenderer::SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::SetSceneUniforms(const GlProgram& program, const RenderView& view,
                                  const RenderSettings& settings, bool lit) {
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
    SetVec3(program.Uniform("uCameraPosition"), view.position);
    SetVec3(program.Uniform("uCameraForward"), view.forward);
    // The fog colour carries the brightness; the shaders scale the rest.
    SetColor3(program.Uniform("uFogColor"), settings.fogColor * brightness_);
    glUniform1f(program.Uniform("uBrightness"), brightness_);
    if (lit) {
        Vec3 toLight = (-settings.lightDirection).Normalized();
        if (toLight.LengthSquared() == 0) toLight = Vec3::Up();
        SetVec3(program.Uniform("uToLight"), toLight);
        SetColor3(program.Uniform("uLightColor"), settings.lightColor);
        SetColor3(program.Uniform("uAmbient"), settings.ambientColor);
    }
}

bool GlRenderer::FogPerPixel(const DrawBatch& b, const Mesh::GpuState& gpu,
                             const std::vector<InstanceData>& instances,
                             const RenderSettings& settings) const {
    if (!settings.fog || !b.fog) return false;
    // Fog per vertex errs only on triangles across the fog's start or end, by at most a
    // quarter of the fog gained along their longest edge: with edges up to an eighth of the
    // fog range that stays under 1/32, too little to see.
    float limit = 0.125f * std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    return gpu.longestEdge * std::sqrt(LargestScaleSquared(b, instances)) > limit;
}

void GlRenderer::DrawMeshBatches(const std::vector<DrawBatch>& batches,
                                 const std::vector<InstanceData>& instances,
                                 const RenderSettings& settings, bool blended,
                                 const Mat4& viewProjection) {
    const MeshProgram* current = nullptr;
    for (const DrawBatch& b : batches) {
        // Where only part of the screen is drawn, the instances before the first and after
        // the last that reach it are left out (a batch none of whose instances does, whole).
        uint32_t first = b.firstInstance, count = b.instanceCount;
        if (PartialArea()) {
            auto reaches = [&](uint32_t i) {
                return ReachesArea(
                    InstanceScreenBounds(viewProjection, b.mesh->LocalBounds(), instances[i]));
            };
            while (count > 0 && !reaches(first)) ++first, --count;
            while (count > 0 && !reaches(first + count - 1)) --count;
            if (count == 0) continue;
        }
        const Mesh::GpuState* gpu = device_->Prepare(*b.mesh);
        if (!gpu) continue;
        bool textured = b.texture && b.texture->HasPixels();
        const MeshProgram& p =
            meshPrograms_[blended][textured][FogPerPixel(b, *gpu, instances, settings)];
        if (p.program.Id() == 0) continue;
        if (&p != current) {
            p.program.Use();
            current = &p;
        }
        if (textured) glBindTexture(GL_TEXTURE_2D, device_->TextureName(b.texture));
        if (blended) SetBlend(b.blend);
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glUniform1f(p.unlit, b.unlit ? 1.0f : 0.0f);
        if (textured) glUniform2f(p.uvScale, b.uvScale.x, b.uvScale.y);
        glUniform1f(p.additive, b.blend == BlendMode::Additive ? 1.0f : 0.0f);
        SetFog(p.fog, settings, b.fog);

        glBindVertexArray(gpu->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        PointInstanceAttributes(static_cast<size_t>(first) * sizeof(InstanceData));
        LR_LOGGED_DRAW(blended ? "blended meshes" : "opaque meshes", false,
                       glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT,
                                               nullptr, static_cast<GLsizei>(count)));
        ++drawCalls_;
    }
}

void GlRenderer::PointInstanceAttributes(size_t base) {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint column = 0; column < 4; ++column) {
        GLuint location = kAttribInstanceModel + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(kAttribInstanceColor);
    glVertexAttribPointer(kAttribInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glVertexAttribDivisor(kAttribInstanceColor, 1);
    glEnableVertexAttribArray(kAttribInstanceEmission);
    glVertexAttribPointer(kAttribInstanceEmission, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, emission)));
    glVertexAttribDivisor(kAttribInstanceEmission, 1);
}

void GlRenderer::DrawVertices(const std::vector<DynamicVertex>& vertices, size_t count) {
    if (count == 0) return;
    glBindVertexArray(dynamicArray_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    // Fresh storage for every upload: overwriting a buffer an earlier draw still reads would
    // make the driver wait for the rasteriser to finish that draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(DynamicVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    LR_LOGGED_DRAW("scene vertices", false,
                   glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count)));
    ++drawCalls_;
}

void GlRenderer::DrawShadows(const RenderQueue& queue, const Mat4& viewProjection) {
    const auto& shadows = queue.Shadows();
    if (shadows.empty()) return;
    if (PartialArea()) {
        ScreenBounds bounds;
        for (const BlobShadow& s : shadows) AddShadowScreenBounds(viewProjection, s, bounds);
        if (!ReachesArea(bounds)) return;
    }
    shadowVertices_.clear();
    for (const BlobShadow& s : shadows) {
        // Lifted a little and pulled towards the camera so it never fights the ground.
        Vec3 c = s.center + Vec3{0, 0.03f, 0};
        Vec3 corners[4] = {
            c + Vec3{-s.halfSize.x, 0, -s.halfSize.y}, c + Vec3{s.halfSize.x, 0, -s.halfSize.y},
            c + Vec3{s.halfSize.x, 0, s.halfSize.y}, c + Vec3{-s.halfSize.x, 0, s.halfSize.y}};
        // The soft disc inside the square: dark over the middle, fading out to its rim.
        const Vec2 shape[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3})
            shadowVertices_.push_back({corners[i], shape[i], kShadowColor});
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    SetBlend(BlendMode::Alpha);
    glUniform1f(dynamicUniforms_.additive, 0.0f);
    DrawVertices(shadowVertices_, shadowVertices_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawScene(const RenderView& view, const RenderSettings& settings,
                           const RenderQueue& queue, const std::vector<DynamicBatch>& dynamic,
                           size_t dynamicCount) {
    // The sky skips what lies below the horizon: the clear colour stands in for it.
    Clear(settings.skyHorizonColor * brightness_);

    const auto& instances = queue.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // New storage each frame (see DrawVertices): the last frame may still be rasterising.
    if (!instances.empty())
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                     instances.data(), GL_STREAM_DRAW);

    // Rows that will be covered are left out: the rasteriser bins nothing there.
    const int top = std::clamp(coveredRows_.top, 0, height_),
              bottom = std::clamp(coveredRows_.bottom, 0, height_ - top);
    if (top > 0 || bottom > 0 || PartialArea()) {
        PixelRect drawn{0, bottom, width_, height_ - top};
        if (PartialArea())
            drawn = {std::max(drawn.x0, area_.x0), std::max(drawn.y0, area_.y0),
                     std::min(drawn.x1, area_.x1), std::min(drawn.y1, area_.y1)};
        glEnable(GL_SCISSOR_TEST);
        glScissor(drawn.x0, drawn.y0, std::max(drawn.Width(), 0), std::max(drawn.Height(), 0));
    }
    DrawSky(view, settings);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mesh triangles have Cross(b - a, c - a) pointing out; through the Z-flipping view that
    // is clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    BuildNeededMeshPrograms(queue.Opaque(), instances, settings, false);
    BuildNeededMeshPrograms(queue.Blended(), instances, settings, true);
    for (const auto& kind : meshPrograms_)
        for (const auto& pair : kind)
            for (const MeshProgram& p : pair)
                if (p.program.Id() != 0) SetSceneUniforms(p.program, view, settings, true);
    DrawMeshBatches(queue.Opaque(), instances, settings, false, view.viewProjection);
    if (flushAfterOpaque_) glFlush();

    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetSceneUniforms(dynamic_, view, settings, false);
    SetFog(dynamicUniforms_.fog, settings, true);
    DrawShadows(queue, view.viewProjection);

    if (!queue.Blended().empty()) {
        glEnable(GL_CULL_FACE);
        DrawMeshBatches(queue.Blended(), instances, settings, true, view.viewProjection);
        glDisable(GL_CULL_FACE);
        SetSceneUniforms(dynamic_, view, settings, false);
        SetFog(dynamicUniforms_.fog, settings, true);
    }

    for (size_t i = 0; i < dynamicCount && i < dynamic.size(); ++i) {
        const DynamicBatch& b = dynamic[i];
        if (b.vertices.empty()) continue;
        if (PartialArea() && !ReachesArea(TriangleScreenBounds(view.viewProjection, b.vertices)))
            continue;
        if (b.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        SetBlend(b.blend);
        glUniform1f(dynamicUniforms_.additive, b.blend == BlendMode::Additive ? 1.0f : 0.0f);
        DrawVertices(b.vertices, b.vertices.size() - b.vertices.size() % 3);
    }
    WarmUpStates(view);
    ScissorToArea();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    if (!reportedError_) {
        if (GLenum e = glGetError(); e != GL_NO_ERROR) {
            Logf("GL error 0x%x while drawing the scene", e);
            reportedError_ = true;
        }
    }
}

void GlRenderer::PrepareOverlay() {
    glViewport(0, 0, width_, height_);
    ScissorToArea();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glBindVertexArray(0);
}

void GlRenderer::EndFrame() {
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace lr
