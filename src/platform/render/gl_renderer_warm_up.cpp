// GlRenderer: the draw-state warm-up. The rasteriser compiles code for each draw state the
// first time a draw uses it (15-80 ms each with its shader cache cold, as on the first run
// after an install). Effects, trails and the lamps' fade first appear in the middle of a run,
// where that compile was the longest frame; so each of their states is met once in the frames
// after the first instead, by a draw that shows nothing: a triangle folded onto a point behind
// the camera, or an instance whose transform folds every corner onto one point.

#include <chrono>
#include <iterator>

#include "platform/render/draw_state_log.h"
#include "platform/render/gl_renderer.h"

namespace lr {
namespace {

enum class WarmDraw : uint8_t { Vertices, Mesh };

struct WarmState {
    WarmDraw draw;
    BlendMode blend;
    bool pixelFog = false;  ///< the meshes so large that fog is found per pixel
    /// Times the instances are pointed at anew between draws: a vertex array whose pointers
    /// change often (every batch's instances lie elsewhere each frame) is laid out for the
    /// rasteriser's vertex code differently, once the driver counts it as changing often.
    int rebinds = 0;
};

// Every state the scene meets after its first frame (which draws the sky, the opaque meshes
// and the blob shadows). Effects and trails draw loose vertices; faded and glowing meshes
// draw blended; meshes as big as the shop's floor are fogged per pixel.
constexpr WarmState kWarmStates[] = {
    {WarmDraw::Vertices, BlendMode::Alpha},     // smoke, dust, trails
    {WarmDraw::Vertices, BlendMode::Additive},  // fire, sparks, the impact flash
    {WarmDraw::Mesh, BlendMode::Alpha},         // lamps fading in and out
    {WarmDraw::Mesh, BlendMode::Additive},      // glowing meshes
    {WarmDraw::Mesh, BlendMode::Opaque, true},  // the shop's and the garage's floor
    // The same once the vertex array counts as changing often (first seen a second into a
    // run, and at the revive offer).
    {WarmDraw::Mesh, BlendMode::Opaque, false, 64},
    {WarmDraw::Mesh, BlendMode::Alpha, false, 1},
    {WarmDraw::Mesh, BlendMode::Additive, false, 1},
    {WarmDraw::Mesh, BlendMode::Opaque, true, 1},
};

// A frame drawn in the first second spends up to about this much on warm-up draws (one at
// least): a still home screen draws only its first dozen frames, and with the shader cache
// cold the whole list takes about 0.8 s of compiling on the software rasteriser.
constexpr double kWarmBudgetMs = 50.0;

}  // namespace

bool GlRenderer::WarmingUp() const {
    return warmUpStep_ < std::size(kWarmStates);
}

void GlRenderer::PrepareWarmUpMesh() {
    warmUpMesh_.name = "warm-up triangle";
    warmUpMesh_.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    warmUpMesh_.indices = {0, 1, 2};
    device_->Prepare(warmUpMesh_);
}

void GlRenderer::DrawHiddenMesh(bool blended, bool pixelFog, int rebinds) {
    MeshProgram& p = meshPrograms_[blended][0][pixelFog];
    // Built here, not by the first frame that needs it (a program that does not build is
    // tried once, as there).
    if (p.program.Id() == 0 && !p.tried) BuildMeshProgram(p, blended, false, pixelFog);
    p.tried = true;
    if (p.program.Id() == 0) return;
    const Mesh::GpuState* gpu = device_->Prepare(warmUpMesh_);
    if (!gpu) return;
    glBindVertexArray(gpu->vertexArray);
    if (!warmUpInstances_) {
        // Instances whose transform is all zeros: every corner lands on the same point.
        const InstanceData folded[2] = {};
        glGenBuffers(1, &warmUpInstances_);
        glBindBuffer(GL_ARRAY_BUFFER, warmUpInstances_);
        glBufferData(GL_ARRAY_BUFFER, sizeof folded, folded, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, warmUpInstances_);
    p.program.Use();
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    for (int i = 0; i <= rebinds; ++i) {
        PointInstanceAttributes(static_cast<size_t>(i % 2) * sizeof(InstanceData));
        LR_LOGGED_DRAW(
            "scene warm-up", true,
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, 1));
    }
    glDisable(GL_CULL_FACE);
}

void GlRenderer::WarmUpStates(const RenderView& view) {
    if (scenesDrawn_++ < 1 || warmUpStep_ >= std::size(kWarmStates)) return;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const Vec3 behind = view.position - view.forward * 10.0f;
    const DynamicVertex folded[3] = {
        {behind, {}, Color::Clear()}, {behind, {}, Color::Clear()}, {behind, {}, Color::Clear()}};
    glEnable(GL_DEPTH_TEST);
    do {
        const WarmState& s = kWarmStates[warmUpStep_++];
        SetBlend(s.blend);
        // Opaque meshes write depth; blended ones and loose vertices only test it.
        glDepthMask(s.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
        if (s.draw == WarmDraw::Mesh) {
            DrawHiddenMesh(s.blend != BlendMode::Opaque, s.pixelFog, s.rebinds);
            dynamic_.Use();
            continue;
        }
        glUniform1f(dynamicUniforms_.additive, s.blend == BlendMode::Additive ? 1.0f : 0.0f);
        glBindVertexArray(dynamicArray_);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof folded, folded, GL_STREAM_DRAW);
        LR_LOGGED_DRAW("scene warm-up", true, glDrawArrays(GL_TRIANGLES, 0, 3));
    } while (warmUpStep_ < std::size(kWarmStates) &&
             std::chrono::duration<double, std::milli>(Clock::now() - started).count() <
                 kWarmBudgetMs);
    glDepthMask(GL_FALSE);
}

}  // namespace lr
